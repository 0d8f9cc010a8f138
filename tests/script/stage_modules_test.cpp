// The common and stage modules as a stage state sees them, acting on a fake
// stage scene, and the bridge to the enemies' storage in the global state.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
}

#include "core/play_status.h"
#include "core/script_host.h"
#include "core/sound.h"
#include "core/trig.h"
#include "script/common_module.h"
#include "script/fake_stage_scene.h"
#include "script/script_modules.h"
#include "script/stage_event_interpreter.h"
#include "script/stage_module.h"
#include "support/headless_fixture.h"
#include "support/test_dirs.h"

namespace {

// Fixture in which both the common and the stage bindings act on one fake scene. It loads stage 1
// into the interpreter to get its Lua state. Teardown clears both targets, so no binding is left
// pointing at the scene once the fixture is gone.
class StageModules : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        SetCommonScriptScene(&scene);
        SetStageScriptTargets(&scene);
        // LoadStage runs after both targets are set, and L is only valid after it.
        interpreter.LoadStage(1);  // a bare stage state: no scripts in the folder
        L = interpreter.ScriptState();
    }
    void TearDown() override {
        // Both targets are cleared before the base teardown, since the scene they point at is a
        // fixture member that dies with the fixture.
        SetCommonScriptScene(nullptr);
        SetStageScriptTargets(nullptr);
        HeadlessTest::TearDown();
    }
    // The error text of running code, without where it was raised; "" when it ran.
    std::string Error(const std::string& code) {
        // The stack top is restored after every run, so neither an error message nor a chunk's
        // leftovers pile up across calls in one test.
        const int top = lua_gettop(L);
        std::string text;
        if (luaL_dostring(L, code.c_str()) != 0) {
            text = lua_tostring(L, -1);
            // Two cuts remove the chunk name and then the line number, for example '[string
            // "Goto(-1)"]:1: Goto: the frame…' becomes "1: Goto: the frame…" and then "Goto: the
            // frame…".
            text.erase(0, text.find("]:") + 2);
            text.erase(0, text.find(": ") + 2);
        }
        lua_settop(L, top);
        return text;
    }
    // tostring of an expression (several results are joined by blanks).
    std::string Text(const std::string& expression) {
        // pack counts results with select('#'), so nils and trailing nils still show as "nil".
        // Each result goes through tostring and they are joined by blanks into the global result.
        // If the chunk raises, the failure is reported with the expression.
        EXPECT_EQ(Error("local function pack(...) return {n = select('#', ...), ...} end "
                        "local t = pack(" + expression + ") for i = 1, t.n do t[i] = tostring(t[i]) end "
                        "result = table.concat(t, ' ', 1, t.n)"),
                  "")
            << expression;
        lua_getglobal(L, "result");
        std::string text = lua_tostring(L, -1);
        lua_pop(L, 1);
        return text;
    }

    // Files written through it are what InitSound reads in the sound test below.
    ScopedTempDir dir;
    FakeStageScene scene;
    // Declared after scene so that scene is constructed first; members are initialised in
    // declaration order.
    StageEventInterpreter interpreter{scene};
    lua_State* L = nullptr;
};

TEST_F(StageModules, PlayEffectDefaultsAndFullForm) {
    ASSERT_EQ(Error("PlayEffect(10, 20, 'effect_spark')"), "");
    ASSERT_EQ(Error("PlayEffect(1.5, 2, 'effect_explode', 3, 512, 2.5, Blend.Add, 128, 300, 64, -5)"), "");
    // The effect name reaches the scene as its NameId value, so the expected text is built the
    // same way.
    const std::string spark = std::to_string(NameId("effect_spark").value());
    const std::string explode = std::to_string(NameId("effect_explode").value());
    char rightAngle[32];
    // The angle of 512 raw units is expected in radians, printed with ten significant digits as
    // the fake scene writes it.
    std::snprintf(rightAngle, sizeof rightAngle, "%.10g", RawToRad(512));
    // x, y, z, angle (radians), zoom, blend, blend value, r, g, b: no blending by
    // default, unlike the engine's own effects; colours are held to 0..255.
    EXPECT_EQ(scene.Requests(),
              (std::vector<std::string>{"effect " + spark + " 10,20,0,0,1,0,255,255,255,255",
                                        "effect " + explode + " 1.5,2,3," + rightAngle + ",2.5,2,128,255,64,0"}));
    // A NaN x is refused before any request is made, so the log still holds only the two effects.
    EXPECT_EQ(Error("PlayEffect(0 / 0, 0, 'effect_spark')"),
              "PlayEffect: the position, angle and zoom must be finite numbers");
    EXPECT_EQ(scene.log.size(), 2u);
}

