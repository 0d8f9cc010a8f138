/*
 * Tests of the setting tables: tab-separated files load into tables named after the file without
 * its extension, and each table maps a row's key to its cells. Lookups then read one cell as text,
 * a number or an integer. Each test writes files into its own temporary directory, loads them, and
 * checks rows through Row or error messages through ErrorOf. TearDown empties the shared tables
 * after each test, so that no test finds another's rows.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "core/data_error.h"
#include "core/setting_tables.h"
#include "kit/headless/headless.h"
#include "support/test_dirs.h"

using ::testing::HasSubstr;
using Columns = std::vector<std::string>;

namespace {

// Reads the shared map directly, without going through the lookups that throw. A missing table or
// row comes back as a marker column, so EXPECT_EQ can compare it like any other row.
Columns Row(const std::string& table, const std::string& key) {
    const SettingTables& tables = GetSettingTables();
    auto t = tables.find(table);
    if (t == tables.end()) return {"<no table>"};
    auto r = t->second.rows.find(key);
    return r == t->second.rows.end() ? Columns{"<no row>"} : r->second.columns;
}

// The message of the DataError a lookup throws, or "" when it throws none.
template <typename F>
std::string ErrorOf(F lookup) {
    try {
        lookup();
    } catch (const DataError& e) {
        return e.what();
    }
    // Only DataError is caught here; any other exception leaves the lambda and fails the test.
    return "";
}

}  // namespace

class SettingTablesTest : public ::testing::Test {
protected:
    // GetSettingTables hands out one set of tables for the whole program, so a table a test loaded
    // would still be found by the next test without this clear.
    void TearDown() override { GetSettingTables().clear(); }
    ScopedTempDir dir_;
};

TEST_F(SettingTablesTest, RowsCommentsAndReplacement) {
    // "Long\t" is 5 bytes, and the 250 x's bring the line to 255, so the cut falls just before
    // "Tail". The rest of the line, "Tail\t7", is then read as a row of its own.
    const std::string longLine = "Long\t" + std::string(250, 'x') + "Tail\t7";  // cut after 255 bytes
    dir_.Write("data/setting/T.tsv",
               "/Comment\t1\r\n"
               " /NotComment\t2\r\n"
               "Key\t1\t\t3\r\n"
               "\tLeadingTab\t4\n"
               "Alone\n"
               "Twice\t1\n"
               "Twice\t2\t3\n"
               "Trebuchet MS\tx y\n" +
                   longLine + "\n");
    LoadAllSettingTables();
    // A '/' starts a comment only in the first byte; the space before "/NotComment" is dropped and
    // makes no difference to the key. An empty cell ends the row, so "Key" keeps only "1". An
    // empty key or a key with no cells makes no row. A repeated key keeps its last row.
    EXPECT_EQ(Row("T", "/Comment"), Columns{"<no row>"});
    EXPECT_EQ(Row("T", "/NotComment"), Columns{"2"});
    EXPECT_EQ(Row("T", "Key"), Columns{"1"});
    EXPECT_EQ(Row("T", "LeadingTab"), Columns{"<no row>"});
    EXPECT_EQ(Row("T", "Alone"), Columns{"<no row>"});
    EXPECT_EQ(Row("T", "Twice"), (Columns{"2", "3"}));
    EXPECT_EQ(Row("T", "TrebuchetMS"), Columns{"xy"});
    EXPECT_EQ(Row("T", "Long"), Columns{std::string(250, 'x')});
    EXPECT_EQ(Row("T", "Tail"), Columns{"7"});
    // The six rows are /NotComment, Key, Twice, TrebuchetMS, Long and Tail.
    EXPECT_EQ(GetSettingTables().at("T").rows.size(), 6u);
}

TEST_F(SettingTablesTest, ALoadReplacesTheWholeTable) {
    dir_.Write("a/Score.tsv", "GetItem\t100\nGraze\t10\n");
    dir_.Write("b/Score.tsv", "GetItem\t5\n");
    LoadSettingTable("a/", "Score.tsv");
    LoadSettingTable("b/", "Score.tsv");
    EXPECT_EQ(Row("Score", "GetItem"), Columns{"5"});
    // The second load replaced the whole table, not single rows, so Graze is gone.
    EXPECT_EQ(Row("Score", "Graze"), Columns{"<no row>"});
    // A file that cannot be opened leaves the table as it was.
    LoadSettingTable("a/", "Missing.tsv");
    LoadSettingTable("c/", "Score.tsv");
    EXPECT_EQ(Row("Score", "GetItem"), Columns{"5"});
    // Neither failed load made a table of its own.
    EXPECT_EQ(GetSettingTables().size(), 1u);
}

TEST_F(SettingTablesTest, LoadAllClearsAndLoadsInSortedOrder) {
    dir_.Write("old/Stale.tsv", "A\t1\n");
    LoadSettingTable("old/", "Stale.tsv");
    // Both files name the table "Score"; the later in byte order wins.
    dir_.Write("data/setting/Score.TSV", "GetItem\t1\n");
    dir_.Write("data/setting/Score.tsv", "GetItem\t2\n");
    dir_.Write("data/setting/Other.txt", "A\t1\n");
    LoadAllSettingTables();
    EXPECT_EQ(Row("Score", "GetItem"), Columns{"2"});
    // Stale was cleared by the full load, and Other.txt was not loaded because it has no table
    // extension.
    EXPECT_EQ(GetSettingTables().size(), 1u);
    // False when the pattern matches no file.
    EXPECT_FALSE(LoadSettingTableFiles("data/setting/*.lua", "data/setting/"));
    EXPECT_TRUE(LoadSettingTableFiles("data/setting/*.txt", "data/setting/"));
    EXPECT_EQ(Row("Other", "A"), Columns{"1"});
}

TEST_F(SettingTablesTest, ReadsNumbersAndText) {
    dir_.Write("data/setting/V.tsv", "Version\t1.0.0\nA\t-2.9\t0.5\t42\t+1\t1e2\t+2.5E-1\t.5\n");
    LoadAllSettingTables();
    EXPECT_EQ(GetSettingText("V", "Version", 0), "1.0.0");
    EXPECT_EQ(GetSettingNumber("V", "A", 0), -2.9);
    // Integers truncate toward zero: -2.9 gives -2 and 0.5 gives 0.
    EXPECT_EQ(GetSettingInteger("V", "A", 0), -2);
    EXPECT_EQ(GetSettingInteger("V", "A", 1), 0);
    EXPECT_EQ(GetSettingInteger("V", "A", 2), 42);
    // Sign and exponent as the C library's decimal conversion takes them.
    EXPECT_EQ(GetSettingInteger("V", "A", 3), 1);
    EXPECT_EQ(GetSettingNumber("V", "A", 4), 100.0);
    EXPECT_EQ(GetSettingNumber("V", "A", 5), 0.25);
    EXPECT_EQ(GetSettingNumber("V", "A", 6), 0.5);
}

TEST_F(SettingTablesTest, MissingOrMalformedValuesNameTheFileAndLine) {
    dir_.Write("data/setting/S.tsv", "/ header\nGood\t1\nBad\tx12\nHuge\t1e999\t99999999999\tnan\tinf\t.x\t+-1\te1\n");
    LoadAllSettingTables();
    struct Case {
        std::function<void()> lookup;
        std::string message;
    };
    const Case cases[] = {
        {[] { GetSettingText("Nope", "Good", 0); }, "data/setting/Nope.tsv: column 0 of row \"Good\" in setting table \"Nope\": the table was not loaded"},
        {[] { GetSettingText("S", "Gone", 0); }, "data/setting/S.tsv: column 0 of row \"Gone\" in setting table \"S\": the row is missing"},
        {[] { GetSettingText("S", "Good", 1); }, "data/setting/S.tsv:2: column 1 of row \"Good\" in setting table \"S\": the row has only 1 column"},
        {[] { GetSettingText("S", "Good", -1); }, "data/setting/S.tsv:2: column -1 of row \"Good\""},
        {[] { GetSettingNumber("S", "Bad", 0); }, "data/setting/S.tsv:3: column 0 of row \"Bad\" in setting table \"S\" is \"x12\", not a decimal number"},
        {[] { GetSettingNumber("S", "Huge", 0); }, "S.tsv:4: column 0 of row \"Huge\" in setting table \"S\" is \"1e999\", not a decimal number"},
        {[] { GetSettingInteger("S", "Huge", 1); }, "S.tsv:4: column 1 of row \"Huge\" in setting table \"S\" is too large"},
        {[] { GetSettingNumber("S", "Huge", 2); }, "is \"nan\", not a decimal number"},
        {[] { GetSettingNumber("S", "Huge", 3); }, "is \"inf\", not a decimal number"},
        {[] { GetSettingNumber("S", "Huge", 4); }, "is \".x\", not a decimal number"},
        {[] { GetSettingNumber("S", "Huge", 5); }, "is \"+-1\", not a decimal number"},
        {[] { GetSettingNumber("S", "Huge", 6); }, "is \"e1\", not a decimal number"},
    };
    for (const Case& c : cases) EXPECT_THAT(ErrorOf(c.lookup), HasSubstr(c.message));
    EXPECT_EQ(ErrorOf([] { GetSettingNumber("S", "Good", 0); }), "");
}

// As the other tables: the number at the start counts, and what follows it
// is said, once, with the file and the row's line.
TEST_F(SettingTablesTest, TextAfterANumberIsIgnoredAndSaidWithFileAndLine) {
    dir_.Write("data/setting/W.tsv", "/ header\nTrail\t12x\t0x10\t1e\t7\t2.5\nLate\t-3.5;\n");
    LoadAllSettingTables();
    testing::internal::CaptureStderr();
    // "0x10" is read as 0 followed by text, not as hex. "1e" is read as 1, since the exponent has
    // no digits.
    EXPECT_EQ(GetSettingNumber("W", "Trail", 0), 12);
    EXPECT_EQ(GetSettingNumber("W", "Trail", 1), 0);
    EXPECT_EQ(GetSettingNumber("W", "Trail", 2), 1);
    EXPECT_EQ(GetSettingNumber("W", "Trail", 3), 7);
    // 2.5 read as an integer is a clean number whose fraction is dropped, and it prints no
    // warning.
    EXPECT_EQ(GetSettingInteger("W", "Trail", 4), 2);
    EXPECT_EQ(GetSettingInteger("W", "Late", 0), -3);
    // This second read of the same cell prints nothing, so the warning is given only once.
    EXPECT_EQ(GetSettingInteger("W", "Trail", 0), 12);
    const std::string tail = "; what follows the number is ignored\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "data/setting/W.tsv:2: the number cell \"12x\" is read as 12" + tail +
                  "data/setting/W.tsv:2: the number cell \"0x10\" is read as 0" + tail +
                  "data/setting/W.tsv:2: the number cell \"1e\" is read as 1" + tail +
                  "data/setting/W.tsv:3: the number cell \"-3.5;\" is read as -3.5" + tail);
}

TEST_F(SettingTablesTest, CachedSettingsKeepTheirFirstValue) {
    dir_.Write("a/Score.tsv", "KillEnemy\t500.7\nVersion\tv1\n");
    dir_.Write("b/Score.tsv", "KillEnemy\t1\nVersion\tv2\n");
    LoadSettingTable("a/", "Score.tsv");
    const CachedSetting kill("Score", "KillEnemy", 0);
    const CachedSetting version("Score", "Version", 0);
    // 500.7 truncates to 500. Both values are fixed at their first use and survive the reload
    // below.
    EXPECT_EQ(kill.Integer(), 500);
    EXPECT_EQ(version.Text(), "v1");
    LoadSettingTable("b/", "Score.tsv");
    EXPECT_EQ(kill.Integer(), 500);
    EXPECT_EQ(version.Text(), "v1");
    // Another form of the same cell is converted on its own first use.
    EXPECT_EQ(kill.Number(), 1.0);
}

TEST_F(SettingTablesTest, AMissingCachedSettingEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    dir_.Write("data/setting/Score.tsv", "GetItem\t100\n");
    LoadAllSettingTables();
    kit::headless::Install();
    // The lookup fails only when it is used, and then ends the process with exit code 1 and the
    // same message a thrown DataError would carry.
    const CachedSetting kill("Score", "KillEnemy", 0);
    EXPECT_EXIT(kill.Integer(), ::testing::ExitedWithCode(1),
                "data/setting/Score.tsv: column 0 of row \"KillEnemy\" in setting table \"Score\": the row is missing");
}
