// Our stage 1 played from frame 0 to its clear against a fake stage scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/stage_play_fixture.h"

namespace {

using Stage1Data = StagePlayTest;

TEST_F(Stage1Data, EveryLineOfTheTimelineMakesACommand) {
    testing::internal::CaptureStderr();
    interpreter->LoadStage(1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(interpreter->Commands().size(), CommandLines(1));  // no line dropped for a typo
}

TEST_F(Stage1Data, PlaysFromFrameZeroToItsClearOnEveryDifficultyWithTheTalksOfEachShip) {
    std::vector<int> enemiesByDifficulty;
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        for (const char* ship : {"vireth", "mikoto"}) {
        SCOPED_TRACE(std::string(ship) + " difficulty " + std::to_string(difficulty));
        SetScriptDifficulty(difficulty);
        SetScriptPlayer(ship == std::string("mikoto") ? 1 : 0, 0);
        NewScene();
        interpreter->LoadStage(1);
        testing::internal::CaptureStderr();
        // Waves and the talk, until the boss has come and settled.
        while (scene->bossId == 0 && scene->frame < 20000) PlayFrame();
        for (int i = 0; i < 1200; ++i) PlayFrame();
        const int32_t holding = scene->frame;
        EXPECT_FALSE(Logged("clear"));  // held while the boss lives
        Kill(scene->bossId);            // the boss dies
        for (int i = 0; i < 1200 && !Logged("clear"); ++i) PlayFrame();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // no script error on the way

        EXPECT_LE(holding, 9680);
        const auto requests = scene->Requests();
        ASSERT_TRUE(Logged("clear"));
        // Two and a half minutes of waves before the talk, the boss after it.
        EXPECT_TRUE(Logged("boss boss_warden 192,-40"));
        const auto talk = std::find(scene->log.begin(), scene->log.end(), "9480: reset talk");
        ASSERT_NE(talk, scene->log.end());
        // The talks before and after the boss come from the ship's own files.
        const std::vector<std::string> talks = {"stage1_warden_" + std::string(ship), "stage1_clear_" + std::string(ship)};
        std::vector<std::string> loaded;
        for (const std::string& r : requests)
            if (r.rfind("load talk ", 0) == 0) loaded.push_back(r.substr(10));
        EXPECT_EQ(loaded, talks);
        for (const std::string& name : talks)
            EXPECT_TRUE(std::filesystem::is_regular_file("data/event/" + name + ".csv")) << name;
        EXPECT_TRUE(Logged("talk goto 9580"));
        EXPECT_TRUE(Logged("talk goto 9880"));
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
        if (ship == std::string("vireth")) enemiesByDifficulty.push_back(enemies);
        EXPECT_EQ(kinds, (std::set<std::string>{"drone", "spinner", "turret"}));
        const auto music = Loaded("LoadSound");
        EXPECT_NE(std::find(music.begin(), music.end(), "bgm/stage1.ogg"), music.end());
        EXPECT_NE(std::find(music.begin(), music.end(), "bgm/boss.ogg"), music.end());
        // The next stage is chosen before the clear.
        ASSERT_GE(requests.size(), 2u);
        EXPECT_EQ(requests[requests.size() - 2], "next 2");
        EXPECT_EQ(requests.back(), "clear");
        }
    }
    // The harder settings send a few more enemies; the first stage stays gentle.
    ASSERT_EQ(enemiesByDifficulty.size(), 3u);
    EXPECT_LT(enemiesByDifficulty[0], enemiesByDifficulty[1]);
    EXPECT_LT(enemiesByDifficulty[1], enemiesByDifficulty[2]);
    EXPECT_LE(enemiesByDifficulty[2], enemiesByDifficulty[0] * 11 / 10);
}

}  // namespace
