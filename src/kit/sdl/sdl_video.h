// Images, drawing, 3D and text on the OpenGL context of the window.
#pragma once

#include <SDL.h>

#include <string>

#include "kit/backend.h"

namespace kit::sdl {

class Video {
public:
    Video(SDL_Window* window, const ScreenConfig& config);
    ~Video();
    // false, with the reason, when the context cannot draw.
    bool Init(std::string& error);
    void Clear();
    void Present();

private:
    SDL_Window* window_;
    ScreenConfig config_;
};

}  // namespace kit::sdl
