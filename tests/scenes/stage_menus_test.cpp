// The in-play menus driven by scripted buttons: pause and resume, restart,
// exit to the title, the continue menu after a game over with and without
// continues left, and giving up.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/input.h"
#include "core/play_status.h"
#include "display/window_command.h"
#include "scenes/stage_scene_fixture.h"
#include "world/object_enemy.h"
#include "world/object_player.h"
#include "world/stage.h"

namespace {

using Scene::StageScene;

constexpr char kTitleBack[] = "data/graph/title/title-back-with-plate.png";
constexpr char kGameOver[] = "data/graph/gameover.png";

struct Seen {
    int32_t state = -1;
    int32_t frame = 0;
    int pauseItem = -1;
    bool gameOver = false;
    PlayStatus status;
};

class StageMenusTest : public StageSceneTest {
protected:
    // Plays stage 1 for maxPumps frames; after update gameOverAfter the
    // game-over flag is set as the ship's last life would.
    void Play(int maxPumps) {
        GetPlayStatus().stage = 1;
        seen.clear();
        afterUpdate = [this](int u) {
            StageScene* scene = Current();
            if (!scene) return;
            seen[u] = {scene->state(), scene->stage().frame, scene->pauseMenu().current(), scene->gameOver(),
                       GetPlayStatus()};
            if (gameOverAfter == u) scene->SetGameOver();
        };
        Run(new StageScene(), maxPumps);
    }
    bool Shows(int update, const std::string& text) const {
        const auto texts = TextsAfter(update);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    std::map<int, Seen> seen;
    std::map<int, bool> dying;
    int gameOverAfter = -1;
};

TEST_F(StageMenusTest, MenuPausesTheWorldAndResumesIt) {
    // Menu, then Menu again; then Menu and Cancel.
    Press(kKeyEscape, 10);
    Press(kKeyEscape, 14);
    Press(kKeyEscape, 20);
    Press(kKeyX, 24);
    Play(30);
    EXPECT_EQ(seen[9].state, StageScene::kPlay);
    EXPECT_EQ(seen[10].state, StageScene::kMenu);
    EXPECT_EQ(SoundsAfter(10), std::vector<std::string>{"system_pause.wav"});
    EXPECT_TRUE(Shows(11, "Continue"));
    EXPECT_TRUE(Shows(11, "Exit"));
    EXPECT_EQ(seen[13].frame, seen[10].frame) << "no frame passes in the menu";
    EXPECT_EQ(seen[14].state, StageScene::kPlay);
    // The stage's music goes on where the pause stopped it.
    EXPECT_EQ(SoundsAfter(14), (std::vector<std::string>{"stage1.ogg", "system_cursor_cancel.wav"}));
    EXPECT_EQ(seen[15].frame, seen[14].frame + 1);
    EXPECT_EQ(seen[20].state, StageScene::kMenu);
    EXPECT_EQ(seen[24].state, StageScene::kPlay);
    EXPECT_FALSE(Shows(25, "Continue"));
}

TEST_F(StageMenusTest, RestartConfirmedStartsAgainFromStageOneWithANewGame) {
    Press(kKeyEscape, 10);
    Press(kKeyDown, 12);  // Restart
    Press(kKeyZ, 14);     // asks
    Press(kKeyX, 16);     // Cancel: back to the pause menu on Restart
    Press(kKeyZ, 18);
    Press(kKeyZ, 20);  // OK
    Play(30);
    EXPECT_EQ(seen[14].state, StageScene::kConfirm);
    EXPECT_TRUE(Shows(15, "OK"));
    EXPECT_TRUE(Shows(15, "Cancel"));
    EXPECT_EQ(seen[16].state, StageScene::kMenu);
    EXPECT_EQ(seen[16].pauseItem, StageScene::kPauseRestart);
    EXPECT_EQ(seen[18].state, StageScene::kConfirm);
    EXPECT_EQ(seen[20].state, StageScene::kPlay);
    EXPECT_EQ(seen[20].frame, 0);
    EXPECT_EQ(seen[21].frame, 1);
    EXPECT_EQ(UpdateOfLoad(kTitleBack), -1);
}

TEST_F(StageMenusTest, RestartResetsTheGameButKeepsTheHighScore) {
    Press(kKeyEscape, 10);
    Press(kKeyDown, 12);
    Press(kKeyZ, 14);
    Press(kKeyZ, 16);
    GetPlayStatus().stage = 1;
    afterUpdate = [](int u) {
        if (u != 12) return;
        PlayStatus& s = GetPlayStatus();
        s.score = 5000;
        s.highScore = 9000;
        s.lives = 5;
        s.bombs = 0;
        s.power = 120;
        s.kills = 7;
        s.grazes = 3;
        s.continuesUsed = 1;
    };
    Run(new StageScene(), 17);
    const PlayStatus& s = GetPlayStatus();
    EXPECT_EQ(s.stage, 1);
    EXPECT_EQ(s.score, 0);
    EXPECT_EQ(s.highScore, 9000);
    EXPECT_EQ(s.lives, 2);
    EXPECT_EQ(s.bombs, 2);
    EXPECT_EQ(s.power, 0);
    EXPECT_EQ(s.kills, 0);
    EXPECT_EQ(s.grazes, 0);
    EXPECT_EQ(s.continuesUsed, 0);
}

TEST_F(StageMenusTest, MenuLeavesTheConfirmMenuForPlay) {
    Press(kKeyEscape, 10);
    Press(kKeyDown, 12);    // Restart
    Press(kKeyZ, 14);       // asks
    Press(kKeyEscape, 16);  // back to play, nothing restarted
    Play(20);
    ASSERT_EQ(seen[14].state, StageScene::kConfirm);
    EXPECT_EQ(seen[16].state, StageScene::kPlay);
    EXPECT_EQ(SoundsAfter(16), (std::vector<std::string>{"stage1.ogg", "system_cursor_cancel.wav"}));
    EXPECT_FALSE(Shows(17, "OK"));
    EXPECT_FALSE(Shows(17, "Restart"));
    EXPECT_EQ(seen[16].frame, seen[10].frame);
    EXPECT_EQ(seen[17].frame, seen[10].frame + 1);
}

// While the ship dies the stage frame, and with it the timeline, stands still;
// the ship's own update goes on and ends the freeze.
TEST_F(StageMenusTest, TheStageStandsStillWhileTheShipDies) {
    Object_Enemy rammer;
    GetPlayStatus().stage = 1;
    seen.clear();
    afterUpdate = [&](int u) {
        StageScene* scene = Current();
        if (!scene) return;
        seen[u] = {scene->state(), scene->stage().frame, scene->pauseMenu().current(), scene->gameOver(),
                   GetPlayStatus()};
        if (u == 10) scene->stage().GetPlayer().OnHitByEnemy(rammer);
        dying[u] = scene->stage().GetPlayer().GetState() == Object_Player::kDying;
    };
    Run(new StageScene(), 30);
    ASSERT_TRUE(dying[10]);
    int lastDying = 10;
    while (dying[lastDying + 1]) ++lastDying;
    EXPECT_EQ(lastDying - 10, Object_Player::kDeathBombFrames) << "the death-bomb window";
    for (int u = 11; u <= lastDying + 1; ++u) {
        EXPECT_EQ(seen[u].frame, seen[10].frame) << u;
        EXPECT_EQ(seen[u].state, StageScene::kPlay) << u;
    }
    EXPECT_EQ(seen[lastDying + 2].frame, seen[10].frame + 1);
    EXPECT_EQ(seen[lastDying + 6].frame, seen[10].frame + 5);
}

TEST_F(StageMenusTest, ExitConfirmedFadesToTheTitle) {
    Press(kKeyEscape, 10);
    Press(kKeyUp, 12);  // the ring: up from Continue is Exit
    Press(kKeyZ, 14);
    Press(kKeyZ, 16);
    Press(kKeyEscape, 18);  // locked: ignored
    Play(45);
    EXPECT_EQ(seen[12].pauseItem, StageScene::kPauseExit);
    EXPECT_EQ(seen[18].state, StageScene::kConfirm);
    EXPECT_EQ(UpdateOfLoad(kTitleBack), 36);
    EXPECT_EQ(UpdateOfLoad(kGameOver), -1);
}

TEST_F(StageMenusTest, AGameOverOpensTheContinueMenuWhichOnlyARowCloses) {
    gameOverAfter = 9;
    Press(kKeyEscape, 12);  // ignored
    Press(kKeyX, 14);       // ignored
    Press(kKeyZ, 16);       // Continue
    Play(20);
    ASSERT_EQ(seen[10].state, StageScene::kMenu);
    EXPECT_TRUE(Shows(11, "Continue (3)"));
    EXPECT_TRUE(Shows(11, "Give Up"));
    EXPECT_TRUE(SoundsAfter(10).empty()) << "no pause sound for the continue menu";
    EXPECT_EQ(seen[12].state, StageScene::kMenu);
    EXPECT_EQ(seen[14].state, StageScene::kMenu);
    EXPECT_EQ(seen[16].state, StageScene::kPlay);
    EXPECT_FALSE(seen[16].gameOver);
    const PlayStatus& s = seen[16].status;
    EXPECT_EQ(s.continuesUsed, 1);
    EXPECT_EQ(s.power, 250);
    EXPECT_EQ(s.lives, 2);
    EXPECT_EQ(s.bombs, 2);
    EXPECT_EQ(s.score, 0);
    // Play goes on at the frame where it stopped.
    EXPECT_EQ(seen[16].frame, seen[10].frame);
    EXPECT_EQ(seen[17].frame, seen[10].frame + 1);
}

TEST_F(StageMenusTest, MenuInTheFrameOfTheGameOverOpensTheContinueMenuWithThePauseSound) {
    gameOverAfter = 9;
    Press(kKeyEscape, 10);
    Play(12);
    EXPECT_EQ(seen[10].state, StageScene::kMenu);
    EXPECT_EQ(SoundsAfter(10), std::vector<std::string>{"system_pause.wav"});
    EXPECT_TRUE(Shows(11, "Continue (3)"));
}

TEST_F(StageMenusTest, CreditsLeftOrNot) {
    struct Case {
        const char* name;
        int used;
        std::vector<std::pair<int, int>> presses;
        int gameOverScreen;  // the update that loads it, -1 for none
        const char* label;   // the first row's text after update 11
    };
    const Case cases[] = {
        {"two left", 1, {}, -1, "Continue (2)"},
        {"none left: a 5-frame fade", 3, {}, 15, nullptr},
        // A pause menu now would read "Continue (0)" and give a fourth continue.
        {"none left, Menu in the game-over frame: the same fade", 3, {{kKeyEscape, 10}}, 15, nullptr},
        {"give up", 0, {{kKeyDown, 12}, {kKeyDown, 14}, {kKeyZ, 16}, {kKeyZ, 18}}, 38, "Continue (3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        LoadGame();
        for (auto [key, update] : c.presses) Press(key, update);
        // The used continues are set once the new game has been set up.
        gameOverAfter = 9;
        GetPlayStatus().stage = 1;
        seen.clear();
        afterUpdate = [&](int u) {
            StageScene* scene = Current();
            if (!scene) return;
            if (u == 1) GetPlayStatus().continuesUsed = c.used;
            if (u == 9) scene->SetGameOver();
            seen[u].state = scene->state();
        };
        Run(new StageScene(), 45);
        EXPECT_EQ(UpdateOfLoad(kGameOver), c.gameOverScreen);
        if (c.label) {
            EXPECT_TRUE(Shows(11, c.label));
        } else {
            EXPECT_EQ(seen[10].state, StageScene::kPlay) << "no menu opens";
            EXPECT_EQ(GetPlayStatus().continuesUsed, c.used);
        }
    }
}

// A direction held as a menu opens (for the ship, or in the menu before) does
// not move its cursor: the continue menu after a loss with Up held, the pause
// menu, the confirm box, and the pause menu again when the box closes. Let go
// and pressed again, it moves as ever.
TEST_F(StageMenusTest, DirectionHeldWhenAMenuOpensMovesNothingUntilPressedAgain) {
    struct Case {
        const char* name;
        bool gameOver;  // after update 9
        std::vector<std::pair<int, int>> presses;
        std::vector<std::tuple<int, int, int>> holds;  // key, from, to
        int state;          // from update 20 to 30
        int item;           // the current row of that state's menu meanwhile
        int pressedAgain;   // the key pressed again after update 32
        int itemAfter;      // the row it leads to
    };
    const Case cases[] = {
        {"the continue menu, Up held as the last life goes", true, {}, {{kKeyUp, 5, 30}},
         StageScene::kMenu, StageScene::kPauseContinue, kKeyUp, StageScene::kPauseExit},
        {"the pause menu, Down held", false, {{kKeyEscape, 10}}, {{kKeyDown, 5, 30}},
         StageScene::kMenu, StageScene::kPauseContinue, kKeyDown, StageScene::kPauseRestart},
        {"the confirm box, Down held", false, {{kKeyEscape, 10}, {kKeyZ, 16}}, {{kKeyDown, 14, 30}},
         StageScene::kConfirm, StageScene::kConfirmOk, kKeyDown, StageScene::kConfirmCancel},
        {"the pause menu again, Down held as the box closes", false,
         {{kKeyEscape, 10}, {kKeyDown, 12}, {kKeyZ, 14}, {kKeyX, 18}}, {{kKeyDown, 17, 30}},
         StageScene::kMenu, StageScene::kPauseRestart, kKeyDown, StageScene::kPauseExit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        LoadGame();
        for (auto [key, update] : c.presses) Press(key, update);
        for (auto [key, from, to] : c.holds) Hold(key, from, to);
        Press(c.pressedAgain, 33);
        std::map<int, int> item;
        std::map<int, int32_t> state;
        GetPlayStatus().stage = 1;
        afterUpdate = [&](int u) {
            StageScene* scene = Current();
            if (!scene) return;
            if (u == 9 && c.gameOver) scene->SetGameOver();
            state[u] = scene->state();
            item[u] = (scene->state() == StageScene::kConfirm ? scene->confirmMenu() : scene->pauseMenu()).current();
        };
        Run(new StageScene(), 34);
        for (int u = 20; u <= 32; ++u) {
            ASSERT_EQ(state[u], c.state) << u;
            EXPECT_EQ(item[u], c.item) << u;
        }
        EXPECT_EQ(item[33], c.itemAfter);
    }
}

}  // namespace
