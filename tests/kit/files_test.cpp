/*
 * Tests the kit's file functions on real files in a scoped temporary directory, which the tests
 * write to and open by relative name. Most rows go through Lines, which opens the content, calls
 * FileGets until FileEof turns true and checks each call's count against the text it left in the
 * buffer. Around that: how lines end, how a line too long for the buffer is cut without splitting
 * a UTF-8 character, when the end is reported, paths that are not files, handles never opened,
 * block reads and seeks, and wildcard listing with FindFirst and FindNext.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "support/test_dirs.h"

namespace {

// Every line FileGets gives for the content, read with a buffer of n bytes.
std::vector<std::string> Lines(const std::string& content, int n = 256) {
    ScopedTempDir dir;
    dir.Write("f.txt", content);
    kit::FileHandle h = kit::FileOpen("f.txt");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void; a failed open still goes on and yields no lines.
    EXPECT_NE(h, 0);
    std::vector<std::string> lines;
    std::vector<char> buffer(static_cast<size_t>(n));
    while (!kit::FileEof(h)) {
        int got = kit::FileGets(buffer.data(), n, h);
        if (got < 0) {
            ADD_FAILURE() << "FileGets reported the end before FileEof did";
            break;
        }
        // The count must equal the length up to the terminating NUL, so the buffer is always
        // terminated and the count leaves the terminator out.
        EXPECT_EQ(static_cast<size_t>(got), std::string(buffer.data()).size());
        lines.emplace_back(buffer.data());
    }
    // Once FileEof has turned true, a further FileGets gives -1.
    EXPECT_EQ(kit::FileGets(buffer.data(), n, h), -1);
    kit::FileClose(h);
    return lines;
}

using V = std::vector<std::string>;

}  // namespace

// CR LF and a bare LF both end a line and are dropped; a CR with no LF after it stays in the text,
// and empty content yields no lines because FileEof is true at once.
TEST(KitFiles, LineEnds) {
    struct Case {
        std::string content;
        V lines;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},                  // no line end on the last line
        {"a\rb\r\n", {"a\rb"}},                  // a lone CR is data
        {"\r\n\n\r\nx", {"", "", "", "x"}},      // empty lines in between
        {"", {}},                                // nothing to read at all
        {"tail\r", {"tail\r"}},
    };
    // PrintToString shows the content with its CRs and LFs escaped when a row fails.
    for (const Case& c : cases) EXPECT_EQ(Lines(c.content), c.lines) << testing::PrintToString(c.content);
}

// A buffer of n bytes holds at most n - 1 bytes of text: 300 x's with the default 256 give 255 and
// then 45, and "abcdef" with 4 gives "abc" and "def".
TEST(KitFiles, LongLinesAreCutAndTheRestIsTheNextLine) {
    const std::string x255(255, 'x');
    // A line end right after a piece that fills the buffer is taken with that piece.
    EXPECT_EQ(Lines(x255 + "\r\nnext\r\n"), (V{x255, "next"}));  // fits exactly: no empty piece
    EXPECT_EQ(Lines(std::string(300, 'x') + "\r\n"), (V{x255, std::string(45, 'x')}));
    EXPECT_EQ(Lines(x255 + "y\r\n"), (V{x255, "y"}));
    EXPECT_EQ(Lines("abcdef\n", 4), (V{"abc", "def"}));
    // A CR LF split by the cut still ends the line.
    EXPECT_EQ(Lines("abc\r\nd", 4), (V{"abc", "d"}));
}

// A cut that would land inside a multi-byte character moves back to before it: 254 a's plus the
// three-byte kana make 257, so the kana starts the next line.
TEST(KitFiles, CutNeverSplitsAUtf8Sequence) {
    const std::string a(254, 'a');
    const std::string kana = "あ";  // three bytes
    EXPECT_EQ(Lines(a + kana + "\r\n"), (V{a, kana}));
    // With room for 4 bytes, "ab" plus the kana would take 5, so "ab" goes alone, then each kana
    // alone, since two would take 6.
    EXPECT_EQ(Lines("ab" + kana + kana, 5), (V{"ab", kana, kana}));
    EXPECT_EQ(Lines("ab" + kana, 6), (V{"ab" + kana}));
    // Bytes that are not UTF-8 at all are cut where the room ends.
    const std::string junk(10, '\x80');
    // Ten continuation bytes with room for 4 come out as 4, 4 and 2.
    EXPECT_EQ(Lines(junk, 5), (V{junk.substr(0, 4), junk.substr(0, 4), junk.substr(0, 2)}));
}

// The end shows as soon as the last line's CR LF is read, not only after a failed read, and an
// empty file is at its end from the moment it is opened.
TEST(KitFiles, EndIsReportedWhenThePositionReachesTheSize) {
    ScopedTempDir dir;
    dir.Write("f.txt", "ab\r\n");
    dir.Write("empty.txt", "");
    kit::FileHandle h = kit::FileOpen("f.txt");
    ASSERT_NE(h, 0);
    EXPECT_FALSE(kit::FileEof(h));
    char buffer[8];
    EXPECT_EQ(kit::FileGets(buffer, sizeof buffer, h), 2);
    EXPECT_TRUE(kit::FileEof(h));
    kit::FileClose(h);

    kit::FileHandle e = kit::FileOpen("empty.txt");
    ASSERT_NE(e, 0);
    EXPECT_TRUE(kit::FileEof(e));
    kit::FileClose(e);
    // An empty file has size 0, while a path that is not a file gives -1.
    EXPECT_EQ(kit::FileSize("empty.txt"), 0);
}

TEST(KitFiles, MissingFilesAndDirectoriesAreNotFiles) {
    ScopedTempDir dir;
    std::filesystem::create_directory("sub");
    for (const char* path : {"missing.txt", "sub", "", "sub/missing"}) {
        EXPECT_EQ(kit::FileSize(path), -1) << path;
        EXPECT_EQ(kit::FileOpen(path), 0) << path;
    }
    std::vector<uint8_t> bytes{1, 2};
    EXPECT_FALSE(kit::ReadWholeFile("missing.txt", bytes));
    // A failed read also empties the vector, which held two bytes before the call.
    EXPECT_TRUE(bytes.empty());
}

// 12345 was never returned by FileOpen; every call on it fails quietly, and closing it or handle 0
// must not crash.
TEST(KitFiles, UnknownHandlesDoNothing) {
    char buffer[4] = "abc";
    EXPECT_EQ(kit::FileGets(buffer, sizeof buffer, 12345), -1);
    EXPECT_EQ(kit::FileRead(buffer, sizeof buffer, 12345), 0u);
    EXPECT_TRUE(kit::FileEof(12345));
    EXPECT_EQ(kit::FileTell(12345), -1);
    kit::FileClose(12345);
    kit::FileClose(0);
}

TEST(KitFiles, BlockReadsAndSeeks) {
    ScopedTempDir dir;
    dir.Write("b.bin", "0123456789");
    kit::FileHandle h = kit::FileOpen("b.bin");
    ASSERT_NE(h, 0);
    char buffer[8] = {};
    EXPECT_EQ(kit::FileRead(buffer, 4, h), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(kit::FileSeek(h, 8), 0);
    EXPECT_EQ(kit::FileRead(buffer, 8, h), 2u);
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_TRUE(kit::FileEof(h));
    // 11 is past the 10-byte size, so the seek fails and the position stays at the end.
    EXPECT_EQ(kit::FileSeek(h, 11), -1);
    EXPECT_EQ(kit::FileTell(h), 10);
    kit::FileClose(h);
    // A closed handle is gone for good.
    EXPECT_EQ(kit::FileRead(buffer, 1, h), 0u);
}

// The pattern ignores case, a directory whose name matches is listed with its flag set, and names
// come back in byte order, so "A.TSV" ('A') comes before "_z.Tsv" ('_'), which comes before
// "a.tsv" ('a').
TEST(KitFiles, FindReturnsSortedMatchesIgnoringCase) {
    ScopedTempDir dir;
    for (const char* name : {"b.tsv", "A.TSV", "a.tsv", "c.txt", "x.tsv.bak", "_z.Tsv"}) dir.Write(std::string("d/") + name, "1");
    std::filesystem::create_directory("d/e.tsv");
    kit::FindData data;
    int h = kit::FindFirst("d/*.tsv", &data);
    ASSERT_NE(h, -1);
    std::vector<std::string> names{data.name};
    std::vector<bool> dirs{data.directory};
    while (kit::FindNext(h, &data) == 0) {
        names.push_back(data.name);
        dirs.push_back(data.directory);
    }
    // FindNext gives 0 while there are more names and -1 after the last one.
    EXPECT_EQ(kit::FindNext(h, &data), -1);
    kit::FindClose(h);
    EXPECT_EQ(names, (V{"A.TSV", "_z.Tsv", "a.tsv", "b.tsv", "e.tsv"}));
    EXPECT_EQ(dirs, (std::vector<bool>{false, false, false, false, true}));

    EXPECT_EQ(kit::FindFirst("d/*.lua", &data), -1);
    EXPECT_EQ(kit::FindFirst("nowhere/*.tsv", &data), -1);
    // "?" matches exactly one character, and ".TXT" matches ".txt".
    h = kit::FindFirst("d/?.TXT", &data);
    ASSERT_NE(h, -1);
    EXPECT_EQ(data.name, "c.txt");
    EXPECT_EQ(data.size, 1);
    kit::FindClose(h);
}
