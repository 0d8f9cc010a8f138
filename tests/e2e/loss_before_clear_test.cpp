// The last life lost in the final frames of a stage, played from start-up: a
// stage 1 whose timeline rams the ship three times (lives 2, 1, 0, then -1)
// and clears a few frames after the third. The loss must count although the
// clear comes while the ship is still going down: the continue offer (or the
// game over) comes before stage 2, and stage 2 never starts with lives -1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/play_status.h"
#include "display/sprite_gauges.h"
#include "display/sprite_string.h"
#include "display/sprite_transition.h"
#include "display/spriteset_stage_system.h"
#include "display/window_command.h"
#include "e2e/game_fixture.h"
#include "scenes/stage_scene.h"
#include "world/object_player.h"
#include "world/stage.h"
#include "world/stage_services.h"

namespace fs = std::filesystem;

namespace {

using Scene::StageScene;

constexpr int kToTitle = 600;
constexpr int kToScene = 120;
// Stage 1 runs about a thousand frames to its clear, the three freezes while
// the ship goes down included.
constexpr int kToAnswer = 1500;
constexpr int kToDarkField = 200;

struct LossRow {
    const char* name;
    std::vector<int> hits;  // the timeline frames at which the ship is rammed
    int clear;              // the frame of CLEAR
};

void PrintTo(const LossRow& row, std::ostream* out) { *out << row.name; }

const LossRow kRows[] = {
    // Missed and waiting to respawn when the clear comes.
    {"ThirdLossSixFramesBeforeTheClear", {100, 500, 900}, 906},
    // Rammed in the very frame of the clear: still dying, not yet missed.
    {"ThirdLossInTheFrameOfTheClear", {100, 500, 906}, 906},
};

class LossBeforeClearTest : public GameTest, public ::testing::WithParamInterface<LossRow> {
protected:
    static StageScene* Stage() { return dynamic_cast<StageScene*>(GetObjectStageScene()); }
    static PlayStatus& Status() { return GetPlayStatus(); }

    void SetUp() override {
        GameTest::SetUp();
        // The game's own data as links, with real stage and enemy folders for
        // this test's timeline and its ram.
        const fs::path source = fs::path(ORVENNA_SOURCE_DIR) / "data";
        fs::remove("data");
        fs::create_directory("data");
        for (const auto& entry : fs::directory_iterator(source)) {
            const fs::path here = fs::path("data") / entry.path().filename();
            if (entry.path().filename() == "stage" || entry.path().filename() == "enemy") {
                fs::create_directory(here);
                for (const auto& file : fs::directory_iterator(entry.path()))
                    fs::create_symlink(file.path(), here / file.path().filename());
            } else {
                fs::create_directory_symlink(entry.path(), here);
            }
        }
        // Put where the idle ship stands, it hits the ship in the frame it
        // comes, and leaves long before the ship's invincibility ends.
        dir.Write("data/enemy/ram.lua",
                  "setting = { name = \"ram\", graph = \"enemy1\", hp = 100000, r = 10, item = { 0, 0, 0, 0 } }\n"
                  "function main()\n  Wait(20)\n  Disappear()\nend\n");
        const LossRow& row = GetParam();
        std::string timeline;
        for (int frame : row.hits) timeline += std::to_string(frame) + ",ENEMY,ram,192,368\n";
        timeline += std::to_string(row.clear) + ",CLEAR\n";
        dir.Write("data/stage/stage1.csv", timeline);
    }

    // From start-up into stage 1 with the first ship, then on until the stage
    // stops playing: the clear, a menu or the end of the scene.
    void PlayStageOne() {
        Launch();
        ASSERT_TRUE(RunUntilScreen(Screen::kTitle, kToTitle));
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntilScreen(Screen::kGameStart, kToScene));
        Tap(kKeyZ);  // to the OK row
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntilScreen(Screen::kStage, kToScene));
        ASSERT_TRUE(RunUntil([] { return !Stage() || Stage()->state() != StageScene::kPlay; }, kToAnswer))
            << "stage 1 never ended";
    }
    static std::string PauseItem(int index) {
        return static_cast<Sprite_String*>(Stage()->pauseMenu().item(index).sprite)->text();
    }
};

TEST_P(LossBeforeClearTest, TheContinueOfferComesBeforeTheNextStage) {
    PlayStageOne();
    ASSERT_EQ(Stage()->state(), StageScene::kMenu) << "the stage cleared over the lost ship";
    EXPECT_TRUE(Stage()->gameOver());
    EXPECT_EQ(Status().lives, -1);
    EXPECT_EQ(Status().stage, 1);
    EXPECT_EQ(PauseItem(StageScene::kPauseContinue), "Continue (3)");

    // Taking the continue, the clear that waited comes, and stage 2 starts
    // with the continue's lives.
    Tap(kKeyZ);
    ASSERT_EQ(Status().lives, 2);
    ASSERT_TRUE(RunUntil([] { return Stage()->fieldTransition().blendValue() == 255; }, kToDarkField));
    EXPECT_EQ(Stage()->state(), StageScene::kStageClear);
    Tap(kKeyZ);
    ASSERT_EQ(Stage()->state(), StageScene::kPlay);
    EXPECT_EQ(Status().stage, 2);
    EXPECT_EQ(Status().lives, 2);
    EXPECT_FALSE(Stage()->gameOver());
    Step();
    EXPECT_EQ(Stage()->hud().lifeRow(0)->count(), 2) << "the HUD's hearts";
    EXPECT_EQ(Stage()->stage().GetPlayer().GetState(), Object_Player::kNormal);
}

TEST_P(LossBeforeClearTest, GivingUpEndsThePlayInsteadOfTheNextStage) {
    PlayStageOne();
    ASSERT_EQ(Stage()->state(), StageScene::kMenu);
    Tap(kKeyDown);
    Tap(kKeyDown);
    Tap(kKeyZ);
    Tap(kKeyZ);  // Give Up, confirmed
    ASSERT_TRUE(RunUntilScreen(Screen::kGameOver, kToScene));
    EXPECT_EQ(Status().stage, 1);
    EXPECT_EQ(screens, (std::vector<Screen>{Screen::kTitle, Screen::kGameStart, Screen::kStage, Screen::kGameOver}));
}

TEST_P(LossBeforeClearTest, WithNoCreditLeftTheGameEndsInsteadOfTheNextStage) {
    everyLook = [] { GetPlayStatus().continuesUsed = GetPlayStatus().maxContinues; };
    PlayStageOne();
    ASSERT_TRUE(RunUntilScreen(Screen::kGameOver, kToScene));
    EXPECT_EQ(Status().stage, 1);
    EXPECT_EQ(Status().lives, -1);
}

INSTANTIATE_TEST_SUITE_P(Rows, LossBeforeClearTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<LossRow>& info) { return info.param.name; });

}  // namespace