TEST_F(StageModules, PlayerPositionStageNumberAndSound) {
    scene.player = {123.5, 321};
    EXPECT_EQ(Text("GetPlayerX(), GetPlayerY(), GetPlayerPos(1, 2)"), "123.5 321 123.5 321");
    GetPlayStatus().stage = 3;
    EXPECT_EQ(Text("GetStageNumber()"), "3");
    // The play status is global and outlives the test, so the stage number is put back.
    GetPlayStatus().stage = 1;

    dir.Write("data/se/se.tsv", "ITEM\titem.wav\t50\n");
    dir.Write("data/se/item.wav", "RIFF");
    dir.Write("bgm/bgm.tsv", "/ none\n");
    InitSound();
    const int before = kit().Count("PlaySound");
    // Two plays of one name and a play of an empty name are all queued. Nothing plays before the
    // next UpdateSound, and then it plays once.
    ASSERT_EQ(Error("PlaySE('ITEM') PlaySE('ITEM') PlaySE('')"), "");
    EXPECT_EQ(kit().Count("PlaySound"), before);  // at the next frame start, once
    UpdateSound();
    EXPECT_EQ(kit().Count("PlaySound"), before + 1);
}

TEST_F(StageModules, RandomNumbersFollowTheSeed) {
    kit::SeedRandom(7);
    // Reseeding with 7 must give the same five draws, so GetRand draws from the kit generator.
    const std::string first = Text("GetRand(3), GetRand(3), GetRand(3), GetRand(3), GetRand(1000000)");
    kit::SeedRandom(7);
    EXPECT_EQ(Text("GetRand(3), GetRand(3), GetRand(3), GetRand(3), GetRand(1000000)"), first);
    // GetRand(3) spans 0 to 3 inclusive over 200 draws.
    for (int i = 0; i < 200; ++i) {
        const int r = std::stoi(Text("GetRand(3)"));
        EXPECT_TRUE(r >= 0 && r <= 3) << r;
    }
    // A zero or negative bound gives 0 and does not raise.
    EXPECT_EQ(Text("GetRand(0), GetRand(-5)"), "0 0");
}

TEST_F(StageModules, SpawnsAndDeletion) {
    // Successful spawns return 100, 101 and 102 in order. An unknown name returns 0 and uses no
    // number, yet it still reaches the scene as "?" followed by its NameId value.
    EXPECT_EQ(Text("CreateEnemy(10, 20, 'drone')"), "100");
    EXPECT_EQ(Text("CreateEnemy(10, 20, 'nobody')"), "0");
    EXPECT_EQ(Text("CreateEnemyWithParams(1, 2, 'spinner', -1, 0.5)"), "101");
    // The extra arguments of CreateEnemyWithParams are also left in the stage state's global ary,
    // here two entries.
    EXPECT_EQ(Text("ary[1], ary[2], #ary"), "-1 0.5 2");  // the stage state's own global
    EXPECT_EQ(Text("CreateBoss(192, -40, 'boss_warden')"), "102");
    EXPECT_EQ(Text("CreateBoss(0, 0, 'nobody')"), "0");
    // Missing flags and nil read as false: (true, nil, true) gives 1,0,1,0.
    ASSERT_EQ(Error("DeleteAllEnemy() DeleteAllEnemy(true, nil, true)"), "");
    const std::string nobody = std::to_string(NameId("nobody").value());
    EXPECT_EQ(scene.Requests(),
              (std::vector<std::string>{"enemy drone 10,20", "enemy ?" + nobody + " 10,20",
                                        "enemy spinner 1,2 -1 0.5", "boss boss_warden 192,-40",
                                        "boss ?" + nobody + " 0,0", "delete all 0,0,0,0", "delete all 1,0,1,0"}));
    // Non-finite positions raise before reaching the scene, so the log stays at seven entries.
    EXPECT_EQ(Error("CreateEnemy(1 / 0, 0, 'drone')"), "CreateEnemy: the position must be finite numbers");
    EXPECT_EQ(Error("CreateBoss(0, 0 / 0, 'boss_warden')"), "CreateBoss: the position must be finite numbers");
    EXPECT_EQ(Error("CreateEnemyWithParams(-1 / 0, 0, 'drone', 1)"),
              "CreateEnemyWithParams: the position must be finite numbers");
    EXPECT_EQ(scene.log.size(), 7u);
}

