/*
 * Shows the game-over picture and music, then leaves for the title.
 */
#include "scenes/game_over_scene.h"

#include "core/input.h"
#include "core/sound.h"
#include "scenes/scene_switches.h"

namespace Scene {

void GameOverScene::Start() {
    background_ = MakeSceneSprite("data/graph/gameover.png");
    frame_ = 0;
    PlayBGMByName("Gameover");
    FadeScreen(255, 0, kFadeInFrames, false);
}

void GameOverScene::Update() {
    if (IsLocked()) return;
    // OK counts once frame_ exceeds 60, the timeout once it exceeds 840; locked frames return
    // before the increment, so they are not counted.
    if (frame_ > kTimeOut || (frame_ > kOkDelay && IsButtonPressed(kButtonOk))) {
        LeaveScene(kFadeOutFrames, SwitchToTitleScene);
    }
    ++frame_;
}

}  // namespace Scene
