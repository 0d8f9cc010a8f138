#include "script/stage_event_interpreter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
}

#include "core/data_error.h"
#include "core/sound.h"
#include "script/stage_module.h"
#include "script/fake_stage_scene.h"
#include "world/enemy_definition_table.h"
#include "support/headless_fixture.h"
#include "support/source_tree.h"
#include "support/test_dirs.h"
#include "support/time_bound.h"

using ::testing::HasSubstr;

namespace {

// Each test takes well under a second; a slip in the timeline's loops (a
// jump that restarts the list at its own command, an index that stops moving)
// would hang it instead, and the bound ends it naming the test.
constexpr std::chrono::seconds kTestBound{30};

class StageTimeline : public HeadlessTest {
protected:
    const TimeBound bound_{kTestBound, "the timeline"};

    void SetUp() override {
        HeadlessTest::SetUp();
        SetStageScriptTargets(&scene);
    }
    void TearDown() override {
        SetStageScriptTargets(nullptr);
        HeadlessTest::TearDown();
    }
    // Loads stage 1 with this timeline (and stage script, when given).
    void Load(const std::string& csv, const std::string& lua = "") {
        dir.Write("data/stage/stage1.csv", csv);
        if (!lua.empty()) dir.Write("data/stage/stage1.lua", lua);
        interpreter.LoadStage(1);
    }
    // One play frame: the timeline's step, then the stage's update.
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) {
            interpreter.Step();
            scene.Update();
        }
    }
    // The table of enemy types holds the drone alone (cleared again by the test).
    static void OnlyDronesLoaded() {
        ClearEnemyDefinitions();
        EnemyDefinition drone;
        drone.id = 1;
        drone.nameKey = NameId("drone");
        drone.name = "drone";
        AddEnemyDefinition(drone);
    }
    std::string Global(const char* name) {
        lua_State* L = interpreter.ScriptState();
        lua_getglobal(L, name);
        std::string text = lua_isstring(L, -1) ? lua_tostring(L, -1) : luaL_typename(L, -1);
        lua_pop(L, 1);
        return text;
    }

    ScopedTempDir dir;
    FakeStageScene scene;
    StageEventInterpreter interpreter{scene};
};

TEST_F(StageTimeline, EmptyMissingOrCommentOnlyTimelinesDoNothing) {
    interpreter.LoadStage(1);  // no file at all
    ASSERT_NE(interpreter.ScriptState(), nullptr);
    RunFrames(5);
    Load("");
    RunFrames(5);
    Load("/ frame,keyword\n/0,CLEAR\n\n");
    EXPECT_TRUE(interpreter.Commands().empty());
    RunFrames(5);
    EXPECT_TRUE(scene.log.empty());
}

TEST_F(StageTimeline, CommandsOfAFrameRunInFileOrderAndPassedFramesAreSkipped) {
    Load("5,TALK,b\n"
         "2,TALK,a\n"
         "5,CLEAR\n"
         "3,SETNEXT,4\n"
         "5,SETNEXT,-1\r\n"
         "0,BGM,Nothing\n"
         "9,TALK,late\n");
    scene.frame = 1;  // frame 0 has passed: its command never runs
    RunFrames(10);
    EXPECT_EQ(scene.log, (std::vector<std::string>{"2: talk event a", "3: next 4", "5: talk event b", "5: clear",
                                                   "5: next -1", "9: talk event late"}));
}

// A short list may come out of any sort in file order (a sort of a handful of
// elements is an insertion sort), so this one is long: 24 commands of one frame
// among 24 lines of later frames, all out of frame order.
TEST_F(StageTimeline, ALongTimelineKeepsTheFileOrderOfEachFrame) {
    constexpr int kOfOneFrame = 24;
    std::string csv;
    std::vector<std::string> expected;
    for (int i = 0; i < kOfOneFrame; ++i) {
        csv += std::to_string(44 - i) + ",TALK,late" + std::to_string(i) + "\n";
        csv += "20,TALK,t" + std::to_string(i) + "\n";
        expected.push_back("20: talk event t" + std::to_string(i));
    }
    for (int i = kOfOneFrame - 1; i >= 0; --i)
        expected.push_back(std::to_string(44 - i) + ": talk event late" + std::to_string(i));
    Load(csv);
    RunFrames(45);
    EXPECT_EQ(scene.log, expected);
}

