// Files that change under the game while it reads them: each row opens a
// file, reads some of its lines, cuts the file (or the archive holding it)
// short and reads on the way the game's row loops do. The loop must end with
// the lines that were still there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/archive_layer.h"
#include "core/archive_writer.h"
#include "kit/file_stream.h"
#include "kit/kit.h"
#include "support/test_dirs.h"

namespace fs = std::filesystem;

namespace {

const char* const kKey = "tivo@W58";

struct ShrinkingFile {
    const char* name;
    std::string content;
    bool inArchive;  // data/f.txt is a stored file of data.dat
    int linesBefore;  // read before the cut
    uintmax_t cutTo;  // bytes of f.txt, or of data.dat, kept
    std::vector<std::string> lines;
};

void PrintTo(const ShrinkingFile& row, std::ostream* out) { *out << row.name; }

// Stored files start after the version 4 header.
constexpr uintmax_t kArchiveData = 28;

const ShrinkingFile kRows[] = {
    {"EmptiedBeforeTheFirstLine", "one\ntwo\n", false, 0, 0, {}},
    {"CutAfterTheFirstLine", "one\r\ntwo\r\nthree\r\n", false, 1, 5, {"one"}},
    {"CutInsideALine", "one\ntwo\n", false, 1, 6, {"one", "tw"}},
    // Larger than a read buffer, so that its data is read from the disk
    // again after the tables at its end.
    {"ArchiveCutUnderAnOpenFile", "one\n" + std::string(20000, 'z') + "\n", true, 0, kArchiveData, {}},
};

class HostileFiles : public testing::TestWithParam<ShrinkingFile> {};

}  // namespace

TEST_P(HostileFiles, ReadingEndsWhereTheFileWasCut) {
    const ShrinkingFile& row = GetParam();
    ScopedTempDir dir;
    std::string path = "f.txt", cut = "f.txt";
    if (row.inArchive) {
        DxaWriter writer;
        writer.UseKeyString(std::string(kKey));
        writer.AddFile("f.txt", std::vector<uint8_t>(row.content.begin(), row.content.end()), DxaCompression::Never);
        const std::vector<uint8_t> archive = writer.Build();
        dir.Write("data.dat", std::string(archive.begin(), archive.end()));
        auto layer = std::make_shared<ArchiveLayer>(dir.path());
        layer->DxaSetExtension("dat");
        layer->DxaSetKeyString(kKey);
        kit::InstallFileResolver(layer);
        path = "data/f.txt";
        cut = "data.dat";
    } else {
        dir.Write(path, row.content);
    }
    const kit::FileHandle file = kit::FileOpen(path);
    ASSERT_NE(file, 0);
    std::vector<std::string> lines;
    char buffer[256];
    // Far more calls than the file has lines: a reader that stops making
    // progress would otherwise spin here for ever.
    for (int call = 0; call < 64 && !kit::FileEof(file); ++call) {
        if (call == row.linesBefore) fs::resize_file(cut, row.cutTo);
        if (kit::FileGets(buffer, sizeof buffer, file) < 0) break;
        lines.emplace_back(buffer);
    }
    EXPECT_EQ(lines, row.lines);
    EXPECT_EQ(kit::FileGets(buffer, sizeof buffer, file), -1);
    if (!row.inArchive) {
        EXPECT_TRUE(kit::FileEof(file));
    }
    kit::FileClose(file);
    kit::InstallFileResolver(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileFiles, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<ShrinkingFile>& info) { return info.param.name; });
