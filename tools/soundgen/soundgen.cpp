// Synthesises the game's own sound effects (16-bit mono WAV) and music
// (Ogg Vorbis with a loop point), and writes data/se/se.tsv and bgm/bgm.tsv
// to list them. Deterministic: the same program always makes the same files.
//
//     soundgen <repository root>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../soak/help_flag.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Effects are rendered at 22050 samples a second and music at 44100.
constexpr int kEffectRate = 22050;
constexpr int kMusicRate = 44100;

// A small fixed generator, so noise is the same on every machine.
struct Noise {
    uint32_t state = 0x12345678u;
    // A xorshift step. The seed is fixed, so every Noise walks the same sequence.
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // This maps the 32-bit state onto [-1, 1).
        return state / 2147483648.0 - 1.0;
    }
};

enum class Wave { Sine, Square, Saw, Triangle };

// Phase is counted in cycles and only its fractional part is used. Square and saw peak at 0.6 and
// 0.7 rather than at 1.
double Osc(Wave w, double phase) {
    const double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return std::sin(2 * kPi * p);
        case Wave::Square: return p < 0.5 ? 0.6 : -0.6;
        case Wave::Saw: return 0.7 * (2 * p - 1);
        case Wave::Triangle: return 1 - 4 * std::abs(p - 0.5);
    }
    return 0;
}

// One sounding part of an effect: a tone sweeping from f0 to f1, mixed with noise.
struct Tone {
    Wave wave = Wave::Sine;
    double f0 = 440, f1 = 440;  // Hz, swept exponentially
    double start = 0, length = 0.1;  // seconds
    double noise = 0;     // share of noise
    double decay = 3;     // exponential decay over the length
    double gain = 1;
    double vibrato = 0;   // Hz of a 3 % vibrato
    double lowpass = 0;   // one-pole cut-off in Hz; 0 for none
};

// The tones are summed into one buffer that ends at the latest tone's end. The whole buffer is
// then scaled to a peak of 0.8, so gain only sets a tone's share against the others in the same
// call.
std::vector<float> Render(const std::vector<Tone>& tones, int rate) {
    double end = 0;
    for (const Tone& t : tones) end = std::max(end, t.start + t.length);
    std::vector<float> out(static_cast<size_t>(end * rate) + 1, 0.0f);
    // Each call starts a fresh Noise, so every noisy tone begins on the same sequence.
    Noise noise;
    for (const Tone& t : tones) {
        double phase = 0, filtered = 0;
        const auto n = static_cast<size_t>(t.length * rate);
        const auto first = static_cast<size_t>(t.start * rate);
        // A one-pole coefficient. For a 2500 Hz cut-off at 22050 it is 1 - exp(-0.712), about
        // 0.51. With no cut-off, alpha 1 passes the signal through unchanged.
        const double alpha = t.lowpass > 0 ? 1 - std::exp(-2 * kPi * t.lowpass / rate) : 1;
        for (size_t i = 0; i < n; ++i) {
            const double x = static_cast<double>(i) / static_cast<double>(n);
            // Exponential sweep. Going from 200 to 40 Hz, the halfway point (x = 0.5) sits at 200
            // * sqrt(0.2), about 89 Hz.
            double f = t.f0 * std::pow(t.f1 / t.f0, x);
            if (t.vibrato > 0) f *= 1 + 0.03 * std::sin(2 * kPi * t.vibrato * i / rate);
            // Phase is accumulated rather than computed from f, so the wave stays continuous while
            // the frequency sweeps.
            phase += f / rate;
            double s = (1 - t.noise) * Osc(t.wave, phase) + t.noise * noise.Next();
            filtered += alpha * (s - filtered);
            // Linear 4 ms fade in and out, 88 samples at 22050, so that no tone starts or stops
            // with a click.
            const double attack = std::min(1.0, i / (0.004 * rate));
            const double release = std::min(1.0, (n - i) / (0.004 * rate));
            // The envelope falls to exp(-decay) by the tone's end, about 0.018 for a decay of 4.
            out[first + i] += static_cast<float>(filtered * t.gain * attack * release * std::exp(-t.decay * x));
        }
    }
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::abs(s));
    // An all-silent buffer is left at zero.
    if (peak > 0) {
        for (float& s : out) s *= 0.8f / peak;
    }
    return out;
}

