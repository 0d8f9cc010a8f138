// Sound effects and streamed music on the SDL audio device.
#pragma once

namespace kit::sdl {

class Audio {
public:
    Audio();
    ~Audio();
};

}  // namespace kit::sdl
