// Our batched OpenGL renderer against SDL2's own SDL_Renderer on the same
// load: N rotated, alpha-blended 16x16 sprites from one atlas per frame.
// Each frame sets the blend mode and brightness before every sprite, as the
// game's sprites do. Run under Xvfb (or SDL_VIDEODRIVER=offscreen); prints
// frames per second of both and their ratio, the figure to watch. Use
// --benchmark_repetitions=5 on a busy machine: the summary gives the medians and
// the sprites per frame each renderer sustains at 60 fps.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "kit/backend.h"

namespace {

constexpr int kCell = 16;
constexpr int kCells = 4;  // the atlas is 4 x 4 cells
// Untimed frames first: the driver compiles its shaders on the first draws.
constexpr int kWarmUpFrames = 3;

struct Sprite {
    float x, y, angle, spin;
    int cell;
};

std::vector<Sprite> MakeSprites(int n) {
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> x(0, 640), y(0, 480), a(0, 6.2832f), s(-0.1f, 0.1f);
    std::vector<Sprite> sprites(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) sprites[static_cast<size_t>(i)] = {x(random), y(random), a(random), s(random), i % 16};
    return sprites;
}

SDL_Surface* MakeAtlas() {
    SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, kCell * kCells, kCell * kCells, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_LockSurface(atlas);
    for (int y = 0; y < atlas->h; ++y)
        for (int x = 0; x < atlas->w; ++x) {
            auto* p = static_cast<uint8_t*>(atlas->pixels) + y * atlas->pitch + x * 4;
            const int cx = x % kCell, cy = y % kCell, cell = (y / kCell) * kCells + x / kCell;
            const float d = std::hypot(cx - 7.5f, cy - 7.5f);
            p[0] = static_cast<uint8_t>(80 + cell * 10);
            p[1] = static_cast<uint8_t>(255 - cell * 12);
            p[2] = static_cast<uint8_t>(40 + cx * 12);
            p[3] = d < 8 ? static_cast<uint8_t>(255 - d * 20) : 0;
        }
    SDL_UnlockSurface(atlas);
    return atlas;
}

// One timed run: frames per second, and the CPU time of the whole process
// (llvmpipe's threads included) per frame, which a busy machine disturbs less.
struct Measure {
    double fps = 0, cpuMs = 0;
};

// Every run of each kind; the summary gives the medians (repetitions make several
// runs) and, from a straight line fitted to the median frame times, the number of
// sprites each renderer draws in a 60 fps frame (16.7 ms).
struct Results {
    std::map<int, std::vector<Measure>> ours, sdl;
    void Record(std::map<int, std::vector<Measure>>& kind, int n, Measure m) { kind[n].push_back(m); }

    static double Median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const size_t mid = values.size() / 2;
        return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
    }
    static Measure Median(const std::vector<Measure>& runs) {
        std::vector<double> fps, cpu;
        for (const Measure& m : runs) fps.push_back(m.fps), cpu.push_back(m.cpuMs);
        return {Median(fps), Median(cpu)};
    }
    // Least squares over (sprites, ms per frame); 0 when there are too few points.
    static double SpritesAt60(const std::map<int, Measure>& medians) {
        double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (const auto& [sprites, m] : medians) {
            if (m.fps <= 0) continue;
            const double x = sprites, y = 1000 / m.fps;
            n += 1, sx += x, sy += y, sxx += x * x, sxy += x * y;
        }
        const double d = n * sxx - sx * sx;
        if (n < 2 || d <= 0) return 0;
        const double slope = (n * sxy - sx * sy) / d, intercept = (sy - slope * sx) / n;
        return slope > 0 ? std::max(0.0, (1000.0 / 60 - intercept) / slope) : 0;
    }

    ~Results() {
        std::map<int, Measure> mineMedians, sdlMedians;
        for (const auto& [n, runs] : ours) mineMedians[n] = Median(runs);
        for (const auto& [n, runs] : sdl) sdlMedians[n] = Median(runs);
        if (mineMedians.empty() || sdlMedians.empty()) return;
        std::printf("\nmedian of the runs     frames per second         CPU ms per frame\n");
        std::printf("sprites            ours     SDL  ratio         ours     SDL  ratio\n");
        for (const auto& [n, m] : mineMedians) {
            auto other = sdlMedians.find(n);
            if (other == sdlMedians.end() || other->second.fps <= 0 || m.cpuMs <= 0) continue;
            std::printf("%7d         %7.1f %7.1f  %5.2f      %7.1f %7.1f  %5.2f\n", n, m.fps, other->second.fps,
                        m.fps / other->second.fps, m.cpuMs, other->second.cpuMs, other->second.cpuMs / m.cpuMs);
        }
        const double mine = SpritesAt60(mineMedians), theirs = SpritesAt60(sdlMedians);
        std::printf("sprites per frame at 60 fps (line fitted to the medians): ours %.0f, SDL %.0f", mine, theirs);
        if (theirs > 0) std::printf(", ratio %.2f", mine / theirs);
        std::printf("\n");
    }
};

