/*
 * Owns the SDL audio subsystem and one output device, feeds the device's callback from the Mixer,
 * and carries out the backend's sound calls. SDL calls Fill on its audio thread. Every game-thread
 * call that touches mixer_ therefore holds the device lock through DeviceLock, so the two never
 * run at the same time. If the subsystem or the device fails to open, sounds still load and keep
 * their state. DeviceLock then locks nothing, and nothing is heard.
 */
#include "kit/sdl/sdl_audio.h"

#include <map>

#include "kit/sdl/sdl_backend.h"

namespace kit::sdl {

namespace {

// The device lock as a scoped guard; nothing to lock without a device.
class DeviceLock {
public:
    // A device id of 0 means no device was opened, so locking is skipped.
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

}  // namespace

Audio::Audio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        kit::Log(std::string("orvenna: no audio (") + SDL_GetError() + "); the game runs silently");
        return;
    }
    // Recorded so the destructor quits only a subsystem this object started.
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = kMixChannels;
    // Asks for 1024 frames per callback.
    want.samples = 1024;
    want.callback = Fill;
    want.userdata = this;
    // No allowed changes: SDL converts our format to whatever the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
        kit::Log(std::string("orvenna: no audio device (") + SDL_GetError() + "); the game runs silently");
        return;
    }
    // SDL opens devices paused; unpausing starts the calls to Fill.
    SDL_PauseAudioDevice(device_, 0);
}

// The device is closed in the body, before members are destroyed. This stops the callback before
// mixer_ goes away.
Audio::~Audio() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLCALL Audio::Fill(void* self, Uint8* stream, int length) {
    auto* audio = static_cast<Audio*>(self);
    // length is in bytes, so it is divided by the bytes in one frame. With 2 float channels, 8192
    // bytes give 1024 frames.
    audio->mixer_.Mix(reinterpret_cast<float*>(stream), length / (kMixChannels * static_cast<int>(sizeof(float))));
}

template <class F>
int Audio::WithSound(int handle, F f) {
    DeviceLock lock(device_);
    Sound* sound = mixer_.Find(handle);
    // Returns f's result while the lock is still held, or -1 without calling f.
    return sound ? f(*sound) : -1;
}

void Audio::SetCreateType(int type) {
    // Any other value is ignored and the previous type is kept.
    if (type == kSoundDecoded || type == kSoundStreamed) createType_ = type;
}

// The file read and the decoding run without the lock, so a slow decode does not hold up the
// callback. Only the Add below is locked.
int Audio::Load(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!kit::ReadWholeFile(path, bytes)) return -1;
    std::string error;
    std::unique_ptr<Sound> sound;
    // Streams are decoded while they play; WAV files are small enough to hold whole.
    if (createType_ == kSoundStreamed && IsOgg(bytes)) {
        if (auto stream = VorbisStream::Open(std::move(bytes), error)) sound = std::make_unique<Sound>(std::move(stream));
    } else if (auto clip = DecodeClip(bytes, error)) {
        sound = std::make_unique<Sound>(std::move(clip));
    }
    if (!sound) {
        kit::Log("orvenna: cannot load the sound " + path + ": " + error);
        return -1;
    }
    DeviceLock lock(device_);
    return mixer_.Add(std::move(sound));
}

int Audio::Play(int handle, int playType, bool fromStart) {
    return WithSound(handle, [&](Sound& s) { return s.Play(playType, fromStart); });
}

int Audio::Stop(int handle) {
    return WithSound(handle, [](Sound& s) {
        s.Stop();
        return 0;
    });
}

int Audio::IsPlaying(int handle) {
    return WithSound(handle, [](Sound& s) { return s.IsPlaying() ? 1 : 0; });
}

int Audio::SetVolume(int handle, int volume) {
    return WithSound(handle, [&](Sound& s) {
        s.SetVolume(volume);
        return 0;
    });
}

int Audio::SetLoopFrame(int handle, int64_t frame) {
    return WithSound(handle, [&](Sound& s) { return s.SetLoopFrame(frame); });
}

// removed is destroyed after the inner scope ends, so the Sound is freed outside the device lock.
int Audio::Delete(int handle) {
    std::unique_ptr<Sound> removed;
    {
        DeviceLock lock(device_);
        removed = mixer_.Remove(handle);
    }
    return removed ? 0 : -1;
}

void Audio::DeleteAll() {
    // Declared before the lock, so it is destroyed after the lock is released. The sounds are
    // freed without blocking the callback.
    std::map<int, std::unique_ptr<Sound>> removed;
    DeviceLock lock(device_);
    removed = mixer_.RemoveAll();
}

// ------------------------------------------------------ the kit's sound group --

void SdlBackend::SetSoundCreateType(int type) {
    if (audio_) audio_->SetCreateType(type);
}
// Every sound call answers -1, or does nothing, while there is no Audio object, as before Init or
// after End.
int SdlBackend::LoadSound(const std::string& path) { return audio_ ? audio_->Load(path) : -1; }
int SdlBackend::PlaySound(int handle, int playType, bool fromStart) {
    return audio_ ? audio_->Play(handle, playType, fromStart) : -1;
}
int SdlBackend::StopSound(int handle) { return audio_ ? audio_->Stop(handle) : -1; }
int SdlBackend::IsSoundPlaying(int handle) { return audio_ ? audio_->IsPlaying(handle) : -1; }
int SdlBackend::SetSoundVolume(int handle, int volume) { return audio_ ? audio_->SetVolume(handle, volume) : -1; }
int SdlBackend::SetSoundLoopSample(int handle, int64_t frame) {
    return audio_ ? audio_->SetLoopFrame(handle, frame) : -1;
}
int SdlBackend::DeleteSound(int handle) { return audio_ ? audio_->Delete(handle) : -1; }
void SdlBackend::DeleteAllSounds() {
    if (audio_) audio_->DeleteAll();
}

}  // namespace kit::sdl
