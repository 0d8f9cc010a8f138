// A seeded player for unattended runs: each frame it looks at the world and
// chooses the buttons to hold. In play it keeps firing, steers away from the
// bullets, lasers and bodies that could reach the ship soon, bombs when no
// move escapes a hit, and otherwise drifts under the enemies; it skips talks,
// takes the continue offer and presses OK on every other screen. The same seed
// and the same game give the same choices, so a run repeats exactly.
#pragma once

#include <cstdint>
#include <random>

#include "world/vec2.h"

class Stage;
namespace Scene {
class StageScene;
}

namespace bot {

// One bit per InputButton.
using Buttons = uint32_t;

// How far the bot falls short of a perfect player, so that it also dies,
// continues and loses games.
struct Flaws {
    // The chance each frame that it stops looking for a while and flies on
    // blindly as it was.
    double lapses = 0.0;
    // The chance that it gives up when offered to continue.
    double giveUps = 0.0;
};

class DodgingBot {
public:
    explicit DodgingBot(uint32_t seed, Flaws flaws = {});

    // The buttons to hold in the next update, from the game as it stands after
    // the last one.
    Buttons Decide();
    // The key states (256 entries) that hold exactly these buttons under the
    // current key bindings.
    static void PressKeys(Buttons buttons, uint8_t keys[256]);

private:
    struct Move {
        Vec2 direction;  // each axis -1, 0 or 1
        bool slow = false;
    };

    Buttons DecideInStage(Scene::StageScene& scene);
    Buttons AnswerOffer(Scene::StageScene& scene);
    bool Chance(double p);
    Buttons Fly(Stage& stage);
    static Buttons MoveButtons(const Move& move);
    // A new press of the button every other frame, since screens act on presses.
    Buttons Tap(int button) const;

    std::mt19937 random_;
    int64_t frame_ = 0;
    // What the update before the next one will do, since it was chosen a frame ago.
    Move last_;
    bool bombedLastFrame_ = false;
    Flaws flaws_;
    int blindFrames_ = 0;
    // Whether it gives up at the continue offer now standing, once drawn.
    bool offerDrawn_ = false;
    bool givingUp_ = false;
};

}  // namespace bot
