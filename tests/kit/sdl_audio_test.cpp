/*
 * Tests kit::sdl::Audio once with SDL's disk driver, which writes the mixed output to a file, and
 * once with a driver name that cannot open, where every call still works without a device. The
 * ramp WAV puts its frame number into its sample values, so the raw float output can be turned
 * back into the frame that was playing and checked against the loop point. The SDL environment
 * variables are set before Audio is constructed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "kit/sdl/sdl_audio.h"
#include "support/test_dirs.h"
#include "support/wav_bytes.h"

namespace {

// A stereo ramp: frame i holds 8 (i + 1) on both channels.
constexpr int kFrames = 2000;
// Playback that reaches the last frame goes on from this frame.
constexpr int kLoop = 500;

std::string RampWav() {
    std::vector<int16_t> samples;
    // Frame i holds 8 (i + 1), so even frame 0 is non-zero and stands out from the silence before
    // the sound starts.
    for (int i = 0; i < kFrames; ++i) samples.insert(samples.end(), 2, static_cast<int16_t>(8 * (i + 1)));
    return WavBytes(samples, 2, kit::sdl::kMixRate);
}

// Gives 0 while the driver has not yet made the file.
int64_t FileBytes(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : 0;
}

}  // namespace

// The disk driver writes the mixed output to a file faster than real time.
TEST(SdlAudio, DiskOutputLoopsAtTheLoopFrame) {
    ScopedTempDir dir;
    dir.Write("ramp.wav", RampWav());
    const std::string out = dir.path() + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    {
        kit::sdl::Audio audio;
        ASSERT_TRUE(audio.hasDevice());
        const int h = audio.Load("ramp.wav");
        ASSERT_GT(h, 0);
        ASSERT_EQ(audio.SetLoopFrame(h, kLoop), 0);
        ASSERT_EQ(audio.Play(h, kit::kPlayLoop, true), 0);
        // The output holds 4-byte floats, two to a frame, so this waits for 4 * kFrames more
        // frames, at most about 2000 calls of 1 ms.
        const int64_t wanted = FileBytes(out) + int64_t{kFrames} * 4 * 8;
        for (int i = 0; i < 2000 && FileBytes(out) < wanted; ++i) SDL_Delay(1);
        EXPECT_EQ(audio.IsPlaying(h), 1);
        EXPECT_EQ(audio.Delete(h), 0);
        // A deleted handle is unknown and IsPlaying gives -1.
        EXPECT_EQ(audio.IsPlaying(h), -1);
    }
    std::ifstream in(out, std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> mixed(raw.size() / sizeof(float));
    std::memcpy(mixed.data(), raw.data(), mixed.size() * sizeof(float));
    size_t start = 0;
    while (start < mixed.size() && mixed[start] == 0.0f) ++start;
    ASSERT_LT(start + size_t{kFrames} * 4, mixed.size());
    // An even start means the first sound sample is a left channel sample, so 2 * n picks frame
    // n's left channel.
    ASSERT_EQ(start % 2, 0u);
    // Turns the float back into the 16-bit sample and divides by the ramp's step: frame 0 holds 8,
    // read back as 8 / 32768, which becomes 8, then 1, then 0.
    auto frameAt = [&](size_t n) { return static_cast<int>(std::lround(mixed[start + 2 * n] * 32768.0f / 8.0f)) - 1; };
    for (int n = 0; n < kFrames + 2 * (kFrames - kLoop); ++n) {
        // The first 2000 frames play in order, then frames 500 to 1999 repeat with a period of
        // 1500: n = 2000 gives 500, n = 3499 gives 1999 and n = 3500 gives 500 again.
        const int expected = n < kFrames ? n : kLoop + (n - kFrames) % (kFrames - kLoop);
        ASSERT_EQ(frameAt(static_cast<size_t>(n)), expected) << n;
    }
}

// Without a device, loading, playing, setting the volume and stopping succeed, nothing counts as
// playing, and a missing file still fails; after DeleteAll the old handle is unknown.
TEST(SdlAudio, WithoutADeviceEverythingStillWorksSilently) {
    ScopedTempDir dir;
    dir.Write("ramp.wav", RampWav());
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    kit::sdl::Audio audio;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_NE(err.find("runs silently"), std::string::npos) << err;
    const int h = audio.Load("ramp.wav");
    ASSERT_GT(h, 0);
    EXPECT_EQ(audio.Play(h, kit::kPlayBack, true), 0);
    EXPECT_EQ(audio.SetVolume(h, 650), 0);
    EXPECT_EQ(audio.Stop(h), 0);
    EXPECT_EQ(audio.IsPlaying(h), 0);
    EXPECT_EQ(audio.Load("missing.wav"), -1);
    audio.DeleteAll();
    EXPECT_EQ(audio.Play(h, kit::kPlayBack, true), -1);
}