TEST_F(StageModules, StageFlowAndItsRanges) {
    // Goto moves scene.frame to its target and sets eventJump; the last Goto of the chunk decides
    // the frame.
    scene.frame = 7;
    ASSERT_EQ(Error("Goto(300) SetNextStage(-1) SetNextStage(2) SetClearFlag() Goto(2147483646)"), "");
    EXPECT_TRUE(scene.eventJump);
    EXPECT_EQ(scene.frame, 2147483646);
    EXPECT_EQ(scene.Requests(),
              (std::vector<std::string>{"goto 300", "next -1", "next 2", "clear", "goto 2147483646"}));
    // 2147483646 is the highest frame accepted, one below INT32_MAX.
    EXPECT_EQ(Error("Goto(2147483647)"), "Goto: the frame 2147483647 is outside 0..2147483646");
    EXPECT_EQ(Error("Goto(-1)"), "Goto: the frame -1 is outside 0..2147483646");
    // SetNextStage accepts -1 or any stage from 1 up; 0 and -2 are refused.
    EXPECT_EQ(Error("SetNextStage(0)"), "SetNextStage: the stage 0 is neither -1 nor 1 or more");
    EXPECT_EQ(Error("SetNextStage(-2)"), "SetNextStage: the stage -2 is neither -1 nor 1 or more");
    EXPECT_EQ(Error("AddGotoCommandToTalk(-3)"), "AddGotoCommandToTalk: the frame -3 is outside 0..2147483646");
    // None of the refused calls reached the log.
    EXPECT_EQ(scene.log.size(), 5u);
}

TEST_F(StageModules, ConversationsAndPictures) {
    // TALK runs its function between "reset talk" and "start talk". CMD joins its arguments with
    // "|", and LOAD(nil) loads an empty name.
    ASSERT_EQ(Error("StartTalkEvent('intro') LOAD('later') LOAD(nil) "
                    "TALK(function() CMD('NAME', 'Vireth') CMD('LINE1', 'Hold, on.', 2) CMD('WAIT', 30) "
                    "AddGotoCommandToTalk(120) end) "
                    "ShowPicture('warning.png', 192, 100, 30, 60, 30)"),
              "");
    EXPECT_EQ(scene.Requests(),
              (std::vector<std::string>{"talk event intro", "load talk later", "load talk ", "reset talk",
                                        "talk NAME|Vireth", "talk LINE1|Hold, on.|2", "talk WAIT|30",
                                        "talk goto 120", "start talk", "picture warning.png 192,100,30,60,30"}));
}

TEST_F(StageModules, WithoutAStageTheSceneCallsFail) {
    // The targets are cleared by hand here to see each binding refuse without a scene.
    SetCommonScriptScene(nullptr);
    SetStageScriptTargets(nullptr);
    for (const char* call : {"GetPlayerX", "GetPlayerY", "GetPlayerPos", "SetClearFlag"})
        EXPECT_EQ(Error(std::string(call) + "()"), std::string(call) + ": no stage is running");
    // The talk builder's bindings are named as the wrapper scripts call.
    EXPECT_EQ(Error("_ResetTalk()"), "TALK: no stage is running");
    EXPECT_EQ(Error("_StartTalk()"), "TALK: no stage is running");
    EXPECT_EQ(Error("ShowPicture('a', 0, 0, 0, 0, 0)"), "ShowPicture: no stage is running");
    EXPECT_EQ(Error("SetNextStage(2)"), "SetNextStage: no stage is running");
    EXPECT_EQ(Error("StartTalkEvent('a')"), "StartTalkEvent: no stage is running");
    EXPECT_EQ(Error("CreateBoss(0, 0, 'a')"), "CreateBoss: no stage is running");
    EXPECT_EQ(Error("AddGotoCommandToTalk(1)"), "AddGotoCommandToTalk: no stage is running");
    // The random, angle and stage-number calls read no scene, so they still run.
    EXPECT_EQ(Error("GetRand(0) Raw2Deg(1) GetStageNumber()"), "");  // these need no stage
    EXPECT_TRUE(scene.log.empty());
}