// Editors that save UTF-8 with a byte-order mark put it before the first frame.
TEST_F(StageTimeline, AByteOrderMarkBeforeTheFirstLineIsPassedOver) {
    Load("\xEF\xBB\xBF" "0,TALK,a\n2,CLEAR\n");
    RunFrames(3);
    EXPECT_EQ(scene.log, (std::vector<std::string>{"0: talk event a", "2: clear"}));
}

TEST_F(StageTimeline, CellsAreReadAsTheLineReaderGivesThem) {
    testing::internal::CaptureStderr();
    Load("1 0,ENEMY,dr one,1 92,-20\n"      // blanks vanish everywhere
         ",CLEAR\n"                         // an empty first cell: nothing read
         "11,ENEMY,drone,,1,2\n"            // stops at the empty cell: one argument, dropped
         "12,enemy,drone,0,0\n"             // keywords match exactly
         "13,FLY,drone,0,0\n"               // unknown keyword
         "14\n"                             // a frame without a keyword
         "15,GOTO,15,extra\n"               // extra cells ignored
         "16,ENEMY,drone,+0.1,7.5e1px,2\n"  // a sign and a number's prefix
         "17,CALL\n"                        // too few arguments
         "18,BOSS,turret,1,2\n");
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                HasSubstr("data/stage/stage1.csv:8: the number cell \"7.5e1px\" is read as 7.5e1; what follows "
                          "the number is ignored\n"));
    EXPECT_EQ(interpreter.Commands().size(), 4u);
    RunFrames(20);
    EXPECT_EQ(scene.log, (std::vector<std::string>{"10: enemy drone 192,-20", "15: goto 15",
                                                   "16: enemy drone 0.1000000015,75 2", "18: boss turret 1,2"}));
}

// The number at the start of a cell counts, as the C library reads it; what
// follows it, unless blanks, is said with the file and line.
TEST_F(StageTimeline, TextAfterANumberIsSaidWithItsLine) {
    OnlyDronesLoaded();
    testing::internal::CaptureStderr();
    Load("24O,ENEMY,drone,1g2,0\n"
         "1e3,SETNEXT,2\t\n"
         "0x10,CLEAR\n"
         "40,ENEMY,drone,0,0,2.5e1x,-5,+3\n"
         "50,GOTO,31OO\n");
    const std::string said = testing::internal::GetCapturedStderr();
    ClearEnemyDefinitions();
    const std::string tail = "; what follows the number is ignored\n";
    EXPECT_EQ(said, "data/stage/stage1.csv:1: the number cell \"24O\" is read as 24" + tail +
                        "data/stage/stage1.csv:1: the number cell \"1g2\" is read as 1" + tail +
                        "data/stage/stage1.csv:2: the number cell \"1e3\" is read as 1" + tail +
                        "data/stage/stage1.csv:3: the number cell \"0x10\" is read as 0" + tail +
                        "data/stage/stage1.csv:4: the number cell \"2.5e1x\" is read as 2.5e1" + tail +
                        "data/stage/stage1.csv:5: the number cell \"31OO\" is read as 31" + tail);
    RunFrames(52);
    EXPECT_EQ(scene.log, (std::vector<std::string>{"0: clear", "1: next 2", "24: enemy drone 1,0",
                                                   "40: enemy drone 0,0 25 -5 3", "50: goto 31"}));
}

