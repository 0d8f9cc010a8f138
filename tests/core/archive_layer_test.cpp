/*
 * Checks the archive layer installed as the kit file resolver. A path is served from a keyed
 * archive named after one of its folders, such as data/... from data.dat, when one exists, and
 * from the plain folder otherwise. Each fixture test gets a fresh temporary game folder and a
 * layer using extension "dat" and the game key. The layer is installed in SetUp and removed in
 * TearDown, and tests that rewrite archives call Install again for a new layer. Reads go through
 * the kit calls, so opening, lines, seeking, end tests and wildcard listing are exercised as the
 * game uses them. The last tests run the separate packer program.
 */
#include "core/archive_layer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "core/archive_setup.h"
#include "core/archive_writer.h"
#include "kit/kit.h"
#include "support/test_dirs.h"

namespace fs = std::filesystem;

namespace {

// The key every archive here is written with, and the key the fixture's layer is given.
const char* const kKey = "tivo@W58";

std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// An archive of the given files, keyed with the game's key.
std::vector<uint8_t> Archive(const std::vector<std::pair<std::string, std::string>>& files,
                             DxaCompression compression = DxaCompression::Auto) {
    DxaWriter writer;
    writer.UseKeyString(std::string(kKey));
    for (const auto& [path, contents] : files) writer.AddFile(path, Text(contents), compression);
    return writer.Build();
}

// nullopt when the resolver finds no file; otherwise the whole contents as a string.
std::optional<std::string> Read(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!kit::ReadWholeFile(path, bytes)) return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

// Reads lines through kit::FileGets until the end test or a negative result. A failed open yields
// the single line "<no file>", which no test expects as content.
std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    const kit::FileHandle file = kit::FileOpen(path);
    if (file == 0) return {"<no file>"};
    char buffer[256];
    while (!kit::FileEof(file)) {
        if (kit::FileGets(buffer, sizeof buffer, file) < 0) break;
        lines.emplace_back(buffer);
    }
    kit::FileClose(file);
    return lines;
}

// Collects every match in the order the finder reports them. A negative FindFirst result means no
// match and nothing to close.
std::vector<std::string> FindAll(const std::string& pattern) {
    std::vector<std::string> names;
    kit::FindData data;
    const int find = kit::FindFirst(pattern, &data);
    if (find < 0) return names;
    do names.push_back(data.name);
    while (kit::FindNext(find, &data) == 0);
    kit::FindClose(find);
    return names;
}

class ArchiveLayerTest : public testing::Test {
protected:
    void SetUp() override { Install(dir.path()); }
    // Removes the resolver so that later tests read plain files again.
    void TearDown() override { kit::InstallFileResolver(nullptr); }
    // Replaces the layer, and the installed resolver with it, for a given game folder.
    void Install(const std::string& gameFolder) {
        layer = std::make_shared<ArchiveLayer>(gameFolder);
        layer->DxaSetExtension("dat");
        layer->DxaSetKeyString(kKey);
        kit::InstallFileResolver(layer);
    }
    std::string Path(const std::string& relative) const { return dir.path() + "/" + relative; }

    ScopedTempDir dir;
    std::shared_ptr<ArchiveLayer> layer;
};

// Relative paths are joined to the base, "." and ".." elements are resolved, and backslashes
// become slashes. Doubled and trailing slashes collapse, and climbing above the root stops at "/".
TEST(ArchiveFullPath, LinuxPaths) {
    const std::pair<const char*, const char*> cases[] = {
        {"data/x.png", "/g/data/x.png"},
        {"/g/./data/../data/x.png", "/g/data/x.png"},
        {"data\\graph\\A.png", "/g/data/graph/A.png"},
        {"a//b/", "/g/a/b"},
        {"../x", "/x"},
        {"../../../x", "/x"},
        {"x/.", "/g/x/."},  // the last element is kept as written
        {"/", "/"},
    };
    for (const auto& [path, full] : cases) EXPECT_EQ(DxaFullPath(path, "/g"), full) << path;
    EXPECT_EQ(DxaFullPath("x", "/"), "/x");
}

