// Sound effects and streamed music on the SDL audio device, mixed by our
// own mixer in SDL's audio callback. Without an audio device the sounds are
// still loaded and keep their state, and nothing is heard.
#pragma once

#include <SDL.h>

#include <string>

#include "kit/kit.h"
#include "kit/sdl/audio_mixer.h"

namespace kit::sdl {

class Audio {
public:
    Audio();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool hasDevice() const { return device_ != 0; }

    void SetCreateType(int type);
    int Load(const std::string& path);
    int Play(int handle, int playType, bool fromStart);
    int Stop(int handle);
    int IsPlaying(int handle);
    int SetVolume(int handle, int volume);
    int SetLoopFrame(int handle, int64_t frame);
    int Delete(int handle);
    void DeleteAll();

private:
    static void SDLCALL Fill(void* self, Uint8* stream, int length);
    // Runs f on the sound under the device lock; -1 for an unknown handle.
    template <class F>
    int WithSound(int handle, F f);

    bool subsystem_ = false;
    SDL_AudioDeviceID device_ = 0;
    int createType_ = kSoundDecoded;
    Mixer mixer_;
};

}  // namespace kit::sdl