TEST_F(StageTimeline, MalformedCellsAreDataErrorsNamingFileAndLine) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"CLEAR", "the frame \"CLEAR\" is not a whole number"},
        {"frame,keyword", "the frame \"frame\" is not a whole number"},  // a header row
        {"frame", "the frame \"frame\" is not a whole number"},          // even with no keyword
        {"2147483648,CLEAR", "the frame \"2147483648\" is out of range"},
        {"-2147483649,CLEAR", "the frame \"-2147483649\" is out of range"},
        {"1,GOTO,x", "the jump target \"x\" is not a whole number"},
        {"1,GOTO,-1", "the jump target \"-1\" is outside 0..2147483646"},
        {"1,GOTO,-2", "the jump target \"-2\" is outside 0..2147483646"},
        {"1,GOTO,2147483647", "the jump target \"2147483647\" is outside 0..2147483646"},
        {"1,SETNEXT,0", "the next stage \"0\" is neither -1 nor 1 or more"},
        {"1,SETNEXT,two", "the next stage \"two\" is not a whole number"},
        {"1,ENEMY,drone,x,0", "the x \"x\" is not a number"},
        {"1,ENEMY,drone,0,1e39", "the y \"1e39\" is out of range"},
        {"1,BOSS,drone,0,0,inf", "the parameter \"inf\" is not a finite number"},
        {"1,ENEMY,drone,0,0,1,nan", "the parameter \"nan\" is not a finite number"},
        {"1,ENEMY,drone,0,0,1e999", "the parameter \"1e999\" is out of range"},
    };
    for (const Case& c : cases) {
        dir.Write("data/stage/stage1.csv", "/ a comment\n0,CLEAR\n" + std::string(c.line) + "\n5,CLEAR\n");
        try {
            interpreter.LoadStage(1);
            ADD_FAILURE() << c.line << " loaded";
        } catch (const DataError& error) {
            EXPECT_EQ(error.file(), "data/stage/stage1.csv") << c.line;
            EXPECT_EQ(error.line(), 3) << c.line;
            EXPECT_EQ(error.message(), c.message) << c.line;
        }
    }
}

TEST_F(StageTimeline, GotoRunsTheFrameAfterItsTarget) {
    Load("10,GOTO,50\n"
         "10,TALK,skipped\n"  // after the jump in the same frame
         "50,TALK,target\n"   // the target frame itself is not run
         "51,TALK,next\n");
    RunFrames(60);
    EXPECT_EQ(scene.log, (std::vector<std::string>{"10: goto 50", "51: talk event next"}));
}

// Frames compare unsigned: a negative frame is 2^32 above it, after every
// other line, and only a counter run past 2147483647 reaches it.
TEST_F(StageTimeline, NegativeFramesSortLastAndComeAfterTheLargestOne) {
    Load("-1,TALK,last\n"
         "-2147483648,TALK,parked\n"
         "0,TALK,first\n"
         "2,GOTO,2147483646\n"  // the largest target
         "2147483647,TALK,top\n");
    std::vector<uint32_t> frames;
    for (const auto& command : interpreter.Commands()) frames.push_back(command->frame());
    EXPECT_EQ(frames, (std::vector<uint32_t>{0, 2, 2147483647u, 2147483648u, 4294967295u}));
    RunFrames(5);
    EXPECT_EQ(scene.log, (std::vector<std::string>{"0: talk event first", "2: goto 2147483646",
                                                   "2147483647: talk event top", "-2147483648: talk event parked"}));
}

TEST_F(StageTimeline, GotoToItsOwnFrameGoesOnAndGotoBackHolds) {
    Load("100,GOTO,100\n100,TALK,lost\n101,TALK,on\n");
    scene.frame = 100;
    RunFrames(3);
    EXPECT_EQ(scene.log, (std::vector<std::string>{"100: goto 100", "101: talk event on"}));

    scene.log.clear();
    Load("100,TALK,again\n100,GOTO,99\n100,TALK,never\n101,TALK,never\n");
    scene.frame = 100;
    RunFrames(3);
    EXPECT_EQ(scene.log, (std::vector<std::string>{"100: talk event again", "100: goto 99", "100: talk event again",
                                                   "100: goto 99", "100: talk event again", "100: goto 99"}));
}