TEST_F(ArchiveLayerTest, AMatchingArchiveIsTheOnlyPlaceLooked) {
    WriteBytes(Path("data.dat"), Archive({{"graph/a.png", "from archive"}}));
    dir.Write("data/graph/a.png", "plain a");
    dir.Write("data/graph/b.png", "plain b");
    dir.Write("keyconfig.dat", "settings");
    // Paths relative or absolute, in any case and with either separator, all reach the archive
    // entry.
    EXPECT_EQ(Read("data/graph/a.png"), "from archive");
    EXPECT_EQ(Read("./data/GRAPH/A.PNG"), "from archive");
    EXPECT_EQ(Read(Path("data/graph/a.png")), "from archive");
    EXPECT_EQ(Read("data\\graph\\a.png"), "from archive");
    // Missing from the archive: no plain file is tried.
    EXPECT_EQ(Read("data/graph/b.png"), std::nullopt);
    // -1 and handle 0 are the kit's answers for a missing file.
    EXPECT_EQ(kit::FileSize("data/graph/b.png"), -1);
    EXPECT_EQ(kit::FileOpen("data/graph/b.png"), 0);
    // No prefix of the game folder's own files is an archive candidate.
    EXPECT_EQ(Read("keyconfig.dat"), "settings");
}

TEST_F(ArchiveLayerTest, WithoutArchivesPlainFilesAreRead) {
    dir.Write("data/graph/a.png", "plain a");
    EXPECT_EQ(Read("data/graph/a.png"), "plain a");
    EXPECT_EQ(kit::FileSize("data/graph/a.png"), 7);
    EXPECT_EQ(Read("data/graph/none.png"), std::nullopt);
}

// With the game folder one level down, game.dat and other.dat lie above it. They would match
// game/... and other/... lookups, yet they are never opened.
TEST_F(ArchiveLayerTest, ArchivesAtOrAboveTheGameFolderAreIgnored) {
    const std::string game = Path("game");
    dir.Write("game/keyconfig.dat", "plain settings");
    dir.Write("game/data/x.txt", "plain x");
    dir.Write("other/f.txt", "plain f");
    WriteBytes(Path("game.dat"), Archive({{"keyconfig.dat", "planted"}, {"data/x.txt", "planted"}}));
    WriteBytes(Path("other.dat"), Archive({{"f.txt", "planted"}}));
    // Relative reads, including "../other", now resolve from the game folder.
    ASSERT_EQ(chdir(game.c_str()), 0);
    Install(game);
    EXPECT_EQ(Read("keyconfig.dat"), "plain settings");
    EXPECT_EQ(Read("data/x.txt"), "plain x");
    EXPECT_EQ(Read("../other/f.txt"), "plain f");
    EXPECT_EQ(Read(Path("other/f.txt")), "plain f");
}

TEST_F(ArchiveLayerTest, CandidatesThatAreNotArchivesAreSkipped) {
    // Three bad data.dat files are tried: plain text, an archive cut 3 bytes short, and one built
    // with another key. Each time the lookup falls through to data/graph.dat one folder deeper.
    std::vector<uint8_t> truncated = Archive({{"x", "x"}});
    truncated.resize(truncated.size() - 3);
    DxaWriter foreign;
    foreign.UseKeyString(std::string("another key"));
    foreign.AddFile("graph/a.png", Text("foreign"));
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> bad = {
        {"text", Text("just some text, no archive here")}, {"truncated", truncated}, {"other key", foreign.Build()}};
    for (const auto& [what, bytes] : bad) {
        WriteBytes(Path("data.dat"), bytes);
        WriteBytes(Path("data/graph.dat"), Archive({{"a.png", "inner archive"}}));
        Install(dir.path());
        testing::internal::CaptureStderr();
        EXPECT_EQ(Read("data/graph/a.png"), "inner archive") << what;
        EXPECT_EQ(Read("data/graph/a.png"), "inner archive") << what;
        const std::string log = testing::internal::GetCapturedStderr();
        // Named once, with the reason.
        EXPECT_NE(log.find("archive " + Path("data.dat") + " skipped: "), std::string::npos) << log;
        // Two reads but only one "skipped" shows that a bad candidate is reported once, not on
        // each lookup.
        EXPECT_EQ(log.find("skipped", log.find("skipped") + 1), std::string::npos) << log;
    }
    // Only the bad data.dat remains, so the read falls through to the plain file.
    fs::remove(Path("data/graph.dat"));
    dir.Write("data/graph/a.png", "plain");
    Install(dir.path());
    testing::internal::CaptureStderr();
    EXPECT_EQ(Read("data/graph/a.png"), "plain");
    testing::internal::GetCapturedStderr();
}

