// A request to end the game (SIGTERM: a logout, `kill`; SIGINT: Ctrl+C)
// while a message box is up. In play the game turns such a request into a
// closed window, which its thread sees at its next frame; but a box holds
// the thread that shows it until the player answers (SDL shows its box from
// a child process and waits for it, deaf to signals), so the request would
// wait for the player. While a box is up, a request ends the game at once
// instead, as the game would end once the box were answered; and the box's
// own process goes with the game, however the game ends.
#pragma once

#include "kit/kit.h"

namespace kit {

// One lives on the thread that shows a box, for as long as the box is up.
// Boxes up at once on two threads: a request ends the game with a failure
// when either says so.
class ShownBox {
public:
    explicit ShownBox(AfterBox after);
    ~ShownBox();
    ShownBox(const ShownBox&) = delete;
    ShownBox& operator=(const ShownBox&) = delete;

private:
    AfterBox after_;
};

}  // namespace kit
