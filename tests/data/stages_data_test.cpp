// Our stages 2 and 3 played from frame 0 to their clear against a fake stage
// scene, on every difficulty with both ships: the mid-boss and the boss hold
// the timeline while they live, each talk is the one for the ship, and the
// last stage ends the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/stage_play_fixture.h"

namespace {

struct StageCase {
    int stage;
    const char* music;
    const char* boss;
    const char* talk;   // the talk before the boss, without the ship
    int guardForm;      // the sentinel's argument
    const char* next;
};

const StageCase kStages[] = {
    {2, "bgm/stage2.ogg", "boss_leviathan", "stage2_leviathan", 0, "next 3"},
    {3, "bgm/stage3.ogg", "boss_gardener", "stage3_gardener", 1, "next -1"},
};

using StagesData = StagePlayTest;

TEST_F(StagesData, EveryLineOfTheTimelineMakesACommand) {
    for (const StageCase& c : kStages) {
        SCOPED_TRACE(c.stage);
        testing::internal::CaptureStderr();
        interpreter->LoadStage(c.stage);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(interpreter->Commands().size(), CommandLines(c.stage));  // no line dropped for a typo
    }
}

// Every number cell of our timelines is a number alone: after one, the game
// would read on with a word on standard error. The files are read by their
// full paths, a place no other test reads them from, since each such word is
// said once a place and cell in a process.
TEST_F(StagesData, OurTimelinesHoldNothingAfterTheirNumbers) {
    for (int stage = 1; stage <= 3; ++stage) {
        SCOPED_TRACE(stage);
        testing::internal::CaptureStderr();
        interpreter->ReadCommandFile(std::string(ORVENNA_SOURCE_DIR) + "/data/stage/stage" + std::to_string(stage) +
                                     ".csv");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_GT(interpreter->Commands().size(), 10u);
    }
}

TEST_F(StagesData, PlayFromFrameZeroToTheirClearOnEveryDifficultyWithBothShips) {
    const char* ships[] = {"vireth", "mikoto"};
    for (const StageCase& c : kStages) {
        std::vector<int> enemiesByDifficulty;
        for (int difficulty = 0; difficulty < 3; ++difficulty) {
            for (int ship = 0; ship < 2; ++ship) {
                SCOPED_TRACE("stage " + std::to_string(c.stage) + " difficulty " + std::to_string(difficulty) +
                             " " + ships[ship]);
                SetScriptDifficulty(difficulty);
                SetScriptPlayer(ship, 0);
                NewScene();
                interpreter->LoadStage(c.stage);
                testing::internal::CaptureStderr();

                // The waves, until the sentinel comes; it holds the timeline while it stands.
                const std::string guard = "enemy sentinel 192,-40 " + std::to_string(c.guardForm);
                while (!Logged(guard) && scene->frame < 20000) PlayFrame();
                ASSERT_TRUE(Logged(guard));
                const int32_t guardId = scene->nextId - 1;
                MakeStorage(guardId, "age");
                const int32_t spawned = scene->frame;
                const size_t enemiesBefore = std::count_if(scene->log.begin(), scene->log.end(), [](const std::string& e) {
                    return e.find(": enemy ") != std::string::npos;
                });
                for (int i = 0; i < 900; ++i) PlayFrame();
                EXPECT_LT(scene->frame, spawned + 300) << "held while the sentinel stands";
                EXPECT_EQ(std::count_if(scene->log.begin(), scene->log.end(),
                                        [](const std::string& e) { return e.find(": enemy ") != std::string::npos; }),
                          enemiesBefore);
                Kill(guardId);

                // The rest of the waves and the talk, until the boss has come and settled.
                while (scene->bossId == 0 && scene->frame < 20000) PlayFrame();
                for (int i = 0; i < 1200; ++i) PlayFrame();
                EXPECT_FALSE(Logged("clear"));  // held while the boss lives
                Kill(scene->bossId);
                for (int i = 0; i < 1200 && !Logged("clear"); ++i) PlayFrame();
                EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // no script error on the way

                const auto requests = scene->Requests();
                ASSERT_TRUE(Logged("clear"));
                EXPECT_TRUE(Logged(std::string("boss ") + c.boss + " 192,-40"));
                // The talks before and after the boss, each the one for this ship.
                const std::string suffix = std::string("_") + ships[ship];
                EXPECT_TRUE(Logged("load talk " + std::string(c.talk) + suffix));
                EXPECT_TRUE(Logged("load talk stage" + std::to_string(c.stage) + "_clear" + suffix));
                int enemies = 0;
                std::set<std::string> kinds;
                for (const std::string& r : requests) {
                    EXPECT_EQ(r.find('?'), std::string::npos) << r;  // every type is one of ours
                    if (r.rfind("load talk ", 0) == 0) {
                        const std::string file = "data/event/" + r.substr(10) + ".csv";
                        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
                    }
                    if (r.rfind("enemy ", 0) == 0) {
                        ++enemies;
                        kinds.insert(r.substr(6, r.find(' ', 6) - 6));
                    }
                }
                EXPECT_EQ(kinds, (std::set<std::string>{"carrier", "drone", "lancer", "sentinel", "spinner",
                                                        "turret"}));
                if (ship == 0) enemiesByDifficulty.push_back(enemies);
                const auto music = Loaded("LoadSound");
                EXPECT_NE(std::find(music.begin(), music.end(), c.music), music.end());
                EXPECT_NE(std::find(music.begin(), music.end(), "bgm/boss.ogg"), music.end());
                // The next stage (or the end of the game) is chosen before the clear.
                ASSERT_GE(requests.size(), 2u);
                EXPECT_EQ(requests[requests.size() - 2], c.next);
                EXPECT_EQ(requests.back(), "clear");
            }
        }
        // The harder settings send more enemies.
        ASSERT_EQ(enemiesByDifficulty.size(), 3u);
        EXPECT_GE(enemiesByDifficulty[0], 80) << c.stage;
        EXPECT_LT(enemiesByDifficulty[0], enemiesByDifficulty[1]) << c.stage;
        EXPECT_LT(enemiesByDifficulty[1], enemiesByDifficulty[2]) << c.stage;
    }
}

}  // namespace