TEST_F(ArchiveLayerTest, CorruptFileInAnArchiveFailsWithItsNameAndOffset) {
    DxaWriter writer;
    writer.UseKeyString(std::string(kKey));
    writer.AddFile("good.txt", Text("good"));
    writer.AddFile("bad.txt", std::vector<uint8_t>(300, 'q'), DxaCompression::Always);
    // BuildPlain gives the archive before scrambling, so a byte can be changed at a computed
    // offset. The result is then scrambled from offset 0 with the writer's key, as a real archive
    // would be.
    std::vector<uint8_t> plain = writer.BuildPlain();
    // block is the offset the error message must name.
    const uint32_t tables = DxaU32(&plain[12]) + DxaU32(&plain[16]);
    const uint32_t block = DxaU32(&plain[8]) + DxaU32(&plain[tables + 44 + 32]);
    plain[block] ^= 1;  // the decoded size no longer matches the file's
    DxaScramble(plain, 0, writer.key());
    WriteBytes(Path("data.dat"), plain);
    testing::internal::CaptureStderr();
    EXPECT_EQ(kit::FileOpen("data/bad.txt"), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(Path("data.dat")), std::string::npos) << log;
    EXPECT_NE(log.find("\"bad.txt\""), std::string::npos) << log;
    EXPECT_NE(log.find("offset " + std::to_string(block)), std::string::npos) << log;
    // The other file in the same archive still reads normally.
    EXPECT_EQ(Read("data/good.txt"), "good");
}

TEST_F(ArchiveLayerTest, LinesAndTheEndTestThroughArchives) {
    for (DxaCompression compression : {DxaCompression::Never, DxaCompression::Always}) {
        // a.csv mixes CRLF and LF and lacks a final line end, and e.csv is empty. Stored and
        // compressed entries must behave alike.
        WriteBytes(Path("data.dat"), Archive({{"a.csv", "one,1\r\ntwo,2\nthree"}, {"b.csv", "x\r\ny\r\n"}, {"e.csv", ""}},
                                             compression));
        Install(dir.path());
        EXPECT_EQ(Lines("data/a.csv"), (std::vector<std::string>{"one,1", "two,2", "three"}));
        // A final line end gives no extra empty line.
        EXPECT_EQ(Lines("data/b.csv"), (std::vector<std::string>{"x", "y"}));
        EXPECT_EQ(Lines("data/e.csv"), std::vector<std::string>{});
        const kit::FileHandle file = kit::FileOpen("data/b.csv");
        char buffer[8];
        // An 8-byte request on the 6-byte file returns 6 and reaches the end.
        EXPECT_EQ(kit::FileRead(buffer, 8, file), 6u);
        EXPECT_TRUE(kit::FileEof(file));
        // Seeking to 3 clears the end flag. Seeking to 7, past the 6 bytes, fails with -1 and
        // leaves the position at 3.
        EXPECT_EQ(kit::FileSeek(file, 3), 0);
        EXPECT_FALSE(kit::FileEof(file));
        EXPECT_EQ(kit::FileSeek(file, 7), -1);
        EXPECT_EQ(kit::FileTell(file), 3);
        kit::FileClose(file);
    }
}

