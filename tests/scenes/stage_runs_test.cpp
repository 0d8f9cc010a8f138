// Each stage of the game's own data played from its start to its clear in the
// real stage scene, by a ship that cannot die and keeps firing at full power,
// under the boss while one lives: the timeline,
// its talks, its bosses and the passage to the next stage (or, after the last,
// to the game-over screen) fit together.
#include <gtest/gtest.h>


#include "core/input.h"
#include "core/play_status.h"
#include "scenes/stage_scene_fixture.h"
#include "support/undying_ship.h"
#include "world/object_player.h"
#include "world/stage.h"

namespace {

using Scene::StageScene;

// A stage runs some 9,000 frames to its boss, whose fight at full power takes
// up to 6,000 more; the budget leaves room for bosses that take longer.
constexpr int kBudget = 17000;
// Shot is released one update in this many, so OK is newly pressed that often
// (the clear screen moves on only on a new press).
constexpr int kRepress = 30;

class StageRunsTest : public StageSceneTest, public testing::WithParamInterface<int> {};

TEST_P(StageRunsTest, TheStageIsClearedByAShipThatCannotDie) {
    const int first = GetParam();
    const bool last = first == 3;
    for (int u = 1; u <= kBudget; ++u) {
        if (u % kRepress != 0) Press(kKeyZ, u);
        Press(kKeyLeftCtrl, u);  // Skip, for the talks
    }
    int clearedAt = -1, movedOnAt = -1, endedAt = -1;
    int32_t lastFrame = 0, nextState = -1;
    afterUpdate = [&](int u) {
        StageScene* scene = Current();
        if (!scene) {
            if (endedAt < 0 && clearedAt >= 0) {
                endedAt = u;
                kit().closeAfterPumps = kit().pumps + 30;
            }
            return;
        }
        // Held every frame: no hit or crash can end the run.
        GetPlayStatus().power = kMaxPower;
        Object_Player& ship = scene->stage().GetPlayer();
        KeepInvincible(ship);
        const Object_Boss& boss = scene->stage().GetBoss();
        if (scene->stage().bossActive && !boss.IsDead()) ship.SetPos(boss.GetPosition().x, ship.GetY());
        if (GetPlayStatus().stage == first) {
            lastFrame = scene->stage().frame;
            if (clearedAt < 0 && scene->state() == StageScene::kStageClear) clearedAt = u;
        } else if (movedOnAt < 0) {
            movedOnAt = u;
            nextState = scene->state();
            kit().closeAfterPumps = kit().pumps + 1;
        }
    };
    GetPlayStatus().stage = first;
    Run(new StageScene(), kBudget);

    ASSERT_GE(clearedAt, 0) << "stage " << first << " not cleared; its timeline stood at frame " << lastFrame;
    // The world stands just past the frame of each stage's CLEAR: the clear
    // came from the end of its timeline, after its boss.
    constexpr int32_t kClearFrame[] = {9941, 8861, 9461};
    EXPECT_EQ(lastFrame, kClearFrame[first - 1] + 1);
    if (last) {
        EXPECT_LT(movedOnAt, 0);
        ASSERT_GT(endedAt, clearedAt) << "the game did not end after the last stage";
        EXPECT_GE(UpdateOfLoad("data/graph/gameover.png"), clearedAt);
    } else {
        ASSERT_GT(movedOnAt, clearedAt) << "no next stage after the clear";
        EXPECT_EQ(GetPlayStatus().stage, first + 1);
        EXPECT_EQ(nextState, StageScene::kPlay);
    }
}

INSTANTIATE_TEST_SUITE_P(EachStage, StageRunsTest, testing::Values(1, 2, 3));

}  // namespace
