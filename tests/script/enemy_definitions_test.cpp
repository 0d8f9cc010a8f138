/*
 * Checks how enemy type scripts in data/enemy/ are loaded into the definition list. Each file sets
 * a `setting` table, and types are numbered in byte-sorted file order. Settings that fail or are
 * missing fall back to defaults, and odd numbers are held in the int32 range. Load failures appear
 * as ERROR message boxes, while an undefined graphic is only written to standard error. The
 * fixture clears the definitions and the graphic registry around each test, and it runs the two
 * start-up scripts into a fresh global state before any load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/script_host.h"
#include "display/graphic_definitions.h"
#include "script/enemy_definitions.h"
#include "script/script_modules.h"
#include "support/headless_fixture.h"
#include "support/test_dirs.h"

namespace {

// A started headless kit in an empty working folder, and our start-up scripts in
// the global state; enemy files are written to data/enemy/ there.
class EnemyDefinitionsTest : public HeadlessTest {
protected:
    // Definitions are cleared before the state opens, so a type left by an earlier test is never
    // found. The ASSERT stops SetUp at the first start-up script that fails and prints the script
    // error text.
    void SetUp() override {
        HeadlessTest::SetUp();
        ClearEnemyDefinitions();
        OpenScriptState();
        for (const char* file : {"/data/script/common.lua", "/data/script/system.lua"})
            ASSERT_TRUE(RunScriptFile(std::string(ORVENNA_SOURCE_DIR) + file, GetScriptState()))
                << GetLastScriptError();
    }
    // The graphic registry is a singleton, so a frame added by one test would otherwise still be
    // defined in the next.
    void TearDown() override {
        CloseScriptState();
        ClearEnemyDefinitions();
        GraphicRegistry::Instance().Clear();
        HeadlessTest::TearDown();
    }
    void Enemy(const std::string& file, const std::string& code) { dir.Write("data/enemy/" + file, code); }
    // With no rest there is no trailing comma: Type("dog") gives "setting = {name = 'dog'}\n", and
    // Type("bee", "hp = 3") gives "setting = {name = 'bee', hp = 3}\n".
    static std::string Type(const std::string& name, const std::string& rest = "") {
        return "setting = {name = '" + name + "'" + (rest.empty() ? "" : ", " + rest) + "}\n";
    }
    // Any box with another caption fails the test, but its text is still returned, so the order of
    // the messages can still be checked.
    std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (const auto& box : kit().boxes) {
            EXPECT_EQ(box.caption, "ERROR");
            texts.push_back(box.text);
        }
        return texts;
    }
    // When the name is unknown, this returns a static default-constructed definition, so the test
    // can keep reading fields after the failed EXPECT instead of dereferencing null.
    const EnemyDefinition& Find(const char* name) {
        const EnemyDefinition* d = FindEnemyDefinition(NameId(name));
        EXPECT_NE(d, nullptr) << name;
        static const EnemyDefinition none;
        return d ? *d : none;
    }

    ScopedTempDir dir;
};

// The first load runs with no data/enemy folder at all. The second runs with a folder that holds
// only a file without a .lua extension. Neither load gives a type or a box.
TEST_F(EnemyDefinitionsTest, NoEnemyFilesGiveNoTypesAndNoMessage) {
    LoadEnemyDefinitions();
    dir.Write("data/enemy/readme.txt", "not a script");
    LoadEnemyDefinitions();
    EXPECT_TRUE(GetEnemyDefinitionList().empty());
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(EnemyTypeExists(NameId("fairy")));
}

// A type whose graphic the graphics definitions lack would fly invisible: it loads
// all the same, and is said once on standard error, at the line that names the
// graphic when the file spells the name out. No box: the game goes on.
TEST_F(EnemyDefinitionsTest, AGraphicThatIsNotDefinedIsSaidWithTheLineNamingIt) {
    GraphicRegistry::Instance().AddFrame("enemy1", "MoveStop", GraphicFrame{});
    Enemy("a.lua", "-- a drone\nsetting = { name = 'ant',\n  graph = \"enemy44\", hp = 3 }\n");
    Enemy("b.lua", Type("bee", "graph = 'enemy1'"));
    Enemy("c.lua", "local n = 45\n" + Type("cat", "graph = 'enemy' .. n"));  // a name the script builds
    Enemy("d.lua", Type("dog"));                                              // no graphic asked for
    testing::internal::CaptureStderr();
    LoadEnemyDefinitions();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "data/enemy/a.lua:3: setting.graph names no graphic: \"enemy44\" is in no "
              "data/graph/define/auto/*.tx; the enemy is not drawn\n"
              "data/enemy/c.lua: setting.graph names no graphic: \"enemy45\" is in no "
              "data/graph/define/auto/*.tx; the enemy is not drawn\n");
    EXPECT_TRUE(Messages().empty());
    // The missing name is still kept as the key, so the type is registered but draws nothing.
    EXPECT_EQ(Find("ant").graphicKey, NameId("enemy44"));
    EXPECT_EQ(Find("ant").hp, 3);
    EXPECT_EQ(GetEnemyDefinitionList().size(), 4u);
}

// a.LUA is loaded too, so the extension is matched regardless of case.
TEST_F(EnemyDefinitionsTest, TypesAreNumberedInSortedFileOrderWithTheirSettings) {
    Enemy("b.lua", Type("bee", "graph = 'enemy2', hp = 12.9, r = 8, item = {1, 2, 0, 1}"));
    Enemy("a.LUA", Type("ant", "graph = 'enemy1', hp = -3.5, r = 4.9"));
    Enemy("C.lua", Type("cat", "graph = 7, item = {3}"));  // no hp, a graphic that is no text
    LoadEnemyDefinitions();
    EXPECT_TRUE(Messages().empty());

    // Byte order: "C.lua" < "a.LUA" < "b.lua".
    const EnemyDefinition& cat = Find("cat");
    // Ids start at 1. A graph that is not a string leaves the empty key, and a short item list is
    // padded with zeros.
    EXPECT_EQ(cat.id, 1);
    EXPECT_EQ(cat.hp, 0) << "a query answering nil gives 0";
    EXPECT_EQ(cat.r, 0);
    EXPECT_EQ(cat.graphicKey, NameId());
    EXPECT_EQ(cat.items, (std::array<int32_t, 4>{3, 0, 0, 0}));

    const EnemyDefinition& ant = Find("ant");
    EXPECT_EQ(ant.id, 2);
    EXPECT_EQ(ant.name, "ant");
    EXPECT_EQ(ant.nameKey, NameId("ant"));
    EXPECT_EQ(ant.graphicKey, NameId("enemy1"));
    // Numbers are truncated toward zero: -3.5 gives -3, 4.9 gives 4 and 12.9 gives 12.
    EXPECT_EQ(ant.hp, -3);
    EXPECT_EQ(ant.r, 4);

    const EnemyDefinition& bee = Find("bee");
    EXPECT_EQ(bee.id, 3);
    EXPECT_EQ(bee.hp, 12);
    EXPECT_EQ(bee.items, (std::array<int32_t, 4>{1, 2, 0, 1}));
    EXPECT_TRUE(EnemyTypeExists(NameId("bee")));
    EXPECT_EQ(GetEnemyDefinitionList().size(), 3u);
}

// The functions are defined after `setting`, so they replace the global queries for this type. The
// r of 1e300 is held at INT32_MAX. The item NaN becomes 0, -1e300 becomes INT32_MIN, and the
// missing fourth result becomes 0. Cat's hp of 0 in the earlier test came from a nil answer, not
// from a failure.
TEST_F(EnemyDefinitionsTest, FailedQueriesKeepTheDefaultsAndOddNumbersStayInRange) {
    // The file replaces the queries for every type after it.
    Enemy("a.lua", Type("odd") + R"(
        function __enemy_get_graph(id) error('no graph') end
        function __enemy_get_hp(id) error('no hp') end
        function __enemy_get_r(id) return 1e300 end
        function __enemy_get_item(id) return 0/0, -1e300, 2 end)");
    LoadEnemyDefinitions();
    const EnemyDefinition& odd = Find("odd");
    EXPECT_EQ(odd.graphicKey, NameId());
    EXPECT_EQ(odd.hp, 1) << "only a failed call keeps the default 1";
    EXPECT_EQ(odd.r, INT32_MAX);
    EXPECT_EQ(odd.items, (std::array<int32_t, 4>{0, INT32_MIN, 2, 0})) << "missing results are 0";
    EXPECT_TRUE(Messages().empty()) << "failed queries are not reported";
}

TEST_F(EnemyDefinitionsTest, AFileFailingAtRegistrationUsesUpItsId) {
    Enemy("1.lua", Type("first"));
    // The override puts the original __registEnemy back before raising, so 3.lua registers
    // normally. Its id of 3 shows that id 2 was consumed by the refused file.
    Enemy("2.lua", Type("second") + R"(
        local regist = __registEnemy
        function __registEnemy(id) __registEnemy = regist error('refused ' .. id) end)");
    Enemy("3.lua", Type("third"));
    LoadEnemyDefinitions();
    EXPECT_EQ(Find("first").id, 1);
    EXPECT_FALSE(EnemyTypeExists(NameId("second")));
    EXPECT_EQ(Find("third").id, 3);
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    const std::string head = "enemy 'data/enemy/2.lua' could not be loaded.\ncalling function<__registEnemy> : ";
    EXPECT_EQ(messages[0].substr(0, head.size()), head);
    EXPECT_NE(messages[0].find("refused 2"), std::string::npos) << messages[0];
}

TEST_F(EnemyDefinitionsTest, TheLaterOfTwoFilesWithOneNameWins) {
    Enemy("a.lua", Type("twin", "hp = 10"));
    Enemy("b.lua", Type("twin", "hp = 20"));
    LoadEnemyDefinitions();
    // The later file gets id 2, and lookup by name goes to it.
    EXPECT_EQ(Find("twin").id, 2);
    EXPECT_EQ(Find("twin").hp, 20);
    EXPECT_EQ(GetEnemyDefinitionList().size(), 2u) << "the earlier record stays, unreachable by name";
}

// All six files fail before registration, so "good" still gets id 1. Messages come in file order.
// A name that is missing, a number or a table all give the same text.
TEST_F(EnemyDefinitionsTest, FilesThatDoNotLoadAreReportedAndTakeNoId) {
    Enemy("1.lua", "setting = {name = ");              // syntax error
    Enemy("2.lua", "");                                // empty
    Enemy("3.lua", "setting = {}");                    // no name
    Enemy("4.lua", "setting = {name = 12}");           // a name that is not a text
    Enemy("5.lua", "setting = {name = {}}");
    Enemy("6.lua", "error('at load')");
    Enemy("7.lua", Type("good"));
    LoadEnemyDefinitions();
    EXPECT_EQ(Find("good").id, 1);
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 6u);
    const std::string failed = "could not be loaded.\n";
    const std::string syntax = "enemy 'data/enemy/1.lua' " + failed + "SCRIPT SYNTAX ERROR: ";
    EXPECT_EQ(messages[0].substr(0, syntax.size()), syntax);
    EXPECT_EQ(messages[1], "enemy 'data/enemy/2.lua' " + failed + "SCRIPT FILE ERROR: data/enemy/2.lua is empty");
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(messages[i], "enemy 'data/enemy/" + std::to_string(i + 1) + ".lua' " + failed +
                                   "setting.name is missing.");
    }
    const std::string runtime = "enemy 'data/enemy/6.lua' " + failed + "SCRIPT RUNTIME ERROR: ";
    EXPECT_EQ(messages[5].substr(0, runtime.size()), runtime);
    EXPECT_NE(messages[5].find("at load"), std::string::npos);
}

TEST_F(EnemyDefinitionsTest, AMissingFileIsReported) {
    // Loads a single path directly rather than scanning the folder.
    LoadEnemyDefinition("data/enemy/gone.lua");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"enemy 'data/enemy/gone.lua' was not found."}));
}

TEST_F(EnemyDefinitionsTest, ClosingTheWindowStopsAfterTheCurrentFileQuietly) {
    Enemy("a.lua", Type("one"));
    Enemy("b.lua", "setting = {}");  // would be reported
    Enemy("c.lua", Type("three"));
    // The kit closes the window one pump from now. The load finishes one.lua and then stops, so
    // b.lua is never read and its error box never appears.
    kit().closeAfterPumps = kit().pumps + 1;
    LoadEnemyDefinitions();
    EXPECT_TRUE(EnemyTypeExists(NameId("one")));
    EXPECT_EQ(GetEnemyDefinitionList().size(), 1u);
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