TEST_F(StageTimeline, CallPassesTextsAndItsJumpRestartsTheList) {
    Load("1,CALL,Record,1,2.50,x\n"
         "2,CALL,NotAFunction,1\n"
         "2,CALL,Missing\n"
         "2,CALL,Fails\n"
         "2,CALL,Record,after\n"
         "3,CALL,Jump,40\n"
         "3,TALK,lost\n"
         "40,TALK,skipped\n"
         "41,CALL,Record,41\n",
         "calls = ''\n"
         "NotAFunction = 5\n"
         "function Record(...)\n"
         "  for i, v in ipairs({...}) do calls = calls .. type(v) .. ':' .. v .. ' ' end\n"
         "end\n"
         "function Fails() error('boom') end\n"
         "function Jump(n) Goto(n) end\n");
    lua_State* L = interpreter.ScriptState();
    const int top = lua_gettop(L);
    testing::internal::CaptureStderr();
    RunFrames(45);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Global("calls"), "string:1 string:2.50 string:x string:after string:41 ");
    EXPECT_EQ(scene.Requests(), (std::vector<std::string>{"goto 40"}));
    EXPECT_EQ(lua_gettop(L), top);
    // The dropped errors are still shown to the data author.
    EXPECT_NE(errors.find("boom"), std::string::npos);
    // A name without a function is named with its timeline line.
    for (const char* text : {"data/stage/stage1.csv:2: CALL NotAFunction: the stage scripts have no function",
                             "data/stage/stage1.csv:3: CALL Missing: the stage scripts have no function"})
        EXPECT_NE(errors.find(text), std::string::npos) << errors;
}

TEST_F(StageTimeline, JumpsFromATalkOrAnEnemyRerunNothing) {
    Load("5,TALK,five\n10,TALK,ten\n10,CLEAR\n20,TALK,twenty\n30,TALK,thirty\n30,CLEAR\n31,TALK,after\n");
    RunFrames(12);
    // A talk jumps back to 4 (between the step and the update): nothing re-runs.
    interpreter.Step();
    scene.Goto(4);
    scene.Update();
    RunFrames(10);  // frames 5..14
    // A talk jumps forward past frame 20: its command is never run.
    scene.Goto(25);
    scene.Update();
    // An enemy jumps to 29 during the stage's update: the flag is still set at
    // the next step, so only the first command of frame 30 runs, and the list
    // restarts.
    RunFrames(3);
    interpreter.Step();
    scene.Update([&] { scene.Goto(29); });
    RunFrames(3);
    EXPECT_EQ(scene.log, (std::vector<std::string>{"5: talk event five", "10: talk event ten", "10: clear",
                                                   "12: goto 4", "15: goto 25", "29: goto 29",
                                                   "30: talk event thirty", "31: talk event after"}));
}

TEST_F(StageTimeline, SpawnCommandsGiveParametersAroundInitialisation) {
    Load("1,ENEMY,spinner,192,-20,1.5,0\n"
         "1,CREATE_ENEMY,unknown,0,0\n"
         "2,BOSS,boss_warden,192,-40,3\n"
         "3,CREATE_BOSS,boss_warden,1,2\n"
         "4,BOSS,unknown,0,0,1\n");
    RunFrames(5);
    // The enemy gets its parameters with the spawn, the boss only afterwards.
    EXPECT_EQ(scene.Requests(),
              (std::vector<std::string>{"enemy spinner 192,-20 1.5 0", "enemy ?" + std::to_string(NameId("unknown").value()) + " 0,0",
                                        "boss boss_warden 192,-40", "boss arguments 3", "boss boss_warden 1,2",
                                        "boss ?" + std::to_string(NameId("unknown").value()) + " 0,0"}));
}

// A spawn line naming a type that is not loaded stays in the timeline (the
// scene spawns nothing for it) and is said once for each such name, at the line
// of its first mention; a loaded type says nothing.
TEST_F(StageTimeline, AnEnemyTypeThatIsNotLoadedIsSaidOnceWithItsLine) {
    OnlyDronesLoaded();
    testing::internal::CaptureStderr();
    Load("0,ENEMY,drone,0,0\n"
         "60,ENEMY,mod_weever,192,80\n"
         "61,CREATE_ENEMY,mod_weever,0,0\n"
         "/ a boss that is not there either\n"
         "62,BOSS,mod_queen,192,40\n"
         "63,CLEAR\n");
    const std::string said = testing::internal::GetCapturedStderr();
    ClearEnemyDefinitions();
    EXPECT_EQ(said,
              "data/stage/stage1.csv:2: no enemy type is named \"mod_weever\" (data/enemy/*.lua); the line spawns "
              "nothing\n"
              "data/stage/stage1.csv:5: no enemy type is named \"mod_queen\" (data/enemy/*.lua); the line spawns "
              "nothing\n");
    // Every line is kept and the timeline goes on past them.
    EXPECT_EQ(interpreter.Commands().size(), 5u);
    testing::internal::CaptureStderr();
    RunFrames(64);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "said again in play";
    ASSERT_EQ(scene.log.size(), 5u);
    EXPECT_EQ(scene.log.back(), "63: clear");
}

