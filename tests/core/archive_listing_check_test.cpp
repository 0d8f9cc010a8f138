#include "core/archive_listing_check.h"

#include <gtest/gtest.h>

#include "core/archive_writer.h"
#include "support/opened_memory_archive.h"

namespace {

std::vector<std::string> Misses(const DxaArchive& archive, const std::string& standsFor) {
    std::vector<std::string> out;
    for (const DxaListingMiss& miss : DxaListingMisses(archive, standsFor, kDataListings))
        out.push_back(miss.file + " by " + miss.pattern);
    return out;
}

// The plain folder's listing finds every name its wildcard allows; the
// archive's "*" stops at the first match of the byte after it, so a name with
// that byte earlier is missed, and said.
TEST(ArchiveListingCheck, NamesThePackedFilesThatTheGameListingsMiss) {
    DxaWriter writer;
    for (const char* file : {"readme.v1.lua", "enemy/drone.lua", "enemy/boss.v2.lua", "enemy/old.lua.bak",
                             "enemy/sub.v2.lua/x.lua", "setting/Score.tsv",
                             "setting/old.Score.tsv", "graph/define/auto/bullets.tx", "graph/define/auto/a.b.tx"})
        writer.AddFile(file, {});
    const OpenedMemoryArchive archive(writer.Build(), std::nullopt);
    ASSERT_TRUE(archive) << archive.error();

    struct Case {
        const char* standsFor;
        std::vector<std::string> misses;
    };
    const Case cases[] = {
        {"/game/data",
         {"data/enemy/boss.v2.lua by data/enemy/*.lua", "data/setting/old.Score.tsv by data/setting/*.tsv",
          "data/graph/define/auto/a.b.tx by data/graph/define/auto/*.tx"}},
        // An archive of data/enemy alone: its root is the listed folder.
        {"/game/data/enemy", {"data/enemy/readme.v1.lua by data/enemy/*.lua"}},
        // data/graph.dat: the listing's folder would be define/auto inside it, which this one lacks.
        {"/game/data/graph", {}},
        {"/game/music", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Misses(*archive.archive(), c.standsFor), c.misses) << c.standsFor;
}

}  // namespace