TEST_F(ArchiveLayerTest, FindSeesTheArchiveInsteadOfTheFolder) {
    WriteBytes(Path("data.dat"), Archive({{"setting/b.tsv", "b"}, {"setting/a.tsv", "a"}, {"setting/c.txt", "c"},
                                          {"setting/x.b.tsv", "x"}}));
    dir.Write("data/setting/z.tsv", "plain");
    // The plain z.tsv is not listed, because the archive stands in for the folder. x.b.tsv is
    // missed because "*" stops at its first ".". Names come back as a, b, not in the order they
    // were added.
    EXPECT_EQ(FindAll("data/setting/*.tsv"), (std::vector<std::string>{"a.tsv", "b.tsv"}));
    // The folder listing holds "." but not "..".
    EXPECT_EQ(FindAll("data/*"), (std::vector<std::string>{".", "setting"}));
    EXPECT_EQ(FindAll("data/none/*.tsv"), std::vector<std::string>{});
    EXPECT_EQ(Read("data/setting/a.tsv"), "a");
}

TEST_F(ArchiveLayerTest, ArchivesStayOpenUntilReleased) {
    WriteBytes(Path("data.dat"), Archive({{"a", "a"}, {"b", "b"}}));
    const std::string archive = Path("data.dat");
    // -1 means the archive is not open, and each open file holds one reference.
    EXPECT_EQ(layer->ArchiveReferences(archive), -1);
    const kit::FileHandle a = kit::FileOpen("data/a");
    const kit::FileHandle b = kit::FileOpen("data/b");
    EXPECT_EQ(layer->ArchiveReferences(archive), 2);
    // A failed open and a listing leave the count at 2, and a release keeps archives that are
    // still referenced.
    EXPECT_EQ(kit::FileOpen("data/missing"), 0);
    EXPECT_EQ(FindAll("data/*").size(), 3u);
    EXPECT_EQ(layer->ArchiveReferences(archive), 2);
    layer->DxaReleaseUnusedArchives();
    EXPECT_EQ(layer->ArchiveReferences(archive), 2);
    kit::FileClose(a);
    kit::FileClose(b);
    EXPECT_EQ(layer->ArchiveReferences(archive), 0);
    layer->DxaReleaseUnusedArchives();
    // Once no file refers to it, the release closes it, and the next read opens it again.
    EXPECT_EQ(layer->ArchiveReferences(archive), -1);
    EXPECT_EQ(Read("data/b"), "b");
}

TEST_F(ArchiveLayerTest, ExtensionDefaultsToDxa) {
    WriteBytes(Path("data.DXA"), Archive({{"a", "dxa"}}));
    WriteBytes(Path("data.dat"), Archive({{"a", "dat"}}));
    // With "dat" set, data.dat wins over data.DXA.
    EXPECT_EQ(Read("data/a"), "dat");
    const std::string tooLong(64, 'x');
    // An empty, null or 64-character extension is not taken, and the layer falls back to the .DXA
    // archive.
    for (const char* extension : {"", static_cast<const char*>(nullptr), tooLong.c_str()}) {
        Install(dir.path());
        layer->DxaSetExtension(extension);
        EXPECT_EQ(Read("data/a"), "dxa");
    }
}

// Two threads read different entries of one stored archive, five times each in 997-byte chunks.
// Each thread's reads must not disturb the other's position or contents.
TEST_F(ArchiveLayerTest, TwoThreadsReadTheSameArchive) {
    std::mt19937 rng(11);
    std::string first(200000, ' '), second(150000, ' ');
    for (char& c : first) c = static_cast<char>(rng());
    for (char& c : second) c = static_cast<char>(rng());
    WriteBytes(Path("bgm.dat"), Archive({{"one.ogg", first}, {"two.ogg", second}}, DxaCompression::Never));
    auto readInChunks = [](const std::string& path, const std::string& expected, bool& same) {
        for (int round = 0; round < 5; ++round) {
            const kit::FileHandle file = kit::FileOpen(path);
            std::string got;
            char buffer[997];
            while (size_t n = kit::FileRead(buffer, sizeof buffer, file)) got.append(buffer, n);
            kit::FileClose(file);
            // Once a round differs, the flag stays false.
            same = same && got == expected;
        }
    };
    bool sameFirst = true, sameSecond = true;
    std::thread other(readInChunks, "bgm/one.ogg", std::cref(first), std::ref(sameFirst));
    readInChunks("bgm/two.ogg", second, sameSecond);
    other.join();
    EXPECT_TRUE(sameFirst);
    EXPECT_TRUE(sameSecond);
}