// Writes the low bytes of v, least significant first, as RIFF requires.
void Put(std::ofstream& f, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A 44-byte PCM WAV header: the RIFF size is 36 plus the data bytes, then a 16-byte fmt chunk for
// PCM, one channel, 16 bits, and two bytes to a frame.
void WriteWav(const std::string& path, const std::vector<float>& mono, int rate) {
    std::ofstream f(path, std::ios::binary);
    const auto data = static_cast<uint32_t>(mono.size() * 2);
    f << "RIFF";
    Put(f, 36 + data, 4);
    f << "WAVEfmt ";
    Put(f, 16, 4);
    Put(f, 1, 2);
    Put(f, 1, 2);
    Put(f, static_cast<uint32_t>(rate), 4);
    Put(f, static_cast<uint32_t>(rate * 2), 4);
    Put(f, 2, 2);
    Put(f, 16, 2);
    f << "data";
    Put(f, data, 4);
    // Each sample is clamped, scaled to 32767, rounded, and written as two's-complement
    // little-endian through the int16-to-uint16 cast.
    for (float s : mono) Put(f, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))), 2);
}

// A stereo Vorbis encoder at quality 0.1. left and right must be the same length, since both are
// read with the same counts.
void WriteOgg(const std::string& path, const std::vector<float>& left, const std::vector<float>& right) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, 2, kMusicRate, 0.1f);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "orvenna soundgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    std::ofstream f(path, std::ios::binary);
    ogg_packet header, comment, code;
    // The three header packets are flushed onto pages of their own before any audio, as Ogg Vorbis
    // streams need.
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    auto writePage = [&] {
        f.write(reinterpret_cast<const char*>(page.header), page.header_len);
        f.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    while (ogg_stream_flush(&os, &page)) writePage();
    size_t at = 0;
    for (;;) {
        // Audio goes in 1024 frames at a time. When nothing is left, writing 0 marks the end of
        // the stream, and the loop below drains the final packets.
        const size_t n = std::min<size_t>(1024, left.size() - at);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            std::copy_n(left.begin() + static_cast<long>(at), n, buffer[0]);
            std::copy_n(right.begin() + static_cast<long>(at), n, buffer[1]);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            at += n;
        }
        bool eos = false;
        // Each finished block is analysed and its packets are paged out. A page with the
        // end-of-stream flag ends the loop.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    writePage();
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        // The last partial page is flushed either way. Empty input goes straight to end of stream.
        if (eos || n == 0) {
            while (ogg_stream_flush(&os, &page)) writePage();
            break;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
}

// MIDI note to Hz: 69 is 440 Hz, and 72 is 440 * 2^(3/12), about 523 Hz.
double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Notes one after another, each a tone of the given wave.
std::vector<Tone> Arpeggio(Wave wave, std::initializer_list<int> notes, double step, double decay = 4) {
    std::vector<Tone> tones;
    double at = 0;
    for (int n : notes) {
        // Each note lasts two steps, so it overlaps the next. Five notes at a step of 0.05 end at
        // 0.3 s.
        tones.push_back(Tone{wave, Note(n), Note(n), at, step * 2, 0, decay, 1, 0, 0});
        at += step;
    }
    return tones;
}

// One effect: its key and file name and volume as written to se.tsv, and the tones rendered into
// the file.
struct Effect {
    const char* key;
    const char* file;
    int volume;
    std::vector<Tone> tones;
};

std::vector<Effect> Effects() {
    using W = Wave;
    // Three keys below share this arpeggio and its file, so that file is rendered and written once
    // for each of them, with the same content each time.
    const auto cancel = Arpeggio(W::Square, {76, 69}, 0.05, 5);
    return {
        {"POWERUP", "powerup.wav", 80, Arpeggio(W::Square, {72, 76, 79, 84, 88}, 0.05)},
        {"ITEM", "item.wav", 50, {{W::Sine, 1500, 2600, 0, 0.06, 0, 4}}},
        {"EXTEND", "extend.wav", 90, Arpeggio(W::Triangle, {67, 72, 76, 79, 84, 88, 91}, 0.07, 3)},
        {"GRAZE", "graze.wav", 40, {{W::Sine, 6000, 6000, 0, 0.04, 1, 6, 1, 0, 5000}}},
        {"ENEMY_DEAD", "enemy_dead.wav", 70, {{W::Square, 200, 40, 0, 0.4, 0.8, 4, 1, 0, 2500}}},
        {"ENEMY_HIT1", "enemy_hit1.wav", 35, {{W::Square, 900, 300, 0, 0.035, 0.3, 5}}},
        {"ENEMY_HIT2", "enemy_hit2.wav", 30, {{W::Sine, 1800, 1200, 0, 0.03, 0.2, 5}}},
        {"ENEMY_CHARGE", "enemy_charge.wav", 70, {{W::Sine, 200, 1400, 0, 0.7, 0, 0.5, 1, 14}}},
        {"ENEMY_SHOT1", "enemy_shot1.wav", 40, {{W::Sine, 1200, 500, 0, 0.07, 0, 4}}},
        {"ENEMY_SHOT2", "enemy_shot2.wav", 40, {{W::Square, 600, 350, 0, 0.09, 0.1, 4, 1, 0, 3000}}},
        {"ENEMY_LASER", "enemy_laser.wav", 55, {{W::Saw, 180, 120, 0, 0.5, 0.1, 2, 1, 30, 2000}}},
        {"PLAYER_DEAD", "player_dead.wav", 100,
         {{W::Square, 900, 60, 0, 0.9, 0.3, 2}, {W::Sine, 120, 40, 0, 0.9, 0.9, 3, 1, 0, 1200}}},
        {"PLAYER_OVERHEAT", "player_overheat.wav", 60, Arpeggio(W::Square, {81, 74}, 0.07, 1)},
        {"PLAYER_SHOT_MAIN1", "player_shot_main1.wav", 25, {{W::Square, 1400, 700, 0, 0.05, 0.4, 5, 1, 0, 4000}}},
        {"PLAYER_SHOT_CHARGE", "player_shot_charge.wav", 80, {{W::Saw, 300, 2400, 0, 0.35, 0.2, 1, 1, 0, 5000}}},
        {"PLAYER_SHOT_BOMB1", "player_shot_bomb1.wav", 100,
         {{W::Sine, 80, 30, 0, 1.4, 1, 2.5, 1, 0, 900}, {W::Sine, 60, 35, 0, 1.0, 0, 3}}},
        {"PLAYER_SHOT_BOMB2", "player_shot_bomb2.wav", 100, {{W::Sine, 300, 60, 0, 1.2, 0.9, 2, 1, 0, 1800}}},
        {"PLAYER_SHOT_LIMIT_START", "player_shot_limit_start.wav", 90,
         {{W::Saw, Note(60), Note(72), 0, 0.8, 0, 1.5, 0.6, 0, 3000},
          {W::Saw, Note(64), Note(76), 0, 0.8, 0, 1.5, 0.5, 0, 3000},
          {W::Saw, Note(67), Note(79), 0, 0.8, 0, 1.5, 0.5, 0, 3000}}},
        {"PLAYER_SHOT_LIMIT_GARM", "player_shot_limit_garm.wav", 90, {{W::Saw, 70, 140, 0, 0.6, 0.3, 1.5, 1, 9, 800}}},
        {"PLAYER_SHOT_LIMIT_KONGOU_WAVE", "player_shot_limit_kongou_wave.wav", 90,
         {{W::Sine, 300, 900, 0, 0.7, 0.1, 2, 1, 6}}},
        {"PLAYER_SHOT_LIMIT_KONGOU_SLASH", "player_shot_limit_kongou_slash.wav", 90,
         {{W::Sine, 3000, 800, 0, 0.3, 1, 3, 1, 0, 6000}}},
        {"SLASH", "slash.wav", 80, {{W::Sine, 4000, 1200, 0, 0.2, 1, 4, 1, 0, 7000}}},
        {"WARP", "warp.wav", 80, {{W::Sine, 1600, 200, 0, 0.25, 0, 0, 1, 20}, {W::Sine, 200, 1600, 0.25, 0.25, 0, 2, 1, 20}}},
        {"MOTER", "moter.wav", 60, {{W::Saw, 90, 110, 0, 0.4, 0.1, 0.5, 1, 25, 900}}},
        {"SYSTEM_CURSOR_MOVE", "system_cursor_move.wav", 60, {{W::Sine, 1320, 1320, 0, 0.04, 0, 5}}},
        {"SYSTEM_CURSOR_OK", "system_cursor_ok.wav", 70, Arpeggio(W::Square, {76, 83}, 0.05, 5)},
        {"SYSTEM_CURSOR_CANCEL", "system_cursor_cancel.wav", 70, cancel},
        {"SYSTEM_CURSOR_CANSEL", "system_cursor_cancel.wav", 70, cancel},
        {"SYSTEM_CANSEL", "system_cursor_cancel.wav", 70, cancel},
        {"SYSTEM_PAUSE", "system_pause.wav", 70, Arpeggio(W::Triangle, {84, 79, 72}, 0.08, 3)},
    };
}

// A piece: an intro, then a body that loops. Chords are MIDI roots of minor
// or major triads, one per bar; the melody walks the chord tones.
struct Piece {
    const char* key;
    const char* file;
    const char* title;
    double bpm;
    int introBars;
    std::vector<int> chords;  // the body's chords; negative roots are minor
    bool drums;
};

// Renders one steady note on its own, then mixes it in at time at. Left gets (1 - pan) and right
// gets pan, so 0.5 is centred.
void AddNote(std::vector<float>& l, std::vector<float>& r, double at, double length, double f, Wave wave,
             double gain, double pan, double decay, double lowpass) {
    const Tone tone{wave, f, f, 0, length, 0, decay, 1, 0, lowpass};
    std::vector<float> part = Render({tone}, kMusicRate);
    const auto first = static_cast<size_t>(at * kMusicRate);
    for (size_t i = 0; i < part.size(); ++i) {
        const size_t j = first + i;
        // Anything past the buffer's end is dropped. MakePiece leaves a tail so that ringing notes
        // land there.
        if (j >= l.size()) break;
        l[j] += static_cast<float>(part[i] * gain * (1 - pan));
        r[j] += static_cast<float>(part[i] * gain * pan);
    }
}

// A kick sweeps down from 150 to 45 Hz. Otherwise the drum is a short burst of pure noise,
// low-passed at 6000 Hz, and mixed quieter.
void AddDrum(std::vector<float>& l, std::vector<float>& r, double at, bool kick) {
    const Tone tone = kick ? Tone{Wave::Sine, 150, 45, 0, 0.18, 0, 5, 1, 0, 0}
                           : Tone{Wave::Sine, 200, 200, 0, 0.08, 1, 6, 1, 0, 6000};
    std::vector<float> part = Render({tone}, kMusicRate);
    const auto first = static_cast<size_t>(at * kMusicRate);
    for (size_t i = 0; i < part.size() && first + i < l.size(); ++i) {
        l[first + i] += part[i] * (kick ? 0.35f : 0.12f);
        r[first + i] += part[i] * (kick ? 0.35f : 0.12f);
    }
}

// Renders the piece and folds the sound that rings past the end back onto
// the loop start, so the loop is seamless. Returns the loop frame.
int64_t MakePiece(const Piece& p, std::vector<float>& l, std::vector<float>& r) {
    const double beat = 60.0 / p.bpm;
    const double bar = 4 * beat;
    const int bars = p.introBars + static_cast<int>(p.chords.size());
    // Example: Title at 100 bpm has a bar of 2.4 s, and its 2 intro bars give a loop frame of 4.8
    // * 44100 = 211680.
    const auto loopFrame = static_cast<int64_t>(std::lround(p.introBars * bar * kMusicRate));
    const auto endFrame = static_cast<int64_t>(std::lround(bars * bar * kMusicRate));
    // Two seconds of room after the end, for notes still ringing.
    const auto tail = static_cast<int64_t>(2 * kMusicRate);
    l.assign(static_cast<size_t>(endFrame + tail), 0.0f);
    r.assign(l.size(), 0.0f);
    Noise pick;
    for (int b = 0; b < bars; ++b) {
        const bool intro = b < p.introBars;
        // Intro bars all use the body's first chord and play only the pad.
        const int chord = p.chords[static_cast<size_t>(intro ? 0 : b - p.introBars)];
        const int root = std::abs(chord);
        // A negative root gives a minor third (3 semitones), otherwise a major one. For -57 the
        // tones are 57, 60 and 64.
        const int third = chord < 0 ? 3 : 4;
        const int tones[3] = {root, root + third, root + 7};
        const double at = b * bar;
        for (int t : tones) AddNote(l, r, at, bar, Note(t), Wave::Triangle, 0.08, 0.5, 1.2, 0);  // pad
        if (intro) continue;
        // Bass one octave below the root on each beat. The drums put a kick on beats 1 and 3, the
        // noise drum on 2 and 4, and another noise hit on every off-beat.
        for (int q = 0; q < 4; ++q) {
            AddNote(l, r, at + q * beat, beat * 0.9, Note(root - 12), Wave::Saw, 0.22, 0.45, 2, 600);  // bass
            if (p.drums) {
                AddDrum(l, r, at + q * beat, q % 2 == 0);
                AddDrum(l, r, at + (q + 0.5) * beat, false);
            }
        }
        for (int e = 0; e < 8; ++e) {  // melody in eighths
            // About one eighth in five is a rest. The melody draws from a fixed-seed Noise, so
            // every run writes the same tune.
            if (pick.Next() < -0.6) continue;
            // (x + 1) * 1.5 lies in [0, 3), which picks the root, third or fifth.
            const int step = static_cast<int>((pick.Next() + 1) * 1.5) % 3;
            // About 35 % of notes go two octaves up, the rest one.
            const int octave = pick.Next() > 0.3 ? 24 : 12;
            AddNote(l, r, at + e * beat / 2, beat * 0.45, Note(tones[step] + octave), Wave::Square, 0.07, 0.6, 3, 3500);
        }
    }
    // The tail is added back from the loop start. Sound that rings past the end is then heard
    // after the loop jumps back, and the seam matches.
    for (int64_t i = endFrame; i < static_cast<int64_t>(l.size()); ++i) {
        const auto to = static_cast<size_t>(loopFrame + (i - endFrame));
        l[to] += l[static_cast<size_t>(i)];
        r[to] += r[static_cast<size_t>(i)];
    }
    // Resizing drops the folded tail, so the file ends exactly at the loop's end.
    l.resize(static_cast<size_t>(endFrame));
    r.resize(static_cast<size_t>(endFrame));
    float peak = 0;
    for (size_t i = 0; i < l.size(); ++i) peak = std::max({peak, std::abs(l[i]), std::abs(r[i])});
    // Both channels are scaled by one shared peak, to 0.7, which keeps the balance between them.
    for (size_t i = 0; i < l.size(); ++i) {
        l[i] *= 0.7f / peak;
        r[i] *= 0.7f / peak;
    }
    return loopFrame;
}

// Each piece lists key, file, title, tempo, intro bars, body chords one per bar, and whether it
// has drums.
std::vector<Piece> Pieces() {
    return {
        {"Title", "title.ogg", "Orvenna", 100, 2, {-57, 53, 60, 55, -57, 53, 55, 52}, false},
        {"Stage1", "stage1.ogg", "Skyline", 140, 1, {-50, 46, 48, -45, -50, 46, 48, 45}, true},
        {"Stage2", "stage2.ogg", "Undertow", 150, 1, {-52, 48, 50, 47, -52, 48, 50, 47}, true},
        {"Stage3", "stage3.ogg", "Iron Garden", 160, 1, {-54, 50, 52, -49, -54, 50, 52, 49}, true},
        {"Boss", "boss.ogg", "Zavrel", 170, 1, {-48, 44, -53, 43, -48, 44, 46, 43}, true},
        {"Gameover", "gameover.ogg", "Ashes", 70, 1, {-57, -50, 52, -57}, false},
    };
}

}  // namespace

