// Our stages (data/stage/stage<N>.csv and .lua, data/script/stage.lua) played
// against a fake stage scene, with the real object protocol and enemy types
// loaded in the global state. The fake stands in for the talk (it ends each
// conversation after a while by its GOTO) and for the boss (which lives while
// its storage does, as the object protocol keeps it).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/sound.h"
#include "script/common_module.h"
#include "script/enemy_definitions.h"
#include "script/fake_stage_scene.h"
#include "script/stage_event_interpreter.h"
#include "script/stage_module.h"
#include "data/saved_script_globals.h"
#include "support/our_scripts_fixture.h"

class StagePlayTest : public OurScriptsTest {
protected:
    void SetUp() override {
        OurScriptsTest::SetUp();
        testing::internal::CaptureStderr();  // the sound tables report what they load
        InitSound();
        testing::internal::GetCapturedStderr();

        NewScene();
    }
    // A fresh scene and timeline, for one more play in the same test.
    void NewScene() {
        std::set<std::string> types;
        for (const EnemyDefinition& d : GetEnemyDefinitionList()) types.insert(d.name);
        interpreter.reset();
        scene = std::make_unique<FakeStageScene>(types);
        // The boss's storage, as its initialisation leaves it.
        scene->onBoss = [this](int32_t id) { MakeStorage(id, "phase"); };
        interpreter = std::make_unique<StageEventInterpreter>(*scene);
        SetCommonScriptScene(scene.get());
        SetStageScriptTargets(scene.get());
    }
    // The storage an enemy's script leaves, with the key a stage watches.
    void MakeStorage(int32_t id, const std::string& key) {
        Run("__init_storage(" + std::to_string(id) + ") __pop_storage(" + std::to_string(id) + ") Storage." + key +
            " = 1");
    }
    void Kill(int32_t id) { Run("__finalize_storage(" + std::to_string(id) + ")"); }
    void TearDown() override {
        SetCommonScriptScene(nullptr);
        SetStageScriptTargets(nullptr);
        interpreter.reset();
        OurScriptsTest::TearDown();
    }

    // One play frame: the timeline, the talk (which ends talkFrames after it
    // started, moving the timeline as its last command), the stage's update.
    void PlayFrame(int talkFrames = 400) {
        interpreter->Step();
        if (scene->talkStarted && ++talkAge_ >= talkFrames) {
            scene->talkStarted = false;
            talkAge_ = 0;
            if (scene->talkGoto >= 0) scene->Goto(scene->talkGoto);
        }
        scene->Update();
    }
    bool Logged(const std::string& request) const {
        const auto requests = scene->Requests();
        return std::find(requests.begin(), requests.end(), request) != requests.end();
    }
    std::vector<std::string> Loaded(const std::string& op) {
        std::vector<std::string> paths;
        for (const auto& call : kit().calls)
            if (call.op == op) paths.push_back(call.text);
        return paths;
    }
    // The lines of a timeline that are not comments.
    static size_t CommandLines(int stage) {
        std::ifstream file("data/stage/stage" + std::to_string(stage) + ".csv");
        size_t lines = 0;
        for (std::string line; std::getline(file, line);)
            if (!line.empty() && line[0] != '/') ++lines;
        return lines;
    }

    std::unique_ptr<FakeStageScene> scene;
    std::unique_ptr<StageEventInterpreter> interpreter;

private:
    SavedScriptGlobals saved_;
    int talkAge_ = 0;
};