TEST_F(ArchiveLayerTest, StartUpUsesTheKeySetting) {
    DxaWriter writer;
    writer.UseKeyString(std::string("local key"));
    writer.AddFile("a", Text("keyed"));
    WriteBytes(Path("data.dat"), writer.Build());
    // Removes the fixture's layer, so the reads below go through what SetUpArchives installs.
    kit::InstallFileResolver(nullptr);
    setenv("ORVENNA_ARCHIVE_KEY", "local key", 1);
    // ArchiveKeyString is read while the variable is set, so this set-up uses the archive's key.
    SetUpArchives("dat", ArchiveKeyString());
    unsetenv("ORVENNA_ARCHIVE_KEY");
    EXPECT_EQ(Read("data/a"), "keyed");
    // With the variable unset, the set-up uses another key, so the archive is skipped and the skip
    // is logged.
    SetUpArchives("dat", ArchiveKeyString());
    testing::internal::CaptureStderr();
    EXPECT_EQ(Read("data/a"), std::nullopt);  // a plain data/a does not exist either
    EXPECT_NE(testing::internal::GetCapturedStderr().find("skipped"), std::string::npos);
}

TEST_F(ArchiveLayerTest, PackedFoldersReadLikeThePlainOnes) {
    dir.Write("src/data/script/common.lua", "print('hi')\n");
    dir.Write("src/data/setting/Table.tsv", "a\tb\r\n");
    dir.Write("src/data/empty.txt", "");
    fs::create_directories(Path("src/data/empty_folder"));
    // Three packings: stored at version 4, compressed at version 2, and stored at version 0. Each
    // must read the same as the plain source.
    for (const auto& [store, version] : {std::pair{true, 4}, std::pair{false, 2}, std::pair{true, 0}}) {
        DxaPackOptions options;
        options.keyString = kKey;
        options.version = static_cast<uint16_t>(version);
        options.compression = store ? DxaCompression::Never : DxaCompression::Always;
        std::vector<uint8_t> bytes;
        ASSERT_EQ(DxaPackFolder(Path("src/data"), options, bytes), "");
        WriteBytes(Path("data.dat"), bytes);
        Install(dir.path());
        EXPECT_EQ(Read("data/script/common.lua"), "print('hi')\n");
        // Table.tsv is looked up as table.tsv, so the lookup must ignore case.
        EXPECT_EQ(Read("data/setting/table.tsv"), "a\tb\r\n");
        EXPECT_EQ(Read("data/empty.txt"), "");
        // The listing includes the empty file and the empty folder, in sorted order.
        EXPECT_EQ(FindAll("data/*"), (std::vector<std::string>{".", "empty.txt", "empty_folder", "script", "setting"}));
    }
    // A non-ASCII file name makes packing fail with a message that names it, and a missing source
    // folder fails too.
    dir.Write("src/data/名前.txt", "x");
    std::vector<uint8_t> bytes;
    EXPECT_NE(DxaPackFolder(Path("src/data"), DxaPackOptions{}, bytes).find("名前.txt"), std::string::npos);
    EXPECT_NE(DxaPackFolder(Path("none"), DxaPackOptions{}, bytes), "");
}

