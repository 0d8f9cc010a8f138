#include "scenes/stage_scene_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/script_call_limit.h"
#include "core/script_host.h"
#include "core/setting_tables.h"
#include "display/graphic_definitions.h"
#include "display/module_graphics.h"
#include "script/enemy_definitions.h"
#include "script/script_modules.h"
#include "world/controlee_stack.h"
#include "world/object_registry.h"
#include "world/stage_services.h"

namespace fs = std::filesystem;

void StageSceneTest::SetUp() {
    SceneTest::SetUp();
    // A folder of links in place of the link to the whole data folder, with
    // real folders for the stages and enemy types a test adds.
    const fs::path source = fs::path(ORVENNA_SOURCE_DIR) / "data";
    fs::remove("data");
    fs::create_directory("data");
    for (const auto& entry : fs::directory_iterator(source)) {
        const std::string name = entry.path().filename().string();
        if (name == "stage" || name == "enemy") {
            fs::create_directory(fs::path("data") / name);
            for (const auto& file : fs::directory_iterator(entry.path()))
                fs::create_symlink(file.path(), fs::path("data") / name / file.path().filename());
        } else {
            fs::create_directory_symlink(entry.path(), fs::path("data") / name);
        }
    }
    LoadGame();
}

namespace {

void ForgetGame() {
    CloseScriptState();
    ClearEnemyDefinitions();
    GraphicRegistry::Instance().Clear();
    GraphicImageCache::Instance().Clear();
}

}  // namespace

void StageSceneTest::LoadGame() {
    ForgetGame();
    ObjectRegistry::ResetForTests();
    ClearControleeStack();
    ASSERT_TRUE(LoadGraphicDefinitions());
    OpenScriptState();
    for (const char* file : {"data/script/common.lua", "data/script/system.lua"})
        ASSERT_TRUE(RunScriptFile(file, GetScriptState())) << GetLastScriptError();
    LoadEnemyDefinitions();
    // The shipped wall-time limit on a script call, as start-up sets it: every
    // stage played here is played under the watchdog.
    SetScriptCallTimeLimit(GetSettingNumber("Script", "CallSecondsLimit", 0));
    // Loading the enemy files looks at the window between files; the scenes count from the first frame.
    kit().pumps = 0;
}

void StageSceneTest::TearDown() {
    // The limit LoadGame armed belongs to this test alone.
    SetScriptCallTimeLimit(0);
    ForgetGame();
    SceneTest::TearDown();
}

void StageSceneTest::WriteStage(int n, const std::string& timeline) {
    dir.Write("data/stage/stage" + std::to_string(n) + ".csv", timeline);
}

void StageSceneTest::WriteEnemy(const std::string& name, const std::string& code) {
    dir.Write("data/enemy/" + name + ".lua", code);
}

Scene::StageScene* StageSceneTest::Current() { return dynamic_cast<Scene::StageScene*>(GetObjectStageScene()); }

void StartedStageTest::SetUp() {
    StageSceneTest::SetUp();
    g_graphics = new Module_Graphics();
}

void StartedStageTest::TearDown() {
    if (scene) EndScene();
    delete g_graphics;
    g_graphics = nullptr;
    StageSceneTest::TearDown();
}

void StartedStageTest::StartScene() {
    scene = std::make_unique<Scene::StageScene>();
    scene->Start();
}

void StartedStageTest::EndScene() {
    scene->End();
    scene.reset();
}
