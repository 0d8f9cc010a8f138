/*
 * Owns the sounds in a map keyed by increasing handles, and sums all of them into one float stereo
 * buffer. Remove and RemoveAll hand ownership back to the caller instead of destroying the sounds.
 */
#include "kit/sdl/audio_mixer.h"

#include <algorithm>
#include <utility>

namespace kit::sdl {

int Mixer::Add(std::unique_ptr<Sound> sound) {
    const int handle = nextHandle_++;
    sounds_[handle] = std::move(sound);
    return handle;
}

Sound* Mixer::Find(int handle) {
    auto it = sounds_.find(handle);
    return it == sounds_.end() ? nullptr : it->second.get();
}

std::unique_ptr<Sound> Mixer::Remove(int handle) {
    auto it = sounds_.find(handle);
    if (it == sounds_.end()) return nullptr;
    std::unique_ptr<Sound> sound = std::move(it->second);
    sounds_.erase(it);
    return sound;
}

std::map<int, std::unique_ptr<Sound>> Mixer::RemoveAll() { return std::exchange(sounds_, {}); }

void Mixer::Mix(float* out, int frames) {
    const size_t samples = static_cast<size_t>(frames) * kMixChannels;
    std::fill(out, out + samples, 0.0f);
    // Scratch only ever grows and is kept between calls, so the mix allocates only when a larger
    // buffer than before is asked for.
    if (scratch_.size() < samples) scratch_.resize(samples);
    for (auto& [handle, sound] : sounds_) sound->MixInto(out, frames, scratch_);
    // The sum of several sounds can exceed plus or minus 1, so clipping happens once, after every
    // sound has been added.
    for (size_t i = 0; i < samples; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace kit::sdl
