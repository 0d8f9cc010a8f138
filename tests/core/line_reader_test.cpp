#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/file_reader.h"
#include "core/line_reader.h"
#include "support/test_dirs.h"

using V = std::vector<std::string>;

TEST(LineReader, TsvRows) {
    struct Case {
        const char* line;
        V cells;
    };
    const Case cases[] = {
        {"key\t1\t\t3", {"key", "1"}},     // an empty cell ends the row
        {"\tkey\t1", {}},                  // so does an empty first cell
        {"key", {"key"}},
        {"key\t1\t", {"key", "1"}},        // a trailing tab adds nothing
        {"a b\t c d ", {"ab", "cd"}},      // blanks vanish inside tokens too
        {"key\t  \t3", {"key"}},           // a cell of blanks is empty
        {" /x\t1", {"/x", "1"}},
        {"", {}},
        {"名前\t値", {"名前", "値"}},
    };
    for (const Case& c : cases) {
        Kel::TSVLineReader reader(c.line);
        EXPECT_EQ(Kel::ReadRow(reader), c.cells) << c.line;
    }
}

TEST(LineReader, CsvRows) {
    struct Case {
        const char* line;
        V cells;
    };
    const Case cases[] = {
        {" a , b , c ", {"a", "b", "c"}},
        {"a,\tb\t,c", {"a", "b", "c"}},  // tabs are skipped, not separators
        {"a,,b", {"a"}},
        {",a", {}},
        {"a b,c", {"ab", "c"}},
    };
    for (const Case& c : cases) {
        Kel::CSVLineReader reader(c.line);
        EXPECT_EQ(Kel::ReadRow(reader), c.cells) << c.line;
    }
}

TEST(LineReader, TokenIndexCountsOnlyNonEmptyTokens) {
    Kel::TSVLineReader reader("\tx\t\ty");
    EXPECT_EQ(reader.GetTokenIndex(), -1);
    EXPECT_EQ(reader.NextToken(), "");
    EXPECT_EQ(reader.GetTokenIndex(), -1);
    EXPECT_EQ(reader.NextToken(), "x");
    EXPECT_EQ(reader.GetTokenIndex(), 0);
    EXPECT_EQ(reader.NextToken(), "");
    EXPECT_EQ(reader.NextToken(), "y");
    EXPECT_EQ(reader.GetTokenIndex(), 1);
    EXPECT_TRUE(reader.IsAtEnd());
    EXPECT_EQ(reader.NextToken(), "");  // a used-up line gives empty tokens
    EXPECT_EQ(reader.GetTokenIndex(), 1);
}

TEST(FileReader, MissingFileReadsNothing) {
    ScopedTempDir dir;
    FileReader reader("missing.tsv");
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reader.Size(), 0);
    EXPECT_TRUE(reader.IsEOF());
    char buffer[8] = "junk";
    EXPECT_EQ(reader.ReadLine(buffer, sizeof buffer), -1);
    EXPECT_STREQ(buffer, "");
}

TEST(FileReader, ReadsLinesAndCountsFileLines) {
    ScopedTempDir dir;
    dir.Write("a.txt", "one\r\n" + std::string(300, 'x') + "\nthree");
    dir.Write("b.txt", "b\n");
    FileReader reader("a.txt");
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ(reader.Size(), 5 + 301 + 5);
    char buffer[256];
    std::vector<std::pair<std::string, int>> lines;
    while (!reader.IsEOF()) {
        ASSERT_GE(reader.ReadLine(buffer, sizeof buffer), 0);
        lines.emplace_back(buffer, reader.LineNumber());
    }
    // Both pieces of the cut line report its line.
    EXPECT_EQ(lines, (std::vector<std::pair<std::string, int>>{
                         {"one", 1}, {std::string(255, 'x'), 2}, {std::string(45, 'x'), 2}, {"three", 3}}));

    reader.Open("b.txt");
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ(reader.ReadLine(buffer, sizeof buffer), 1);
    EXPECT_EQ(reader.LineNumber(), 1);
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_TRUE(reader.IsEOF());
}

// Many editors start a UTF-8 file with a byte-order mark. Every data file is
// read through FileReader, so the mark is dropped there, once, before the
// first line; the same bytes later in the file are text and stay.
TEST(FileReader, SkipsAByteOrderMarkAtTheStartOfTheFileOnly) {
    const std::string mark = "\xEF\xBB\xBF";
    struct Case {
        std::string contents;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {mark + "0,CLEAR\r\n" + mark + "1\n", {"0,CLEAR", mark + "1"}},
        {mark + mark + "x", {mark + "x"}},
        {mark, {}},
        {"\xEF\xBB", {"\xEF\xBB"}},  // too short to be a mark
        {"\xEF\xBBX\n", {"\xEF\xBBX"}},
    };
    ScopedTempDir dir;
    for (const Case& c : cases) {
        dir.Write("marked.csv", c.contents);
        FileReader reader("marked.csv");
        ASSERT_TRUE(reader.IsOpen());
        char buffer[256];
        std::vector<std::string> lines;
        for (int i = 0; i < 10 && reader.ReadLine(buffer, sizeof buffer) >= 0; ++i) lines.emplace_back(buffer);
        EXPECT_EQ(lines, c.lines) << c.contents;
        EXPECT_TRUE(reader.IsEOF());
    }
    // The rows of a table keep their first cell whole, and the first line is line 1.
    dir.Write("table.tsv", mark + "Key\t1\n");
    FileReader table("table.tsv");
    std::vector<std::pair<V, int>> rows;
    Kel::ForEachRow<Kel::TSVLineReader>(table, [&](V& cells) { rows.emplace_back(cells, table.LineNumber()); });
    EXPECT_EQ(rows, (std::vector<std::pair<V, int>>{{{"Key", "1"}, 1}}));
}
