/*
 * Decodes sound files into the mixer's format. WAV goes through SDL's loader; Ogg Vorbis goes
 * through vorbisfile, reading from memory via the MemoryCursor callbacks. SDL_AudioStream converts
 * both to float stereo at kMixRate. DecodeClip chooses by the "OggS" signature and builds an Ogg
 * clip by reading a VorbisStream to its end. VorbisStream decodes blocks into its converter on
 * demand inside Read, seeking back at the end of the file when looping.
 */
#include "kit/sdl/audio_source.h"

#include <algorithm>
#include <cstring>

namespace kit::sdl {

namespace {

// This is the number of frames asked of vorbisfile in each read, and the chunk size used when an
// Ogg clip is decoded whole.
constexpr int kBlockFrames = 1024;
// The bytes in one mixer frame: two floats, which is 8 bytes with 4-byte floats.
constexpr int kMixFrameBytes = kMixChannels * static_cast<int>(sizeof(float));

SDL_AudioStream* NewConverter(SDL_AudioFormat format, int channels, int rate) {
    return SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS, kMixChannels, kMixRate);
}

// Everything the converter holds, appended to out.
void Drain(SDL_AudioStream* converter, std::vector<float>& out) {
    const int available = SDL_AudioStreamAvailable(converter);
    if (available <= 0) return;
    const size_t at = out.size();
    // The vector is first sized for all available bytes, then shrunk to what SDL_AudioStreamGet
    // returned, so a short or negative get keeps only the data actually copied.
    out.resize(at + static_cast<size_t>(available) / sizeof(float));
    const int got = SDL_AudioStreamGet(converter, out.data() + at, available);
    out.resize(at + static_cast<size_t>(std::max(got, 0)) / sizeof(float));
}

std::unique_ptr<Clip> DecodeWav(const std::vector<uint8_t>& bytes, std::string& error) {
    SDL_AudioSpec spec{};
    Uint8* pcm = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &pcm, &length)) {
        error = std::string("not a readable WAV or Ogg Vorbis file (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_AudioStream* converter = NewConverter(spec.format, spec.channels, spec.freq);
    if (!converter) {
        SDL_FreeWAV(pcm);
        error = std::string("unsupported WAV format (") + SDL_GetError() + ")";
        return nullptr;
    }
    auto clip = std::make_unique<Clip>();
    clip->sourceRate = spec.freq;
    // The flush makes the converter release the tail it holds back for resampling, so the clip
    // keeps its last frames.
    const bool put = SDL_AudioStreamPut(converter, pcm, static_cast<int>(length)) == 0 &&
                     SDL_AudioStreamFlush(converter) == 0;
    // pcm is freed before put is checked, so it is released on both paths.
    SDL_FreeWAV(pcm);
    if (put) Drain(converter, clip->samples);
    SDL_FreeAudioStream(converter);
    if (!put) {
        error = std::string("cannot convert the WAV data (") + SDL_GetError() + ")";
        return nullptr;
    }
    return clip;
}

std::unique_ptr<Clip> DecodeOgg(const std::vector<uint8_t>& bytes, std::string& error) {
    auto stream = VorbisStream::Open(bytes, error);
    if (!stream) return nullptr;
    auto clip = std::make_unique<Clip>();
    clip->sourceRate = stream->sourceRate();
    std::vector<float> block(static_cast<size_t>(kBlockFrames) * kMixChannels);
    for (;;) {
        const int frames = stream->Read(block.data(), kBlockFrames, false, 0);
        clip->samples.insert(clip->samples.end(), block.begin(), block.begin() + frames * kMixChannels);
        // A short read marks the end of the file. A file whose length is an exact multiple of 1024
        // frames ends with one extra read that returns 0.
        if (frames < kBlockFrames) break;
    }
    return clip;
}

// The Ogg reader's view of the bytes held in memory.
struct MemoryCursor {
    // Works in whole items, like fread: with size 4, 10 bytes left and count 5, it copies 2 items
    // (8 bytes) and moves the cursor by 8.
    static size_t Read(void* ptr, size_t size, size_t count, void* source) {
        auto* s = static_cast<VorbisStream::Memory*>(source);
        if (size == 0) return 0;
        const size_t n = std::min(count, (s->bytes.size() - s->cursor) / size);
        if (n == 0) return 0;
        std::memcpy(ptr, s->bytes.data() + s->cursor, n * size);
        s->cursor += n * size;
        return n;
    }
    static int Seek(void* source, ogg_int64_t offset, int whence) {
        auto* s = static_cast<VorbisStream::Memory*>(source);
        const auto size = static_cast<ogg_int64_t>(s->bytes.size());
        // The target is relative to the start, the cursor or the end. Any target outside 0..size
        // fails with -1 and leaves the cursor where it was.
        ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->cursor) : size;
        if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
        const ogg_int64_t target = base + offset;
        if (target < 0 || target > size) return -1;
        s->cursor = static_cast<size_t>(target);
        return 0;
    }
    static long Tell(void* source) { return static_cast<long>(static_cast<VorbisStream::Memory*>(source)->cursor); }
};

}  // namespace

