// Keyboard and first-joypad state for the SDL back end.
//
// Key and pad-button presses are latched as their events arrive, so a press
// and release that both fall between two reads still reads as down once.
// Each read first takes the key and controller events waiting in SDL's queue
// (the rest stay for the window's pump), so input does not lag a frame
// behind the pump in the frame order.
//
// Joypad word of the first game controller: 0x1 down, 0x2 left, 0x4 right,
// 0x8 up from the d-pad or the left stick (outside a 35% dead zone), then
// 0x10 << i for the buttons in this order, chosen so the bits' display names
// (A B C X Y Z L R START M ...) fall on the like-named buttons of a common pad:
//   0 A, 1 B, 2 right shoulder, 3 X, 4 Y, 5 left shoulder, 6 left trigger,
//   7 right trigger, 8 Start, 9 Back, 10 left stick, 11 right stick,
//   12 Guide, 13 Misc1, 14..17 paddles 1..4, 18 touchpad.
// When the pad in use is unplugged the next one plugged in (or already there)
// takes its place.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>

namespace kit::sdl {

class Input {
public:
    Input();  // starts SDL's game-controller support; without it, keyboard alone
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    void HandleEvent(const SDL_Event& event);
    void ReadKeys(uint8_t states[256]);
    uint32_t ReadPad();

private:
    void TakeInputEvents();
    void OpenFirstController();
    void ClosePad();

    bool controllers_ = false;
    SDL_GameController* pad_ = nullptr;
    SDL_JoystickID padId_ = -1;
    std::array<uint8_t, 256> latchedKeys_{};
    uint32_t latchedPad_ = 0;
};

// The joypad word of a controller's present state.
uint32_t PadBits(SDL_GameController* pad);
// The display name of a key number: the game's own for keys such as Enter or
// Left Shift, the keyboard layout's character for the others; "" when the
// number has no key.
std::string KeyNumberName(int keyNumber);

}  // namespace kit::sdl