// GetEnemyStorageElem against the real object protocol of the global state.
class EnemyStorageBridge : public StageModules {
protected:
    // Opens the global state, runs the object protocol from the source tree, and builds storage 5
    // with one value of each kind, including a number key 8 and a false key. An ASSERT failure
    // here ends SetUp early.
    void SetUp() override {
        StageModules::SetUp();
        OpenScriptState();
        G = GetScriptState();
        const std::string protocol =
            std::string(ORVENNA_SOURCE_DIR) + "/data/script/common.lua";
        ASSERT_TRUE(RunScriptFile(protocol, G)) << GetLastScriptError();
        ASSERT_EQ(luaL_dostring(G, "__init_storage(5) __pop_storage(5) "
                                   "Storage.even = 12.5 Storage.odd = 13.5 Storage.negative = -2.5 "
                                   "Storage.tbl = {} Storage.text = 'a\\0b' Storage.yes = true "
                                   "Storage[8] = 'eight' Storage[false] = 'no key'"),
                  0);
    }
    void TearDown() override {
        // The global state is closed before the stage state that the base fixture owns.
        CloseScriptState();
        StageModules::TearDown();
    }
    lua_State* G = nullptr;
};

TEST_F(EnemyStorageBridge, ValuesCrossByValue) {
    const int top = lua_gettop(G);
    struct Case {
        const char* call;
        const char* result;
    };
    const Case cases[] = {
        {"GetEnemyStorageElem(5, 'even')", "12"},      // halves go to the even neighbour
        {"GetEnemyStorageElem(5, 'odd')", "14"},
        {"GetEnemyStorageElem(5, 'negative')", "-2"},
        {"GetEnemyStorageElem(5, 'tbl')", "true"},     // anything else: its truth value
        {"GetEnemyStorageElem(5, 'yes')", "true"},
        {"#GetEnemyStorageElem(5, 'text')", "3"},      // texts whole, zero bytes too
        {"GetEnemyStorageElem(5, 'missing')", "nil"},
        {"GetEnemyStorageElem(6, 'even')", "nil"},     // no storage for that id
        {"GetEnemyStorageElem(4.5, 'even')", "nil"},   // the id is rounded to 4
        {"GetEnemyStorageElem(5.4, 'even')", "12"},    // ... and to 5
        {"GetEnemyStorageElem(5, 7.5)", "eight"},      // the key is rounded too
        {"GetEnemyStorageElem(5)", "no key"},          // a missing argument arrives as false
        {"GetEnemyStorageElem(5, {})", "nil"},         // a table arrives as true
    };
    for (const Case& c : cases) EXPECT_EQ(Text(c.call), c.result) << c.call;
    // The bridge leaves the global state's stack as it found it, after all thirteen calls.
    EXPECT_EQ(lua_gettop(G), top);

    // When the storage goes (the enemy died), the stage side sees nil.
    ASSERT_EQ(luaL_dostring(G, "__finalize_storage(5)"), 0);
    EXPECT_EQ(Text("GetEnemyStorageElem(5, 'even')"), "nil");
}

TEST_F(EnemyStorageBridge, AFailingOrMissingFunctionGivesNil) {
    const int top = lua_gettop(G);
    ASSERT_EQ(luaL_dostring(G, "getStorageElem = function() error('storage broke') end"), 0);
    testing::internal::CaptureStderr();
    // The error in the global state is printed to stderr and turned into nil. The trailing 1 shows
    // that the stage chunk goes on after the call.
    EXPECT_EQ(Text("GetEnemyStorageElem(5, 'even'), 1"), "nil 1");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("storage broke"), std::string::npos);
    ASSERT_EQ(luaL_dostring(G, "getStorageElem = nil"), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Text("GetEnemyStorageElem(5, 'even')"), "nil");
    testing::internal::GetCapturedStderr();
    // A strict globals table raises on the missing name: reported, and nil again.
    ASSERT_EQ(luaL_dostring(G, "setmetatable(_G, {__index = function(_, name) error('undeclared ' .. name) end})"), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Text("GetEnemyStorageElem(5, 'even')"), "nil");
    const std::string strict = testing::internal::GetCapturedStderr();
    EXPECT_NE(strict.find("undeclared getStorageElem"), std::string::npos) << strict;
    // The stack is balanced on every failing path as well.
    EXPECT_EQ(lua_gettop(G), top);
    CloseScriptState();
    // With the global state closed, the bridge still answers nil.
    EXPECT_EQ(Text("GetEnemyStorageElem(5, 'even')"), "nil");
}

}  // namespace
