// The soak run: the whole game from start-up on the headless kit, played by
// the dodging bot for a stretch of game time as fast as it will go, with the
// process's memory reported as it plays.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "stage_progress.h"

inline constexpr int kSoakFramesPerMinute = 60 * 60;

struct SoakOptions {
    // Game time to play, in frames (pumps of the window, 60 to a second).
    int frames = 30 * kSoakFramesPerMinute;
    uint32_t seed = 1;
    // The bot's lapses, per thousand frames (see DodgingBot): enough that it
    // dies, continues and loses games as well as clearing stages.
    int lapsesPerMille = 20;
    // How often, in percent, the bot gives up when offered to continue.
    int giveUpPercent = 50;
    // The first game starts at this stage instead of at the title; 0 for the title.
    int stage = 0;
    // On the real SDL window (under Xvfb, say) instead of the headless kit, so
    // that textures and the renderer count in the memory.
    bool window = false;
    // How far resident memory at the end may stand above memory once the
    // game is warm (see WarmUp).
    int marginKb = 8 * 1024;
    // A stage that goes this many frames of play without moving on (see
    // StageProgress) never ends: the run stops there and fails.
    int stillLimitFrames = kStageStillLimitFrames;
};

// How a soak run ends: its exit status.
enum SoakStatus : int {
    kSoakSteady = 0,       // memory held steady, or the run was too short to say
    kSoakGrew = 1,         // memory grew past the margin once the game was warm
    kSoakCouldNotRun = 2,  // a wrong argument, a game that could not run, no such first stage
    kSoakDataError = 3,    // the game stopped on a data error (its message in the report)
    kSoakNeverEnds = 4,    // a stage stopped moving on: the run stopped there
};

// Runs the game and writes the report to out; returns its SoakStatus. A
// data error ends the process itself, with kSoakDataError, once its line is
// written.
int RunSoak(const SoakOptions& options, std::ostream& out);