int main(int argc, char** argv) {
    const bool help = argc == 2 && IsHelpFlag(argv[1]);
    // Exactly one argument is needed. Help exits 0 on stdout; a wrong call exits 2 on stderr.
    if (argc != 2 || help) {
        std::fprintf(help ? stdout : stderr, "usage: soundgen <repository root>\n");
        return help ? 0 : 2;
    }
    const std::string root = argv[1];
    // Opened in binary mode, so the lists get '\n' line ends on every platform.
    std::ofstream se(root + "/data/se/se.tsv", std::ios::binary);
    se << "/ Sound effects made by tools/soundgen. key\tfile (under data/se/)\tvolume in percent\n";
    for (const Effect& e : Effects()) {
        // Each effect's WAV is written, then its line in se.tsv.
        WriteWav(root + "/data/se/" + e.file, Render(e.tones, kEffectRate), kEffectRate);
        se << e.key << '\t' << e.file << '\t' << e.volume << '\n';
    }
    std::ofstream bgm(root + "/bgm/bgm.tsv", std::ios::binary);
    bgm << "/ Music made by tools/soundgen. key\tfile (under bgm/)\tloop frame\ttitle (blanks are dropped)\n";
    for (const Piece& p : Pieces()) {
        std::vector<float> l, r;
        // The loop frame from MakePiece goes into bgm.tsv beside its file.
        const int64_t loop = MakePiece(p, l, r);
        WriteOgg(root + "/bgm/" + p.file, l, r);
        bgm << p.key << '\t' << p.file << '\t' << loop << '\t' << p.title << '\n';
    }
    return 0;
}
