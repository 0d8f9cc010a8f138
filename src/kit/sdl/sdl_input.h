// Keyboard and joypad state for the kit.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace kit::sdl {

class Input {
public:
    Input();
    ~Input();
    void BeginPump();
    void HandleEvent(const SDL_Event& event);
};

}  // namespace kit::sdl
