// Each stage of the game's own data played by the seeded dodging bot with the
// lives of a new game, until its first game over or its clear. How far the bot
// gets is printed as a measure of how fair the stage is, not asserted: the
// test holds only that the run comes to an end without a script error.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "core/play_status.h"
#include "e2e/bot_run_fixture.h"
#include "world/stage.h"

namespace {

using Scene::StageScene;

// A stage runs about 9,000 frames to its boss, whose fight takes the bot, with
// only the power it gathers in that one stage, up to some 10,000 more; the menus
// and the clear screen add a few hundred.
constexpr int kBudget = 24000;
constexpr uint32_t kSeed = 20240601;

class FairnessTest : public BotRunTest, public testing::WithParamInterface<int> {};

TEST_P(FairnessTest, TheBotPlaysTheStageToItsEnd) {
    const int stage = GetParam();
    int32_t frameReached = 0, lastLives = 0, livesLost = 0, score = 0;
    bool cleared = false, gameOver = false;
    testing::internal::CaptureStderr();
    const int updates = PlayStage(stage, kSeed, kBudget, [&](int, StageScene* scene) {
        if (!scene) return true;
        const PlayStatus& status = GetPlayStatus();
        if (status.lives < lastLives) livesLost += lastLives - status.lives;
        lastLives = status.lives;
        frameReached = scene->stage().frame;
        score = status.score;
        cleared = scene->state() == StageScene::kStageClear;
        gameOver = scene->gameOver();
        return cleared || gameOver;
    });
    const std::string errors = testing::internal::GetCapturedStderr();

    std::cout << "[ fairness ] stage " << stage << ": "
              << (cleared    ? "cleared"
                  : gameOver ? "game over"
                             : "unfinished")
              << " at timeline frame " << frameReached << " after " << updates << " updates, lives lost " << livesLost
              << ", score " << score << std::endl;
    RecordProperty("cleared", cleared ? 1 : 0);
    RecordProperty("timeline_frame", frameReached);
    RecordProperty("lives_lost", livesLost);
    RecordProperty("score", score);

    EXPECT_TRUE(cleared || gameOver) << "the run did not end within " << kBudget << " updates";
    EXPECT_EQ(errors, "");
}

INSTANTIATE_TEST_SUITE_P(EachStage, FairnessTest, testing::Values(1, 2, 3));

}  // namespace
