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

// Offsets in the file (the tables block placed as the writer places it) of
// the i-th file record and the i-th directory record, in the writer's order:
// breadth first, each folder's entries in the order they were added.
uint32_t FileRecord(const std::vector<uint8_t>& plain, uint32_t i) {
    return DxaU32(&plain[12]) + DxaU32(&plain[16]) + 44 * i;
}
uint32_t DirectoryRecord(const std::vector<uint8_t>& plain, uint32_t i) {
    return DxaU32(&plain[12]) + DxaU32(&plain[20]) + 16 * i;
}
void PutU32At(std::vector<uint8_t>& plain, uint32_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) plain[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
// Makes directory record `dir` list `count` entries from file record `first`.
void ListEntries(std::vector<uint8_t>& plain, uint32_t dir, uint32_t count, uint32_t first) {
    PutU32At(plain, DirectoryRecord(plain, dir) + 8, count);
    PutU32At(plain, DirectoryRecord(plain, dir) + 12, 44 * first);
}

// Folder b lists folder a's file (records: 0 a, 1 b, 2 a/x.txt, 3 b/y.txt).
std::vector<uint8_t> FileInTwoFolders() {
    std::vector<uint8_t> plain = Plain([](DxaWriter& writer) {
        writer.AddFile("a/x.txt", {'x'});
        writer.AddFile("b/y.txt", {'y'});
    });
    ListEntries(plain, 2, 1, 2);
    return plain;
}

// Folders b and c list folder a's two files again: the small form of an
// archive whose thousands of folders all list the same thousands of files
// (records: 0 a, 1 b, 2 c, 3 a/x.txt, 4 a/y.txt).
std::vector<uint8_t> FoldersListingTheSameFiles() {
    std::vector<uint8_t> plain = Plain([](DxaWriter& writer) {
        writer.AddFile("a/x.txt", {'x'});
        writer.AddFile("a/y.txt", {'y'});
        writer.AddDirectory("b");
        writer.AddDirectory("c");
    });
    ListEntries(plain, 2, 2, 3);
    ListEntries(plain, 3, 2, 3);
    return plain;
}

// Folder b's entry leads to folder a's record (records: 0 a, 1 b, 2 a/x.txt).
std::vector<uint8_t> FolderReachedTwice() {
    std::vector<uint8_t> plain = Plain([](DxaWriter& writer) {
        writer.AddFile("a/x.txt", {'x'});
        writer.AddDirectory("b");
    });
    PutU32At(plain, FileRecord(plain, 1) + 32, 16);
    return plain;
}

// b.txt takes the long name record of the file before it, so each entry
// listing it would copy the long name again.
const std::string kLongName = std::string(200, 'n') + ".txt";
std::vector<uint8_t> NameOfTwoEntries() {
    std::vector<uint8_t> plain = Plain([](DxaWriter& writer) {
        writer.AddFile(kLongName, {'n'});
        writer.AddFile("b.txt", {'b'});
    });
    PutU32At(plain, FileRecord(plain, 1), DxaU32(&plain[FileRecord(plain, 0)]));
    return plain;
}

std::string At(uint32_t offset) { return " (at offset " + std::to_string(offset) + ")"; }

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

// A hostile archive is refused whole, named in the log, so even its sound
// files are not read.
std::vector<std::string> Refused(const std::string& why) {
    return {"read: refused\n", "size: -1\n", "/data.dat skipped: " + why};
}
std::vector<std::string> Skipped(const std::string& why) { return Refused("entry name " + why); }

// 3.5 GB from a 1.7 MB block, and 205 MB from 100 KB.
constexpr uint32_t kHugeBomb = 427000;
constexpr uint32_t kBomb = 25000;

std::vector<HostileArchive> Rows() {
    const std::vector<uint8_t> sharedName = NameOfTwoEntries();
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

        // Records shared between folders or entries: refused before the
        // copies are made, with the record's place named.
        {"FileListedByTwoFolders", Lays(FileInTwoFolders), "data/b/x.txt",
         Refused("file record listed by two directories" + At(FileRecord(FileInTwoFolders(), 2)))},
        {"FoldersListTheSameFilesAgain", Lays(FoldersListingTheSameFiles), "data/a/x.txt",
         Refused("the directories list 7 entries, more than the 5 that the file table holds" +
                 At(DirectoryRecord(FoldersListingTheSameFiles(), 2)))},
        {"FolderReachedTwice", Lays(FolderReachedTwice), "data/a/x.txt",
         Refused("directory record 16 is used twice" + At(FileRecord(FolderReachedTwice(), 1)))},
        {"NameRecordOfTwoEntries", Lays(NameOfTwoEntries), "data/" + kLongName,
         Refused("the entries' names take more than the " + std::to_string(DxaU32(&sharedName[16])) +
                 " bytes of the name table" + At(FileRecord(sharedName, 1)))},

        // Refused from the file table, before anything is allocated, both
        // when asked for its size and when opened.
        {"DecompressionBomb", Lays([] { return BombArchive(kHugeBomb); }), "data/bomb.bin",
         {"read: refused\n", "size: -1\n",
          "/data.dat: \"bomb.bin\": 3499265001 bytes are above the limit of 268435456 bytes for a compressed file"}},
        // Within the limit but beyond the memory there is: the open fails
        // with the archive and the file named, and a file that cannot be
        // opened has no size.
        {"BombBeyondTheMemoryThereIs", Lays([] { return BombArchive(kBomb); }), "data/bomb.bin",
         {"read: refused\n", "size: -1\n", "/data.dat: \"bomb.bin\": no memory to decode its 204875001 bytes"},
         true},
        {"DamagedCompressedBlock",
         Lays([] {
             std::vector<uint8_t> plain = BombArchive(1);
             plain[DxaU32(&plain[8]) + 13] = 5;  // its match reaches 6 bytes back after 1 byte
             return plain;
         }),
         "data/bomb.bin", {"read: refused\n", "size: -1\n", "/data.dat: \"bomb.bin\": match reaching before the start"}},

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