// Lookups in an archive ignore case, so two names that differ only in case
// would leave one file unreachable: the packer refuses them, naming both.
TEST_F(ArchiveLayerTest, PackingRefusesNamesThatDifferOnlyInCase) {
    struct Case {
        std::vector<std::string> files;
        std::string first, second;  // the clashing pair, in the folder's order
    };
    const Case cases[] = {
        {{"Name.txt", "name.txt"}, "Name.txt", "name.txt"},
        {{"script/a.lua", "Script/b.lua"}, "Script", "script"},  // folders too
        {{"sub/File", "sub/fILE", "sub/other"}, "sub/File", "sub/fILE"},
        {{"A/x", "a"}, "A", "a"},  // a folder and a file
    };
    for (const Case& c : cases) {
        const ScopedTempDir source;
        for (const std::string& file : c.files) source.Write("data/" + file, file);
        std::vector<uint8_t> bytes;
        const std::string problem = DxaPackFolder("data", DxaPackOptions{}, bytes);
        // A clash between folders is reported at the folder names, not at the files inside them.
        EXPECT_EQ(problem, "cannot pack both data/" + c.first + " and data/" + c.second +
                               ": archive names ignore case, so one would hide the other");
        // A refused pack leaves the output empty.
        EXPECT_TRUE(bytes.empty());
    }
}

// Runs the packer on a folder (its archive made beside it in the test's
// folder); true when it succeeded, with what it said on standard error.
bool Pack(const std::string& folder, const std::string& archive, std::string& said) {
    // The tool is found in the build's binary folder. Its arguments are single-quoted for the
    // shell, and its standard error goes to a file beside the archive that is read back and
    // removed.
    const std::string tool = std::string(ORVENNA_BINARY_DIR) + "/tools/orvenna_pack";
    const std::string saidPath = archive + ".said";
    const std::string command =
        "'" + tool + "' --key '" + kKey + "' '" + folder + "' '" + archive + "' 2>'" + saidPath + "'";
    // Only a zero status from the shell counts as success.
    const bool packed = std::system(command.c_str()) == 0;
    std::ifstream in(saidPath);
    said.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    fs::remove(saidPath);
    return packed;
}

// A name that the plain folder's listing finds but the archive's misses
// (there "*" reaches only to the first "." after it) is named by the packer.
TEST_F(ArchiveLayerTest, ThePackerNamesFilesThatTheGameListingsWouldMissOncePacked) {
    dir.Write("src/data/enemy/drone.lua", "");
    dir.Write("src/data/enemy/boss.v2.lua", "");
    std::string said;
    // The packer's whole standard error must be this one warning, for boss.v2.lua only.
    ASSERT_TRUE(Pack(Path("src/data"), Path("data.dat"), said)) << said;
    EXPECT_EQ(said,
              "orvenna_pack: warning: data/enemy/boss.v2.lua will not be loaded once packed: the game lists "
              "data/enemy/*.lua, and in an archive a \"*\" reaches only to the first match of the character after "
              "it\n");
    // The packed listing indeed keeps drone.lua and drops boss.v2.lua.
    EXPECT_EQ(FindAll("data/enemy/*.lua"), (std::vector<std::string>{"drone.lua"}));
}

TEST_F(ArchiveLayerTest, TheGameDataReadsTheSameFromItsArchive) {
    const std::string source = std::string(ORVENNA_SOURCE_DIR) + "/data";
    std::string said;
    // Packs the game's own data folder, about which the packer must warn nothing.
    ASSERT_TRUE(Pack(source, Path("data.dat"), said)) << said;
    EXPECT_EQ(said, "") << "every file the game lists is listed once packed";
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        if (!entry.is_regular_file()) continue;
        const std::string inner = fs::relative(entry.path(), source).string();
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Every regular file must read back byte for byte through the archive.
        EXPECT_EQ(Read("data/" + inner), expected) << inner;
        ++files;
    }
    // Makes sure the loop checked some files, so an empty or missing source folder cannot pass
    // unnoticed.
    EXPECT_GT(files, 0);
    // The archive alone serves the data: nothing plain stands beside it.
    EXPECT_FALSE(fs::exists(Path("data")));
}

}  // namespace