// Spawns that a stage script asks for by a type name no type has: 0 comes
// back and each name is said once, at the line of the modder's own script, or
// at the timeline line when the shared helpers of stage.lua alone stand between.
TEST_F(StageTimeline, AnUnknownTypeFromAStageScriptIsSaidOnceAtTheLineThatAskedForIt) {
    OnlyDronesLoaded();
    dir.Write("data/script/stage.lua", ReadSourceFile("data/script/stage.lua"));
    Load("1,CALL,Wave,mod_weever\n"
         "2,CALL,SpawnBoss,mod_queen,192,40,hp\n"
         "3,CALL,Wave,drone\n"
         "4,CALL,SpawnRow,mod_row,0,0,10,2\n",
         "function Wave(name)\n"
         "  CreateEnemy(0, 0, name)\n"
         "  CreateEnemyWithParams(0, 0, 'mod_crab', 1)\n"
         "  SpawnRow('mod_crab', 0, 0, 10, 3)\n"
         "end\n");
    testing::internal::CaptureStderr();
    RunFrames(6);
    const std::string said = testing::internal::GetCapturedStderr();
    ClearEnemyDefinitions();
    const std::string spawn = "\" (data/enemy/*.lua); nothing is spawned and the call returns 0\n";
    EXPECT_EQ(said, "data/stage/stage1.lua:2: no enemy type is named \"mod_weever" + spawn +
                        "data/stage/stage1.lua:3: no enemy type is named \"mod_crab" + spawn +
                        "data/stage/stage1.csv:2: no enemy type is named \"mod_queen" + spawn +
                        "data/stage/stage1.csv:4: no enemy type is named \"mod_row" + spawn);
    EXPECT_EQ(Global("bossId"), "0");
}

TEST_F(StageTimeline, BgmStartsTheMusicOfItsKey) {
    dir.Write("data/se/se.tsv", "/ no effects\n");
    dir.Write("bgm/bgm.tsv", "Stage1\tstage1.ogg\t0\tSkyline\n");
    dir.Write("bgm/stage1.ogg", "OggS");
    InitSound();
    Load("2,BGM,Stage1\n3,BGM,Unknown\n");
    RunFrames(5);
    std::vector<std::string> loaded;
    for (const auto& call : kit().calls)
        if (call.op == "LoadSound") loaded.push_back(call.text);
    EXPECT_EQ(loaded, (std::vector<std::string>{"bgm/stage1.ogg"}));
}

TEST_F(StageTimeline, EveryLoadStartsAFreshStateWithBothScripts) {
    dir.Write("data/script/stage.lua", "function Shared() return 'shared' end\nloaded = 'stage.lua'\n");
    dir.Write("data/stage/stage2.lua", "loaded = loaded .. '+stage2'\nfromShared = Shared()\nmine = 1\n");
    dir.Write("data/stage/stage2.csv", "0,CLEAR\n");
    dir.Write("data/stage/stage3.lua", "loaded = loaded .. '+stage3'\nerror('broken')\nafter = 1\n");
    dir.Write("data/stage/stage3.csv", "0,TALK,three\n");
    interpreter.LoadStage(2);
    EXPECT_EQ(Global("loaded"), "stage.lua+stage2");
    EXPECT_EQ(Global("fromShared"), "shared");
    EXPECT_EQ(Global("mine"), "1");
    // Each state has the modules and the bridge to the enemies' storage.
    for (const char* name : {"GetRand", "CreateBoss", "TALK", "GetEnemyStorageElem"})
        EXPECT_EQ(Global(name), "function") << name;
    RunFrames(2);

    scene.frame = 0;
    testing::internal::CaptureStderr();
    interpreter.LoadStage(3);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("broken"), std::string::npos);
    EXPECT_EQ(Global("mine"), "nil");
    EXPECT_EQ(Global("loaded"), "stage.lua+stage3");
    EXPECT_EQ(Global("after"), "nil");
    RunFrames(2);
    EXPECT_EQ(scene.log, (std::vector<std::string>{"0: clear", "0: talk event three"}));
}

}  // namespace
