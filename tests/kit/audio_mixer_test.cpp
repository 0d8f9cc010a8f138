/*
 * Tests the software mixer and the clip decoder. Ramp makes a clip whose sample values number its
 * frames, and Heard mixes into an interleaved stereo buffer and turns each left sample back into
 * that number, with -1 for silence, so each test compares which source frames were heard, in
 * order. Sounds are added to a Mixer, which returns a handle for reaching them again through Find.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kit/kit.h"
#include "kit/sdl/audio_mixer.h"
#include "support/wav_bytes.h"

using kit::sdl::Clip;
using kit::sdl::Mixer;
using kit::sdl::Sound;

namespace {

// Frame i of the ramp holds (i + 1) / 10000 on both channels, so every
// output frame tells which source frame it came from.
std::unique_ptr<Clip> Ramp(int frames) {
    auto clip = std::make_unique<Clip>();
    // Two copies per frame give the left and right samples; frame 0 holds 0.0001.
    for (int i = 0; i < frames; ++i) clip->samples.insert(clip->samples.end(), 2, (i + 1) / 10000.0f);
    return clip;
}

// The source frames heard, decoded back from the left channel.
std::vector<int> Heard(Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    mixer.Mix(out.data(), frames);
    std::vector<int> heard;
    // 0.0001 rounds back to 1 and so to frame 0, while a silent 0 becomes -1.
    for (int i = 0; i < frames; ++i) heard.push_back(static_cast<int>(std::lround(out[2 * i] * 10000.0f)) - 1);
    return heard;
}

std::vector<int> Range(int from, int to) {
    std::vector<int> r;
    for (int i = from; i < to; ++i) r.push_back(i);
    return r;
}

std::vector<int> Concat(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace

TEST(AudioMixer, LoopGoesBackToTheLoopFrame) {
    Mixer mixer;
    const int h = mixer.Add(std::make_unique<Sound>(Ramp(100)));
    ASSERT_EQ(mixer.Find(h)->SetLoopFrame(40), 0);
    ASSERT_EQ(mixer.Find(h)->Play(kit::kPlayLoop, true), 0);
    // 220 frames: all 100, then frames 40 to 99 twice, 60 each.
    EXPECT_EQ(Heard(mixer, 220), Concat({Range(0, 100), Range(40, 100), Range(40, 100)}));
    EXPECT_TRUE(mixer.Find(h)->IsPlaying());
}

TEST(AudioMixer, LoopFramePastTheEndLoopsToTheStart) {
    Mixer mixer;
    const int h = mixer.Add(std::make_unique<Sound>(Ramp(50)));
    mixer.Find(h)->SetLoopFrame(500);
    // The loop frame stays 500, past the end of the 50-frame clip, so the loop restarts at 0: 50 +
    // 50 + 20 = 120 frames.
    EXPECT_EQ(mixer.Find(h)->SetLoopFrame(-1), -1);  // rejected: 500 stays
    mixer.Find(h)->Play(kit::kPlayLoop, true);
    EXPECT_EQ(Heard(mixer, 120), Concat({Range(0, 50), Range(0, 50), Range(0, 20)}));
}

TEST(AudioMixer, OnceEndsAndFallsSilent) {
    Mixer mixer;
    const int h = mixer.Add(std::make_unique<Sound>(Ramp(30)));
    mixer.Find(h)->Play(kit::kPlayBack, true);
    // The clip's 30 frames, then 10 of silence, and the sound no longer plays.
    EXPECT_EQ(Heard(mixer, 40), Concat({Range(0, 30), std::vector<int>(10, -1)}));
    EXPECT_FALSE(mixer.Find(h)->IsPlaying());
}

TEST(AudioMixer, ResumeGoesOnWhereItStopped) {
    Mixer mixer;
    const int h = mixer.Add(std::make_unique<Sound>(Ramp(100)));
    Sound& s = *mixer.Find(h);
    s.Play(kit::kPlayLoop, true);
    Heard(mixer, 30);
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(Heard(mixer, 5), std::vector<int>(5, -1));
    // Play with false resumes at frame 30, where the 30 mixed frames left off; the 5 frames mixed
    // while stopped did not advance it.
    s.Play(kit::kPlayLoop, false);
    EXPECT_EQ(Heard(mixer, 10), Range(30, 40));
    // Resuming a sound that sounds changes nothing.
    s.Play(kit::kPlayLoop, false);
    EXPECT_EQ(Heard(mixer, 10), Range(40, 50));
    // From the start rewinds even after a stop.
    s.Stop();
    s.Play(kit::kPlayLoop, true);
    EXPECT_EQ(Heard(mixer, 3), Range(0, 3));
}

TEST(AudioMixer, ResumeAfterPlayingOutStartsOver) {
    Mixer mixer;
    const int h = mixer.Add(std::make_unique<Sound>(Ramp(20)));
    Sound& s = *mixer.Find(h);
    s.Play(kit::kPlayBack, true);
    Heard(mixer, 25);
    // The 20-frame clip has played out, so resuming starts again from frame 0.
    s.Play(kit::kPlayBack, false);
    EXPECT_EQ(Heard(mixer, 5), Range(0, 5));
}

TEST(AudioMixer, AtMostThreeVoicesAndTheOldestMakesWay) {
    Mixer mixer;
    const int h = mixer.Add(std::make_unique<Sound>(Ramp(1000)));
    Sound& s = *mixer.Find(h);
    std::vector<float> out(2);
    // Voices started 10 frames apart; the fourth replaces the first.
    for (int i = 0; i < 3; ++i) {
        s.Play(kit::kPlayBack, true);
        Heard(mixer, 10);
    }
    s.Play(kit::kPlayBack, true);
    // One output frame is the sum of the voices' samples, each voice at its own position.
    mixer.Mix(out.data(), 1);
    // Voices at frames 20, 10 and 0; the first (at 30) is gone.
    EXPECT_NEAR(out[0], (21 + 11 + 1) / 10000.0f, 1e-6f);
}

TEST(AudioMixer, VolumeBounds) {
    struct Case {
        int volume;
        float gain;
    };
    // Gain is the volume squared over 255 squared (65025), with volumes at or below 0 giving 0 and
    // at or above 255 giving 1; 128 gives about 0.252.
    for (Case c : {Case{-20, 0.0f}, Case{0, 0.0f}, Case{1, 1.0f / 65025.0f}, Case{128, 128.0f * 128.0f / 65025.0f},
                   Case{254, 254.0f * 254.0f / 65025.0f}, Case{255, 1.0f}, Case{256, 1.0f}, Case{650, 1.0f}}) {
        Sound s(Ramp(1));
        s.SetVolume(c.volume);
        EXPECT_FLOAT_EQ(s.gain(), c.gain) << c.volume;
    }
    Mixer mixer;
    const int h = mixer.Add(std::make_unique<Sound>(Ramp(10)));
    mixer.Find(h)->SetVolume(0);
    mixer.Find(h)->Play(kit::kPlayBack, true);
    // At gain 0 the playing sound adds nothing, so all five frames read as silence.
    EXPECT_EQ(Heard(mixer, 5), std::vector<int>(5, -1));
}

TEST(AudioMixer, LoudSumsAreClipped) {
    Mixer mixer;
    auto loud = std::make_unique<Clip>();
    loud->samples = {0.8f, -0.8f};
    const int h = mixer.Add(std::make_unique<Sound>(std::move(loud)));
    for (int i = 0; i < 3; ++i) mixer.Find(h)->Play(kit::kPlayBack, true);
    std::vector<float> out(2);
    // Three voices of 0.8 sum to 2.4 on the left and -2.4 on the right, clipped to 1 and -1.
    mixer.Mix(out.data(), 1);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], -1.0f);
}

TEST(AudioMixer, UnknownPlayTypeAndRemovedHandles) {
    Mixer mixer;
    const int a = mixer.Add(std::make_unique<Sound>(Ramp(10)));
    const int b = mixer.Add(std::make_unique<Sound>(Ramp(10)));
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    // Play type 2 is refused with -1 and leaves the sound silent.
    EXPECT_EQ(mixer.Find(a)->Play(2, true), -1);
    EXPECT_FALSE(mixer.Find(a)->IsPlaying());
    EXPECT_NE(mixer.Remove(a), nullptr);
    EXPECT_EQ(mixer.Find(a), nullptr);
    // Remove hands the sound back once; a second Remove of the same handle gives nullptr.
    EXPECT_EQ(mixer.Remove(a), nullptr);
    const int c = mixer.Add(std::make_unique<Sound>(Ramp(10)));
    EXPECT_GT(c, b);  // never reused
    // RemoveAll hands back the two sounds still held, b and c.
    EXPECT_EQ(mixer.RemoveAll().size(), 2u);
    EXPECT_EQ(mixer.Find(c), nullptr);
}

TEST(AudioDecode, WavIsConvertedToStereoAtTheMixRate) {
    const std::string wav = WavBytes({1000, -1000, 2000, 3000}, 1, 22050);
    std::string error;
    auto clip = kit::sdl::DecodeClip(std::vector<uint8_t>(wav.begin(), wav.end()), error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->sourceRate, 22050);
    // Four mono samples at 22050 become about eight frames at the mix rate, within one frame.
    EXPECT_NEAR(clip->frames(), 8, 1);  // twice the frames at twice the rate
    EXPECT_EQ(clip->ToMixFrame(100), 200);
    // Mono input is copied to both channels, so each left sample equals its right.
    for (size_t i = 0; i + 1 < clip->samples.size(); i += 2) EXPECT_EQ(clip->samples[i], clip->samples[i + 1]);
}

TEST(AudioDecode, GarbageIsRefusedWithAReason) {
    std::string error;
    // A RIFF header cut short after six bytes.
    EXPECT_EQ(kit::sdl::DecodeClip({'R', 'I', 'F', 'F', 1, 2}, error), nullptr);
    EXPECT_FALSE(error.empty());
    error.clear();
    // An Ogg start cut short.
    EXPECT_EQ(kit::sdl::DecodeClip({'O', 'g', 'g', 'S', 0, 0, 0}, error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(kit::sdl::VorbisStream::Open({}, error), nullptr);
}
