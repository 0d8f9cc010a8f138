// One loaded sound and its playbacks: up to three overlapping ones for a
// decoded clip, one for a stream. Called under the audio device's lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/sdl/audio_source.h"

namespace kit::sdl {

class Sound {
public:
    static constexpr int kMaxVoices = 3;

    explicit Sound(std::unique_ptr<Clip> clip);
    explicit Sound(std::unique_ptr<VorbisStream> stream);

    // kPlayBack plays once, kPlayLoop loops; -1 for any other type. From
    // the start, a clip takes a free voice (or the oldest when all three
    // sound); not from the start, a silent sound goes on where it stopped
    // and a sounding one is left as it is.
    int Play(int playType, bool fromStart);
    void Stop();
    bool IsPlaying() const;
    // 0..255 on a square-law curve: 255 and above full, 0 and below silent.
    void SetVolume(int volume);
    float gain() const { return gain_; }
    // In the file's sample frames; -1 when negative. A loop frame past the
    // end loops to the start.
    int SetLoopFrame(int64_t frame);

    // Adds the sounding voices to out (frames of interleaved stereo); scratch
    // holds at least as many samples.
    void MixInto(float* out, int frames, std::vector<float>& scratch);

private:
    struct Voice {
        bool active = false;
        bool loop = false;
        int64_t position = 0;  // mixer frame of a clip
        uint64_t order = 0;    // when it was started, to find the oldest
    };

    int VoiceCount() const { return clip_ ? kMaxVoices : 1; }
    int PickVoice() const;
    void MixClipVoice(Voice& voice, int index, float* out, int frames);
    void MixStream(float* out, int frames, std::vector<float>& scratch);

    std::unique_ptr<Clip> clip_;
    std::unique_ptr<VorbisStream> stream_;
    Voice voices_[kMaxVoices];
    int latest_ = 0;             // the voice started last: its place is the one resumed
    int64_t resumeAt_ = 0;       // a clip's resume frame
    bool streamEnded_ = false;   // a stream that played out resumes from its start
    uint64_t plays_ = 0;
    int64_t loopFrame_ = 0;
    float gain_ = 1.0f;
};

}  // namespace kit::sdl
