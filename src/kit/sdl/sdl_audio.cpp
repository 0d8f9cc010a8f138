// First cut of the audio component: silent. The mixer replaces the bodies below.
#include "kit/sdl/sdl_audio.h"

#include "kit/sdl/sdl_backend.h"

namespace kit::sdl {

Audio::Audio() = default;
Audio::~Audio() = default;

void SdlBackend::SetSoundCreateType(int) {}
int SdlBackend::LoadSound(const std::string&) { return -1; }
int SdlBackend::PlaySound(int, int, bool) { return -1; }
int SdlBackend::StopSound(int) { return -1; }
int SdlBackend::IsSoundPlaying(int) { return -1; }
int SdlBackend::SetSoundVolume(int, int) { return -1; }
int SdlBackend::SetSoundLoopSample(int, int64_t) { return -1; }
int SdlBackend::DeleteSound(int) { return -1; }
void SdlBackend::DeleteAllSounds() {}

}  // namespace kit::sdl
