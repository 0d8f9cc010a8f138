// The sounds by handle and the mix of all of them into one stereo buffer.
// Every call is made under the audio device's lock (Mix by SDL itself).
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "kit/sdl/audio_sound.h"

namespace kit::sdl {

class Mixer {
public:
    // Handles start at 1 and are never reused.
    int Add(std::unique_ptr<Sound> sound);
    Sound* Find(int handle);
    // The removed sound, to be freed outside the lock; null when unknown.
    std::unique_ptr<Sound> Remove(int handle);
    std::map<int, std::unique_ptr<Sound>> RemoveAll();
    // Overwrites out with frames of interleaved stereo, clipped to -1..1.
    void Mix(float* out, int frames);

private:
    std::map<int, std::unique_ptr<Sound>> sounds_;
    int nextHandle_ = 1;
    std::vector<float> scratch_;
};

}  // namespace kit::sdl