int64_t Clip::ToMixFrame(int64_t sourceFrame) const {
    if (sourceRate == kMixRate) return sourceFrame;
    // Past any real length, and far from overflowing the product below.
    constexpr int64_t kLimit = int64_t{1} << 40;
    sourceFrame = std::clamp<int64_t>(sourceFrame, 0, kLimit);
    // Integer division rounds down: with sourceRate 22050, frame 1000 becomes 1000*44100/22050 =
    // 2000.
    return sourceFrame * kMixRate / sourceRate;
}

bool IsOgg(const std::vector<uint8_t>& bytes) { return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0; }

std::unique_ptr<Clip> DecodeClip(const std::vector<uint8_t>& bytes, std::string& error) {
    return IsOgg(bytes) ? DecodeOgg(bytes, error) : DecodeWav(bytes, error);
}

std::unique_ptr<VorbisStream> VorbisStream::Open(std::vector<uint8_t> bytes, std::string& error) {
    // The constructor is private, hence the plain new. The callbacks receive a pointer to memory_,
    // which stays in place because the stream lives on the heap.
    std::unique_ptr<VorbisStream> s(new VorbisStream);
    s->memory_.bytes = std::move(bytes);
    // No close callback is needed, because the bytes belong to memory_ and are freed together with
    // the stream.
    const ov_callbacks callbacks = {MemoryCursor::Read, MemoryCursor::Seek, nullptr, MemoryCursor::Tell};
    if (ov_open_callbacks(&s->memory_, &s->file_, nullptr, 0, callbacks) != 0) {
        error = "not an Ogg Vorbis file";
        return nullptr;
    }
    // This flag is set only after a successful open, so the destructor clears only an opened file,
    // including on the early returns below.
    s->fileOpen_ = true;
    const vorbis_info* info = ov_info(&s->file_, 0);
    // Chained files whose parts differ in rate or channels would need a new
    // converter mid-stream; the game's music never does that.
    for (long link = 1; link < ov_streams(&s->file_); ++link) {
        const vorbis_info* other = ov_info(&s->file_, static_cast<int>(link));
        if (other->rate != info->rate || other->channels != info->channels) {
            error = "the parts of the Ogg file differ in rate or channels";
            return nullptr;
        }
    }
    s->channels_ = info->channels;
    s->rate_ = static_cast<int>(info->rate);
    // The length of all links together, in the file's own frames. Read checks loop frames against
    // this bound.
    s->total_ = ov_pcm_total(&s->file_, -1);
    s->converter_ = NewConverter(AUDIO_F32SYS, s->channels_, s->rate_);
    if (!s->converter_) {
        error = std::string("unsupported Ogg format (") + SDL_GetError() + ")";
        return nullptr;
    }
    return s;
}

VorbisStream::~VorbisStream() {
    if (converter_) SDL_FreeAudioStream(converter_);
    if (fileOpen_) ov_clear(&file_);
}

void VorbisStream::Rewind() {
    // Clearing the converter drops frames already converted from the old position, so playback
    // after Rewind begins exactly at the file's start.
    SDL_AudioStreamClear(converter_);
    ov_pcm_seek(&file_, 0);
    ended_ = false;
}

// ov_read_float returns one array per channel. These are interleaved into block_ for SDL: in
// stereo, frame f goes to block_[2f] and block_[2f+1].
bool VorbisStream::DecodeBlock() {
    float** pcm = nullptr;
    int link = 0;
    for (;;) {
        const long n = ov_read_float(&file_, &pcm, kBlockFrames, &link);
        if (n == OV_HOLE) continue;  // a gap in the data: go on with what follows it
        // 0 marks the end of the file and negative values are other errors; both end decoding.
        if (n <= 0) return false;
        block_.resize(static_cast<size_t>(n) * static_cast<size_t>(channels_));
        for (long f = 0; f < n; ++f) {
            for (int c = 0; c < channels_; ++c) block_[static_cast<size_t>(f * channels_ + c)] = pcm[c][f];
        }
        return SDL_AudioStreamPut(converter_, block_.data(), static_cast<int>(block_.size() * sizeof(float))) == 0;
    }
}

int VorbisStream::Read(float* out, int frames, bool loop, int64_t loopFrame) {
    const int wanted = frames * kMixFrameBytes;
    // This starts as true so that the first failed decode is allowed to seek to the loop point.
    bool decodedSinceSeek = true;
    while (!ended_ && SDL_AudioStreamAvailable(converter_) < wanted) {
        if (DecodeBlock()) {
            decodedSinceSeek = true;
            continue;
        }
        // A seek followed by no data at all would spin here for ever.
        if (loop && decodedSinceSeek) {
            // The loop frame is in the file's frames, as ov_pcm_seek expects. An out-of-range
            // frame falls back to 0: with total 1000, loopFrame 1500 seeks to 0.
            const int64_t target = loopFrame >= 0 && loopFrame < total_ ? loopFrame : 0;
            if (ov_pcm_seek(&file_, target) == 0) {
                decodedSinceSeek = false;
                continue;
            }
        }
        // The flush releases the converter's held-back tail, so the final frames are still
        // returned after ended_ stops further decoding.
        SDL_AudioStreamFlush(converter_);
        ended_ = true;
    }
    const int got = SDL_AudioStreamGet(converter_, out, wanted);
    // Bytes are converted to whole frames, and a negative result from SDL counts as 0.
    return got > 0 ? got / kMixFrameBytes : 0;
}

}  // namespace kit::sdl
