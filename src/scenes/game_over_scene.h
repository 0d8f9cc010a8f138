// The screen that ends a game, lost or won: one picture and its music; OK
// returns to the title once the picture has faded in, and the title comes by
// itself after a while.
#pragma once

#include "scenes/system_scene.h"

namespace Scene {

class GameOverScene : public SystemScene {
public:
    static constexpr int kFadeInFrames = 60;
    static constexpr int kOkDelay = 60;
    static constexpr int kTimeOut = 840;
    static constexpr int kFadeOutFrames = 30;

    void Update() override;
    void Start() override;

private:
    int frame_ = 0;
};

}  // namespace Scene
