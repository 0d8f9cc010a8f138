// Stage 1's opening, played in the real stage scene on the game's own data.
// Its scenery twice washes the whole field white (the flashes that bring in
// the ground and then the tall picture). A pellet, the ship's own shots and a
// ship coming back are all but lost on that white, so the timeline keeps every
// enemy bullet off the field for as long as the flash shows at all. The flash
// is read from the stage's own background, update by update, so the check
// follows the scenery wherever its frames go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/play_status.h"
#include "display/spriteset_stage_backs.h"
#include "kit/kit.h"
#include "scenes/stage_scene_fixture.h"
#include "world/stage.h"

namespace {

using Scene::StageScene;

// The opening lasts some 550 updates and the first wave after it comes within
// a few seconds; this leaves room for a scene start that takes longer.
constexpr int kBudget = 2000;

using Stage1Opening = StageSceneTest;

TEST_F(Stage1Opening, NoEnemyBulletIsOnTheFieldWhileTheFlashShows) {
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        SCOPED_TRACE("difficulty " + std::to_string(difficulty));
        if (difficulty > 0) {
            Restart();
            LoadGame();
        }
        kit().logCalls = false;
        int flashFrames = 0, lastFlashFrame = -1, firstBulletAfter = -1;
        std::vector<std::string> bulletsUnderFlash;
        // No input: the ship neither moves nor shoots, so every enemy lives to fire.
        afterUpdate = [&](int) {
            StageScene* scene = Current();
            if (!scene) return;
            auto* back = dynamic_cast<Spriteset_Stage1_Back*>(&scene->background());
            ASSERT_NE(back, nullptr);
            const int32_t frame = scene->stage().frame;
            const size_t bullets = scene->stage().GetEnemyBullets().GetLive().size();
            if (back->flash()->visible() && back->flash()->blendValue() > 0) {
                ++flashFrames;
                lastFlashFrame = frame;
                if (bullets > 0)
                    bulletsUnderFlash.push_back("frame " + std::to_string(frame) + ": " + std::to_string(bullets));
            } else if (lastFlashFrame >= 0 && bullets > 0 && firstBulletAfter < 0) {
                firstBulletAfter = frame;
                kit().closeAfterPumps = kit().pumps + 1;
            }
        };
        GetPlayStatus().stage = 1;
        GetPlayStatus().difficulty = difficulty;
        Run(new StageScene(), kBudget);

        // The flashes came, and the enemies' fire after them was seen.
        EXPECT_GT(flashFrames, 100);
        EXPECT_GT(firstBulletAfter, lastFlashFrame);
        EXPECT_TRUE(bulletsUnderFlash.empty())
            << bulletsUnderFlash.size() << " frames with enemy bullets under the flash, from "
            << bulletsUnderFlash.front() << " to " << bulletsUnderFlash.back();
    }
}

}  // namespace