Results& TheResults() {
    static Results results;
    return results;
}

struct Clock {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    double cpu = CpuSeconds();
    static double CpuSeconds() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
    }
};

// The measure of the timed loop that began at start; also shown as counters.
Measure Finish(benchmark::State& state, const Clock& start) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start.wall).count();
    const double frames = static_cast<double>(state.iterations());
    Measure m;
    m.fps = seconds > 0 ? frames / seconds : 0;
    m.cpuMs = frames > 0 ? (Clock::CpuSeconds() - start.cpu) * 1000 / frames : 0;
    state.counters["fps"] = m.fps;
    state.counters["cpu_ms"] = m.cpuMs;
    return m;
}

// glibc's heap trimming costs llvmpipe half its speed; the game sets the same.
const bool kHeapTuned = mallopt(M_TRIM_THRESHOLD, 64 << 20) == 1 && mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1;

void OurRenderer(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    kit::InstallBackend(kit::MakeSdlBackend());
    kit::SetWindowMode(true);
    kit::SetDrawModeBilinear(true);
    if (kit::Init() != 0) {
        state.SkipWithError("no OpenGL window");
        return;
    }
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("orvenna-bench-atlas-" + std::to_string(getpid()) + ".png")).string();
    SDL_Surface* atlasSurface = MakeAtlas();
    IMG_SavePNG(atlasSurface, path.c_str());
    SDL_FreeSurface(atlasSurface);
    const int atlas = kit::LoadImage(path);
    std::filesystem::remove(path);
    int cells[16];
    for (int i = 0; i < 16; ++i) cells[i] = kit::DeriveImage((i % kCells) * kCell, (i / kCells) * kCell, kCell, kCell, atlas);
    std::vector<Sprite> sprites = MakeSprites(n);
    const auto frame = [&] {
        kit::ClearScreen();
        for (Sprite& s : sprites) {
            s.angle += s.spin;
            kit::SetBlendMode(kit::kBlendAlpha, 200);
            kit::SetDrawBright(255, 255, 255);
            kit::DrawRotated(s.x, s.y, 8, 8, 1.0, s.angle, cells[s.cell], true, false);
        }
        kit::Flip();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    const Clock start;
    for (auto _ : state) frame();
    TheResults().Record(TheResults().ours, n, Finish(state, start));
    kit::End();
}

void SdlRenderer(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 640, 480, SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        state.SkipWithError("no SDL renderer");
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return;
    }
    SDL_Surface* atlasSurface = MakeAtlas();
    SDL_Texture* atlas = SDL_CreateTextureFromSurface(renderer, atlasSurface);
    SDL_FreeSurface(atlasSurface);
    SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(atlas, 200);
    std::vector<Sprite> sprites = MakeSprites(n);
    const SDL_FPoint centre{8, 8};
    const auto frame = [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (Sprite& s : sprites) {
            s.angle += s.spin;
            const SDL_Rect src{(s.cell % kCells) * kCell, (s.cell / kCells) * kCell, kCell, kCell};
            const SDL_FRect dst{s.x - 8, s.y - 8, kCell, kCell};
            SDL_RenderCopyExF(renderer, atlas, &src, &dst, s.angle * 57.29578, &centre, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(renderer);
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    const Clock start;
    for (auto _ : state) frame();
    TheResults().Record(TheResults().sdl, n, Finish(state, start));
    SDL_DestroyTexture(atlas);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

// A fixed number of frames per run, about a second and a half each: left to choose
// its own count, the library's trial runs of a frame or two would enter the summary.
const bool kRegistered = [] {
    constexpr std::pair<int, int> kLoads[] = {{2000, 120}, {5000, 60}, {10000, 30}, {20000, 15}};
    for (const auto& [sprites, frames] : kLoads) {
        for (auto* run : {benchmark::RegisterBenchmark("OurRenderer", OurRenderer),
                          benchmark::RegisterBenchmark("SdlRenderer", SdlRenderer)})
            run->Arg(sprites)->Iterations(frames)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    return true;
}();

}  // namespace
