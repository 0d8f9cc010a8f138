// How much of the play field a stage's background alone lights up: the
// stage's background sprite set stepped through the stage frames of a play
// and drawn, every few updates, through the kit that is running (the real
// OpenGL renderer in a window); each drawn moment gives the share of the
// field's 384 x 448 pixels that are bright, that is, whose brightest channel
// is above half (max(r, g, b) > 127). Bullets have to stand out on whatever
// the background shows, so this share should stay small.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Module_Graphics;

struct LightMoment {
    int update = 0;          // updates since the stage began
    int32_t stageFrame = 0;  // the stage frame the background saw
    double brightShare = 0;  // 0..1 of the field's pixels
};

// A pixel is bright when one of its channels is above this.
inline constexpr int kBrightAbove = 127;

class SceneryLightMeter {
public:
    // Needs the kit started (a window) and the trigonometry tables built. It
    // makes the display root, which keeps the camera the kit started with,
    // as the game's does: make one meter per process, before any stage.
    SceneryLightMeter();
    ~SceneryLightMeter();

    // Steps stage number stage's background through frames (from
    // StageFrames) and measures every step-th update from the first.
    // keepAs(update) names a PNG file to keep that moment's field in, or
    // gives "" to keep none. Data paths are relative to the current folder.
    std::vector<LightMoment> Measure(int stage, const std::vector<int32_t>& frames, int step,
                                     const std::function<std::string(int)>& keepAs = {});

private:
    std::unique_ptr<Module_Graphics> root_;
    std::string scratch_;  // the PNG the field is read back through
};

// The figures over a stage's moments.
struct LightSummary {
    size_t moments = 0;
    double shareWithin = 0;  // of the moments, those with at most the limit lit
    double p50 = 0, p90 = 0, p99 = 0, most = 0;  // bright share (nearest rank)
};

LightSummary Summarise(const std::vector<LightMoment>& moments, double limit);
