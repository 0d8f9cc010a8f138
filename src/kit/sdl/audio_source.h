// Sounds in the mixer's own format: interleaved float stereo at the mixer's
// rate. Effects are decoded whole (Clip); music is decoded while it plays
// (VorbisStream) from a copy of the file held in memory, so the audio thread
// never enters the file layer.
#pragma once

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit::sdl {

inline constexpr int kMixRate = 44100;
inline constexpr int kMixChannels = 2;

// A whole sound at the mixer's rate. Loop frames are given in the file's own
// sample frames, so the clip keeps the file's rate to convert them.
struct Clip {
    std::vector<float> samples;  // interleaved stereo
    int sourceRate = kMixRate;

    int64_t frames() const { return static_cast<int64_t>(samples.size()) / kMixChannels; }
    // The mixer frame that a frame of the file lands on.
    int64_t ToMixFrame(int64_t sourceFrame) const;
};

// True when the bytes begin like an Ogg file (anything else is tried as WAV).
bool IsOgg(const std::vector<uint8_t>& bytes);

// Decodes a WAV or Ogg Vorbis file whole; null with the reason in error.
std::unique_ptr<Clip> DecodeClip(const std::vector<uint8_t>& bytes, std::string& error);

// An Ogg Vorbis file decoded on demand, looping back to a frame of its own.
class VorbisStream {
public:
    // Null with the reason in error when the bytes are not a usable Ogg Vorbis file.
    static std::unique_ptr<VorbisStream> Open(std::vector<uint8_t> bytes, std::string& error);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    // The file as the reader sees it: the bytes and a read position.
    struct Memory {
        std::vector<uint8_t> bytes;
        size_t cursor = 0;
    };

    int sourceRate() const { return rate_; }
    int64_t totalFrames() const { return total_; }
    // Back to the start, dropping what was decoded ahead.
    void Rewind();
    // Writes up to frames mixer frames to out. At the end of the file a
    // looping read goes on from loopFrame (the start when loopFrame is past
    // the end); otherwise it returns fewer frames than asked, and 0 from
    // then on until Rewind.
    int Read(float* out, int frames, bool loop, int64_t loopFrame);

private:
    VorbisStream() = default;
    // Decodes one block into the converter; false at the end of the file.
    bool DecodeBlock();

    Memory memory_;
    OggVorbis_File file_{};
    bool fileOpen_ = false;
    SDL_AudioStream* converter_ = nullptr;
    int channels_ = 0;
    int rate_ = 0;
    int64_t total_ = 0;
    bool ended_ = false;
    std::vector<float> block_;
};

}  // namespace kit::sdl
