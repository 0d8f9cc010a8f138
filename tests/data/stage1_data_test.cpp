// Our stage 1 (data/stage/stage1.csv and .lua, data/script/stage.lua) played
// from frame 0 to its clear against a fake stage scene, with the real object
// protocol and enemy types loaded in the global state. The fake stands in for
// the talk (it ends each conversation after a while by its GOTO) and for the
// boss (which lives while its storage does, as the object protocol keeps it).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/sound.h"
#include "script/common_module.h"
#include "script/enemy_definitions.h"
#include "script/fake_stage_scene.h"
#include "script/stage_event_interpreter.h"
#include "script/stage_module.h"
#include "support/our_scripts_fixture.h"

namespace {

std::set<std::string> OurEnemyTypes() {
    std::set<std::string> names;
    for (const EnemyDefinition& d : GetEnemyDefinitionList()) names.insert(d.name);
    return names;
}

class Stage1Data : public OurScriptsTest {
protected:
    void SetUp() override {
        OurScriptsTest::SetUp();
        testing::internal::CaptureStderr();  // the sound tables report what they load
        InitSound();
        testing::internal::GetCapturedStderr();

        scene = std::make_unique<FakeStageScene>(OurEnemyTypes());
        // The boss's storage, as its initialisation leaves it.
        scene->onBoss = [this](int32_t id) {
            Run("__init_storage(" + std::to_string(id) + ") __pop_storage(" + std::to_string(id) +
                ") Storage.phase = 1");
        };
        interpreter = std::make_unique<StageEventInterpreter>(*scene);
        SetCommonScriptScene(scene.get());
        SetStageScriptTargets(scene.get());
    }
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

    std::unique_ptr<FakeStageScene> scene;
    std::unique_ptr<StageEventInterpreter> interpreter;

private:
    int talkAge_ = 0;
};

TEST_F(Stage1Data, EveryLineOfTheTimelineMakesACommand) {
    testing::internal::CaptureStderr();
    interpreter->LoadStage(1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::ifstream file("data/stage/stage1.csv");
    size_t lines = 0;
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line[0] != '/') ++lines;
    EXPECT_EQ(interpreter->Commands().size(), lines);  // no line dropped for a typo
}

TEST_F(Stage1Data, PlaysFromFrameZeroToItsClear) {
    interpreter->LoadStage(1);
    testing::internal::CaptureStderr();
    // Waves and the talk, until the boss has come and settled.
    while (scene->bossId == 0 && scene->frame < 20000) PlayFrame();
    for (int i = 0; i < 1200; ++i) PlayFrame();
    const int32_t holding = scene->frame;
    EXPECT_FALSE(Logged("clear"));  // held while the boss lives
    Run("__finalize_storage(" + std::to_string(scene->bossId) + ")");  // the boss dies
    for (int i = 0; i < 600 && !Logged("clear"); ++i) PlayFrame();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // no script error on the way

    EXPECT_LE(holding, 9200);
    const auto requests = scene->Requests();
    ASSERT_TRUE(Logged("clear"));
    // Two and a half minutes of waves before the talk, the boss after it.
    EXPECT_TRUE(Logged("boss boss_warden 192,-40"));
    const auto talk = std::find(scene->log.begin(), scene->log.end(), "9000: reset talk");
    ASSERT_NE(talk, scene->log.end());
    EXPECT_TRUE(Logged("talk goto 9100"));
    int enemies = 0;
    std::set<std::string> kinds;
    for (const std::string& r : requests) {
        EXPECT_EQ(r.find('?'), std::string::npos) << r;  // every type is one of ours
        if (r.rfind("enemy ", 0) == 0) {
            ++enemies;
            kinds.insert(r.substr(6, r.find(' ', 6) - 6));
        }
    }
    EXPECT_GE(enemies, 120);
    EXPECT_EQ(kinds, (std::set<std::string>{"drone", "spinner", "turret"}));
    const auto music = Loaded("LoadSound");
    EXPECT_NE(std::find(music.begin(), music.end(), "bgm/stage1.ogg"), music.end());
    EXPECT_NE(std::find(music.begin(), music.end(), "bgm/boss.ogg"), music.end());
    // The next stage is chosen before the clear.
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[requests.size() - 2], "next 2");
    EXPECT_EQ(requests.back(), "clear");
}

TEST_F(Stage1Data, TheTalkNamesTheChosenShip) {
    for (const auto& [player, name] : {std::pair{0, "Vireth"}, std::pair{1, "Mikoto"}}) {
        SetScriptPlayer(player, 0);
        interpreter->LoadStage(1);
        scene->log.clear();
        scene->frame = 9000;
        interpreter->Step();
        EXPECT_TRUE(Logged(std::string("talk NAME|") + name)) << name;
        EXPECT_TRUE(Logged("start talk"));
    }
    SetScriptPlayer(0, 0);
}

}  // namespace
