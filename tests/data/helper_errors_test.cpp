// Errors raised inside our shared helpers (common.lua, system.lua) -- a bound
// function refusing what a helper handed it, a Wait a helper makes where
// nothing can wait -- name the line of the enemy's script that called the
// helper, wherever that script runs: its main, its initialize, an HP
// callback, a function run by WithObject; a stage.lua helper that the
// timeline calls names the timeline's line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "script/enemy_module_fixture.h"
#include "script/fake_stage_scene.h"
#include "script/stage_event_interpreter.h"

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

}  // namespace
