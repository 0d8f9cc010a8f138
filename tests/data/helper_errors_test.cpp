// Errors raised inside our shared helpers (common.lua, system.lua) -- a bound
// function refusing what a helper handed it, a Wait a helper makes where
// nothing can wait -- name the line of the enemy's script that called the
// helper, wherever that script runs: its main, its initialize, an HP
// callback, a function run by WithObject; a stage.lua helper that the
// timeline calls names the timeline's line. And the function they name is
// the one the script called, not the bound function a wrapper hands its
// arguments to.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "script/enemy_module_fixture.h"
#include "script/fake_stage_scene.h"
#include "script/stage_event_interpreter.h"
#include "script/stage_module.h"

namespace {

using OurHelpersErrors = EnemyModuleTest;

TEST_F(OurHelpersErrors, NameTheLineThatCalledTheHelper) {
    const struct {
        const char* name;
        const char* code;  // the type's functions, from the file's second line
        int line;          // the line the error is to name
        const char* what;
    } cases[] = {
        {"in main", "function main()\n  Wait(0)\n  SetHPCallback(0/0, function() end)\nend\n", 4,
         "error in function 'SetHPCallback'.\n     argument #1 is NaN, not a number"},
        {"in initialize", "function initialize()\n  SetHPCallback(1/0, function() end)\nend\n", 3,
         "error in function 'SetHPCallback'"},
        {"in an HP callback",
         "function initialize()\n  SetHPCallback(50, function()\n    SetHPCallback(1e308, function() end)\n  end)\n"
         "end\n",
         4, "error in function 'SetHPCallback'"},
        // Two helpers deep: FireRing hands SetCannonWayOption a way angle of 2048 / 0.
        {"through a helper of system.lua", "function main()\n  FireRing(0, 0, 0)\nend\n", 3,
         "error in function 'SetCannonWayOption'"},
        // Wait names its caller, which is WaitFlashing.
        {"a Wait that a helper makes in an HP callback",
         "function initialize()\n  SetHPCallback(50, function()\n    WaitFlashing(2)\n  end)\nend\n", 4,
         "Wait: called outside the enemy's coroutine"},
        // A callback that is no function is refused at the call, and nothing is kept to fail at the threshold.
        {"a callback that is no function", "function initialize()\n  SetHPCallback(50, 'notafunction')\nend\n", 3,
         "error in function 'SetHPCallback'.\n     argument #2 is 'string'; 'function' expected."},
        {"in a function run by WithObject",
         "function main()\n  WithObject(GetObjectID(), function()\n    SetHPCallback(0/0, function() end)\n  end)\n"
         "end\n",
         4, "error in function 'SetHPCallback'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string type = "placed" + std::to_string(&c - cases);
        DefineType(type, c.code, 100);
        testing::internal::CaptureStderr();
        Object_Enemy* enemy = Spawn(type, 100, 100);
        ASSERT_NE(enemy, nullptr);
        Frames(3);
        enemy->Damage(60);
        const std::string errors = testing::internal::GetCapturedStderr();
        const std::string message = "script error (dropped): data/enemy/" + type + ".lua:" + std::to_string(c.line) +
                                    ": " + c.what;
        EXPECT_NE(errors.find(message), std::string::npos) << errors;
        // The traceback still shows the helper.
        EXPECT_NE(errors.find("data/script/"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("attempt to call"), std::string::npos) << errors;
    }
}

// An argument refused by the bound function behind a wrapper is refused as
// the wrapper's: under the name the script called, with the argument's
// number in that call; a NaN is said to be no number.
TEST_F(OurHelpersErrors, NameTheFunctionTheScriptCalledAndItsArgument) {
    const struct {
        const char* call;
        const char* error;  // what follows the script's line
    } cases[] = {
        {"SetHPCallback(0/0, function() end)",
         "error in function 'SetHPCallback'.\n     argument #1 is NaN, not a number; "
         "'number from -2147483648 to 2147483647' expected."},
        {"Wait('soon')", "error in function 'Wait'.\n     argument #1 is 'string'; 'number' expected."},
        {"WithObject({}, function() end)",
         "error in function 'WithObject'.\n     argument #1 is 'table'; 'number' expected."},
        // A function kept for later, or called, is refused at the call when it is none.
        {"SetHPCallback(300, 'notafunction')",
         "error in function 'SetHPCallback'.\n     argument #2 is 'string'; 'function' expected."},
        {"SetHPCallback(300)", "error in function 'SetHPCallback'.\n     argument #2 is 'nil'; 'function' expected."},
        {"WithObject(0, 'notafunction')",
         "error in function 'WithObject'.\n     argument #2 is 'string'; 'function' expected."},
        {"WithObject(GetObjectID(), {})",
         "error in function 'WithObject'.\n     argument #2 is 'table'; 'function' expected."},
        {"CreateEnemyAsChildWithParams(0, 0, 'pod', 'fast')",
         "error in function 'CreateEnemyAsChildWithParams'.\n     argument #4 is 'string'; 'number' expected."},
        {"CreateEnemyWithParams(0, 0, 'pod', 1, {})",
         "error in function 'CreateEnemyWithParams'.\n     argument #5 is 'table'; 'number' expected."},
        {"CreateEnemyWithParams(0, 0, 'pod', 1, 0/0)",
         "error in function 'CreateEnemyWithParams'.\n     argument #5 is NaN, not a number; 'number' expected."},
        {"CreateEnemyAsChildWithParams(0, 0, 'pod', 'nan')",
         "error in function 'CreateEnemyAsChildWithParams'.\n     argument #4 is NaN, not a number; 'number' "
         "expected."},
        {"CreateEnemyAsChild(0, 0, {})",
         "error in function 'CreateEnemyAsChild'.\n     argument #3 is 'table'; 'string' expected."},
        {"CreateEnemy(0/0, 0, 'pod')", "CreateEnemy: argument #1 is not a finite number"},
        {"SetCannonSpeed(0/0, 2)",
         "error in function 'SetCannonSpeed'.\n     argument #1 is NaN, not a number; "
         "'number from -2147483648 to 2147483647' expected."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        const std::string type = "caller" + std::to_string(&c - cases);
        DefineType(type, std::string("function main()\n  ") + c.call + "\nend\n");
        testing::internal::CaptureStderr();
        ASSERT_NE(Spawn(type, 100, 100), nullptr);
        Frame();
        const std::string errors = testing::internal::GetCapturedStderr();
        const std::string message = "script error (dropped): data/enemy/" + type + ".lua:3: " + c.error;
        EXPECT_NE(errors.find(message), std::string::npos) << errors;
    }
}

TEST_F(OurHelpersErrors, NameTheTimelineLineThatCalledAStageHelper) {
    std::ifstream stageScript(ORVENNA_SOURCE_DIR "/data/script/stage.lua");
    std::stringstream helpers;
    helpers << stageScript.rdbuf();
    dir.Write("data/script/stage.lua", helpers.str());
    // SpawnBoss hands CreateBoss the x it was given as a number: none here.
    dir.Write("data/stage/stage1.csv", "/ the boss\n0,CALL,SpawnBoss,boss_warden,left,40,phase\n");
    FakeStageScene stage;
    StageEventInterpreter timeline(stage);
    timeline.LoadStage(1);
    testing::internal::CaptureStderr();
    timeline.Step();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("script error (dropped): data/stage/stage1.csv:2: error in function 'CreateBoss'"),
              std::string::npos)
        << errors;
}

// An argument of CMD's refused: named as CMD's, at the stage script's line.
TEST_F(OurHelpersErrors, NameCMDAndTheStageScriptsLine) {
    dir.Write("data/stage/stage1.lua", "function Talk()\n  TALK(function()\n    CMD('LINE1', 'Hold on', {})\n  end)\n"
                                       "end\n");
    dir.Write("data/stage/stage1.csv", "0,CALL,Talk\n");
    FakeStageScene stage;
    StageEventInterpreter timeline(stage);
    timeline.LoadStage(1);
    SetStageScriptTargets(&stage);
    testing::internal::CaptureStderr();
    timeline.Step();
    const std::string errors = testing::internal::GetCapturedStderr();
    SetStageScriptTargets(nullptr);
    EXPECT_NE(errors.find("script error (dropped): data/stage/stage1.lua:3: error in function 'CMD'.\n     argument "
                          "#3 is 'table'; 'string' expected."),
              std::string::npos)
        << errors;
}

}  // namespace
