// Archives made to hurt the game: each row lays a data.dat (or the folder it
// is packed from) in a fresh game folder and reads one file through the kit,
// the way the game reads its data. What the game got, the size it was told
// and what the log says are checked together.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "core/archive_layer.h"
#include "core/archive_writer.h"
#include "kit/file_stream.h"
#include "kit/kit.h"
#include "support/archive_patch.h"
#include "support/test_dirs.h"

namespace fs = std::filesystem;

namespace {

const char* const kKey = "tivo@W58";

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// The unscrambled image of a keyed version 4 archive of what fill adds.
std::vector<uint8_t> Plain(const std::function<void(DxaWriter&)>& fill, uint32_t codePage = 932) {
    DxaWriter writer(4, codePage);
    writer.UseKeyString(std::string(kKey));
    fill(writer);
    return writer.BuildPlain();
}

// A sound archive beside one entry whose name as written becomes `hostile`.
std::vector<uint8_t> WithName(const std::string& hostile, const std::optional<std::string>& search = std::nullopt) {
    const std::string placeholder(std::max<size_t>(hostile.size(), 1), 'x');
    std::vector<uint8_t> plain = Plain([&](DxaWriter& writer) {
        writer.AddFile("good.txt", {'g'});
        writer.AddFile("enemy/" + placeholder, {'e'});
    });
    PatchEntryName(plain, placeholder, hostile, search);
    return plain;
}

// A valid compressed block that decodes to one zero byte and then `matches`
// copies of the longest match, 8195 bytes each, for four code bytes apiece.
std::vector<uint8_t> BombBlock(uint32_t matches) {
    const uint8_t escape = 0xFF;
    const uint64_t decoded = 1 + uint64_t{matches} * 8195;
    std::vector<uint8_t> block{0, 0, 0, 0, 0, 0, 0, 0, escape, 0};
    for (uint32_t i = 0; i < matches; ++i) block.insert(block.end(), {escape, (31 << 3) | 4, 255, 0});
    for (int i = 0; i < 4; ++i) {
        block[i] = static_cast<uint8_t>(decoded >> (8 * i));
        block[4 + i] = static_cast<uint8_t>(block.size() >> (8 * i));
    }
    return block;
}

// An archive whose one file, bomb.bin, is the block: stored by the writer,
// then marked compressed with the block's decoded size in the file table.
std::vector<uint8_t> BombArchive(uint32_t matches) {
    const std::vector<uint8_t> block = BombBlock(matches);
    std::vector<uint8_t> plain =
        Plain([&](DxaWriter& writer) { writer.AddFile("bomb.bin", block, DxaCompression::Never); });
    uint8_t* entry = &plain[DxaU32(&plain[12]) + DxaU32(&plain[16])];
    std::copy_n(block.begin(), 4, entry + 36);
    for (int i = 0; i < 4; ++i) entry[40 + i] = static_cast<uint8_t>(block.size() >> (8 * i));
    return plain;
}

struct HostileArchive {
    const char* name;
    // Lays the game folder's data.dat; returns anything to report beside the reads.
    std::function<std::string()> lay;
    std::string read;                  // the file the game asks for
    std::vector<std::string> outcome;  // each in the outcome: what was read, the size, the log
    bool underMemoryCeiling = false;   // allocations above 64 MiB fail
};

void PrintTo(const HostileArchive& row, std::ostream* out) { *out << row.name; }

std::function<std::string()> Lays(std::function<std::vector<uint8_t>()> plain) {
    return [plain] {
        std::vector<uint8_t> bytes = plain();
        DxaScramble(bytes, 0, DxaMakeKey(std::string(kKey)));
        WriteBytes("data.dat", bytes);
        return std::string();
    };
}

// The name of a hostile entry refuses the whole archive, named in the log,
// so even its sound files are not read.
std::vector<std::string> Skipped(const std::string& why) {
    return {"read: refused\n", "size: -1\n", "/data.dat skipped: entry name " + why};
}

// 3.5 GB from a 1.7 MB block, and 205 MB from 100 KB.
constexpr uint32_t kHugeBomb = 427000;
constexpr uint32_t kBomb = 25000;

std::vector<HostileArchive> Rows() {
    return {
        {"EntryNameClimbsOutOfTheArchive",
         Lays([] { return WithName("../../evil.lua", "BOSS.LUA"); }), "data/good.txt",
         Skipped("\"../../evil.lua\" holds a path separator")},
        {"EntryNameIsDotDot", Lays([] { return WithName(".."); }), "data/good.txt",
         Skipped("\"..\" is not a name")},
        {"EntryNameIsDot", Lays([] { return WithName("."); }), "data/good.txt", Skipped("\".\" is not a name")},
        {"EntryNameIsEmpty", Lays([] { return WithName(""); }), "data/good.txt", Skipped("\"\" is not a name")},
        {"EntryNameHoldsABackslash", Lays([] { return WithName("..\\evil.lua"); }), "data/good.txt",
         Skipped("\"..\\evil.lua\" holds a path separator")},
        {"SearchNameHoldsANul", Lays([] { return WithName("xyz", std::string("X\0Z", 3)); }), "data/good.txt",
         Skipped("\"xyz\" has a NUL inside its search name")},

        // A UTF-8 packer upper-cases the "a" after "あ"; read as Shift-JIS,
        // the last byte of "あ" would swallow it as the second byte of a pair.
        {"Utf8CodePageNames",
         Lays([] {
             std::vector<uint8_t> plain = Plain([](DxaWriter& writer) { writer.AddFile("あa.lua", {'x'}); }, 65001);
             PatchEntryName(plain, "あa.lua", "あa.lua", "あA.LUA");
             return plain;
         }),
         "data/あa.lua", {"read: x\n", "size: 1\n"}},

        // Refused from the file table, before anything is allocated, both
        // when asked for its size and when opened.
        {"DecompressionBomb", Lays([] { return BombArchive(kHugeBomb); }), "data/bomb.bin",
         {"read: refused\n", "size: -1\n",
          "/data.dat: \"bomb.bin\": 3499265001 bytes are above the limit of 268435456 bytes for a compressed file"}},
        // Within the limit but beyond the memory there is: the size comes
        // from the table, and the open fails with the archive and the file named.
        {"BombBeyondTheMemoryThereIs", Lays([] { return BombArchive(kBomb); }), "data/bomb.bin",
         {"read: refused\n", "size: 204875001\n", "/data.dat: \"bomb.bin\": no memory to decode its 204875001 bytes"},
         true},

        {"PackedFolderLinksToItsParent",
         [] {
             fs::create_directories("src/sub");
             std::ofstream("src/a.txt") << "a";
             fs::create_directory_symlink("..", "src/sub/up");
             DxaPackOptions options;
             options.keyString = kKey;
             std::vector<uint8_t> archive;
             const std::string problem = DxaPackFolder("src", options, archive);
             if (problem.empty()) WriteBytes("data.dat", archive);
             return "pack: " + problem + "\n";
         },
         "data/a.txt", {"pack: cannot pack src/sub/up: it links back to ", "which holds it (a loop)\n",
                        "read: refused\n"}},
    };
}

// What the game sees of the row's file, and the log it leaves.
std::string Outcome(const HostileArchive& row) {
    ScopedTempDir dir;
    auto layer = std::make_shared<ArchiveLayer>(dir.path());
    layer->DxaSetExtension("dat");
    layer->DxaSetKeyString(kKey);
    std::string outcome = row.lay();
    kit::InstallFileResolver(layer);
    testing::internal::CaptureStderr();
    std::vector<uint8_t> bytes;
    const bool read = kit::ReadWholeFile(row.read, bytes);
    outcome += "read: " + (read ? std::string(bytes.begin(), bytes.end()) : "refused") + "\n";
    outcome += "size: " + std::to_string(kit::FileSize(row.read)) + "\n";
    kit::InstallFileResolver(nullptr);
    return outcome + testing::internal::GetCapturedStderr();
}

// Lowers the ceiling on what one allocation may take, in this process and
// the children it starts. Under AddressSanitizer that is its own largest
// allocation (its shadow memory leaves no room for an address-space limit);
// otherwise the address space a little above what is in use.
class MemoryCeiling {
public:
    MemoryCeiling() {
#if defined(__SANITIZE_ADDRESS__)
        const char* options = std::getenv("ASAN_OPTIONS");
        if (options) previous_ = options;
        const std::string lowered = previous_.value_or("") + ":allocator_may_return_null=1:max_allocation_size_mb=64";
        setenv("ASAN_OPTIONS", lowered.c_str(), 1);
#endif
    }
    ~MemoryCeiling() {
#if defined(__SANITIZE_ADDRESS__)
        if (previous_) {
            setenv("ASAN_OPTIONS", previous_->c_str(), 1);
        } else {
            unsetenv("ASAN_OPTIONS");
        }
#endif
    }
    // In the child, before the row runs.
    static void Apply() {
#if !defined(__SANITIZE_ADDRESS__)
        long pages = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (64 << 20);
        const rlimit ceiling{limit, limit};
        setrlimit(RLIMIT_AS, &ceiling);
#endif
    }

private:
    std::optional<std::string> previous_;
};

class HostileArchives : public testing::TestWithParam<HostileArchive> {};

}  // namespace

TEST_P(HostileArchives, AreRefusedWithTheArchiveNamed) {
    const HostileArchive& row = GetParam();
    std::vector<testing::Matcher<const std::string&>> checks;
    for (const std::string& text : row.outcome) checks.push_back(testing::HasSubstr(text));
    if (!row.underMemoryCeiling) {
        EXPECT_THAT(Outcome(row), testing::AllOfArray(checks));
        return;
    }
    // In a child, so that the ceiling holds for nothing else.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const MemoryCeiling ceiling;
    EXPECT_EXIT(
        {
            MemoryCeiling::Apply();
            std::fputs(Outcome(row).c_str(), stderr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), testing::AllOfArray(checks));
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileArchives, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<HostileArchive>& info) { return info.param.name; });
