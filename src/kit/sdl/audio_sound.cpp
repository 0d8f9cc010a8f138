/*
 * A Sound owns either a decoded clip or a Vorbis stream. Play assigns a voice, Stop records where
 * the latest voice had reached, and MixInto adds each active voice scaled by gain_. A clip has up
 * to three voices, each with its own position. A stream has one voice, and its position lives in
 * the stream's decoder.
 */
#include "kit/sdl/audio_sound.h"

#include <algorithm>

#include "kit/kit.h"

namespace kit::sdl {

Sound::Sound(std::unique_ptr<Clip> clip) : clip_(std::move(clip)) {}
Sound::Sound(std::unique_ptr<VorbisStream> stream) : stream_(std::move(stream)) {}

// Returns the first inactive voice. When all are active it returns the one with the smallest
// order, the earliest started: with orders 5, 3, 7 it picks index 1.
int Sound::PickVoice() const {
    int pick = 0;
    for (int i = 0; i < VoiceCount(); ++i) {
        if (!voices_[i].active) return i;
        if (voices_[i].order < voices_[pick].order) pick = i;
    }
    return pick;
}

int Sound::Play(int playType, bool fromStart) {
    if (playType != kPlayBack && playType != kPlayLoop) return -1;
    const bool loop = playType == kPlayLoop;
    if (!fromStart && IsPlaying()) return 0;
    if (stream_) {
        // A stream keeps its decode position across Stop, so resuming needs no seek. Only a
        // restart, or a stream that played out, rewinds.
        if (fromStart || streamEnded_) stream_->Rewind();
        streamEnded_ = false;
    }
    latest_ = PickVoice();
    // plays_ is incremented first, so each start gets an order larger than any earlier one.
    voices_[latest_] = Voice{true, loop, fromStart ? 0 : resumeAt_, ++plays_};
    return 0;
}

void Sound::Stop() {
    // Only the latest voice's place is saved. Older overlapping voices are simply silenced.
    if (voices_[latest_].active) resumeAt_ = voices_[latest_].position;
    for (Voice& v : voices_) v.active = false;
}

bool Sound::IsPlaying() const {
    return std::any_of(voices_, voices_ + VoiceCount(), [](const Voice& v) { return v.active; });
}

void Sound::SetVolume(int volume) {
    if (volume <= 0) {
        gain_ = 0.0f;
    } else if (volume >= 255) {
        gain_ = 1.0f;
    } else {
        // Loudness follows the amplitude roughly logarithmically; the square
        // keeps low settings from sounding nearly as loud as full.
        const float v = static_cast<float>(volume) / 255.0f;
        gain_ = v * v;
    }
}

int Sound::SetLoopFrame(int64_t frame) {
    if (frame < 0) return -1;
    loopFrame_ = frame;
    return 0;
}

void Sound::MixClipVoice(Voice& voice, int index, float* out, int frames) {
    const int64_t total = clip_->frames();
    // The loop frame is stored in the file's frames and is converted here to mixer frames.
    const int64_t loopAt = clip_->ToMixFrame(loopFrame_);
    const float* samples = clip_->samples.data();
    int done = 0;
    while (done < frames) {
        if (voice.position >= total) {
            // An empty clip must stop here; otherwise looping would reset the position to 0, mix n
            // = 0 frames and repeat for ever.
            if (!voice.loop || total == 0) {
                voice.active = false;
                // The next resume of a sound whose latest voice played out starts from the
                // beginning.
                if (index == latest_) resumeAt_ = 0;
                return;
            }
            voice.position = loopAt < total ? loopAt : 0;
        }
        // n is bounded both by the frames left in the buffer and by the frames left in the clip.
        // For frames 512, done 0, total 1000, position 800, n is 200, and the next pass wraps to
        // the loop point.
        const int n = static_cast<int>(std::min<int64_t>(frames - done, total - voice.position));
        const float* from = samples + voice.position * kMixChannels;
        float* to = out + static_cast<int64_t>(done) * kMixChannels;
        for (int i = 0; i < n * kMixChannels; ++i) to[i] += from[i] * gain_;
        voice.position += n;
        done += n;
    }
}

void Sound::MixStream(float* out, int frames, std::vector<float>& scratch) {
    Voice& voice = voices_[0];
    const int got = stream_->Read(scratch.data(), frames, voice.loop, loopFrame_);
    for (int i = 0; i < got * kMixChannels; ++i) out[i] += scratch[static_cast<size_t>(i)] * gain_;
    // A short read means the stream has ended. The voice stops, and the next Play rewinds.
    if (got < frames) {
        voice.active = false;
        streamEnded_ = true;
    }
}

void Sound::MixInto(float* out, int frames, std::vector<float>& scratch) {
    if (stream_) {
        if (voices_[0].active) MixStream(out, frames, scratch);
        return;
    }
    for (int i = 0; i < kMaxVoices; ++i) {
        if (voices_[i].active) MixClipVoice(voices_[i], i, out, frames);
    }
}

}  // namespace kit::sdl
