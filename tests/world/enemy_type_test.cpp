/*
 * Checks that a script-defined enemy type reaches an Object_Enemy. SetUp loads the start-up
 * scripts, writes a fairy type script into a temporary directory and loads the definitions from
 * it. The test applies that definition to an enemy and checks the stats, keys and drops it copies.
 * It then drives Initialize, Update and Kill, whose script functions each append their name to the
 * global seen, which Seen() reads back.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/script_host.h"
#include "script/enemy_definitions.h"
#include "script/script_modules.h"
#include "support/headless_fixture.h"
#include "support/test_dirs.h"
#include "world/object_enemy.h"
#include "world/object_registry.h"

namespace {

// Our start-up scripts and one enemy type of our own, loaded as at start-up.
class EnemyTypeTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Registry and definitions are emptied first so that ids and types left by earlier tests
        // cannot match this one's lookups.
        ObjectRegistry::ResetForTests();
        ClearEnemyDefinitions();
        OpenScriptState();
        L = GetScriptState();
        for (const char* file : {"/data/script/common.lua", "/data/script/system.lua"})
            ASSERT_TRUE(RunScriptFile(std::string(ORVENNA_SOURCE_DIR) + file, L)) << GetLastScriptError();
        // The script must be written before LoadEnemyDefinitions runs, since that call builds the
        // definition table this test later looks up.
        dir.Write("data/enemy/fairy.lua", R"(
setting = { name = "fairy", graph = "enemy_fairy", hp = 30, r = 12, item = { 1, 2, 3, 300 } }
function initialize() seen = (seen or "") .. "initialize;" end
function main() seen = (seen or "") .. "main;" end
function finalize() seen = (seen or "") .. "finalize;" end
)");
        LoadEnemyDefinitions();
    }
    void TearDown() override {
        CloseScriptState();
        ClearEnemyDefinitions();
        HeadlessTest::TearDown();
    }
    std::string Seen() {
        lua_getglobal(L, "seen");
        // seen stays nil until a script function has run, so that case reads as "".
        std::string text = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return text;
    }

    ScopedTempDir dir;
    lua_State* L = nullptr;
};

}  // namespace

TEST_F(EnemyTypeTest, AnEnemyTakesItsTypeAndRunsItsFunctions) {
    const EnemyDefinition* fairy = FindEnemyDefinition(NameId("fairy"));
    ASSERT_NE(fairy, nullptr);
    Object_Enemy e;
    // The same order a spawn uses: alive, a fresh id, then the per-object reset, with the
    // definition applied last.
    e.SetDead(false);
    e.RenewId();
    e.Reset();
    e.ApplyDefinition(NameId("fairy"));
    EXPECT_FALSE(e.IsDead());
    EXPECT_EQ(e.GetHP(), 30);
    EXPECT_EQ(e.GetHitRadius(), 12);
    EXPECT_EQ(e.GetDefinitionId(), fairy->id);
    EXPECT_EQ(e.GetNameKey(), NameId("fairy"));
    EXPECT_EQ(e.GetGraphicKey(), NameId("enemy_fairy"));
    EXPECT_EQ(e.GetDefinitionName(), "fairy");
    // The fourth drop is 300 in the script, but a uint8_t keeps only its low byte, so 300 − 256
    // gives 44.
    EXPECT_EQ(e.GetItemDrops(), (std::array<uint8_t, 4>{1, 2, 3, 44}));

    e.Initialize();
    e.Update();
    e.Kill(false);
    // Each function appends once, so this string shows both that each ran exactly once and the
    // order they ran in.
    EXPECT_EQ(Seen(), "initialize;main;finalize;");
    EXPECT_TRUE(e.IsDead());
}
