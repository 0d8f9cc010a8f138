// The boss-fight run: how long each phase of each boss lasts under fire. The
// dodging bot plays one game from stage 1 to the third stage's boss, at one
// power (held there every frame) with Shot held and no bombs, on the headless
// kit as fast as it goes; the ship cannot be hit (its invincibility is
// renewed every frame), so every phase is fought to its end. Each stage is
// played from its start, so its boss comes the way the stage brings it (a
// timeline line, a stage function, after a talk or a mid-boss or neither);
// once the boss falls the game goes on to the next stage. For each phase it
// writes the frames from its start (the first frame the boss can be hit, then
// each crossing of a threshold) to its end.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "core/play_status.h"
#include "soak/stage_progress.h"

struct BossFightOptions {
    int ship = 0;
    int weapon = 0;
    int difficulty = 0;
    uint32_t seed = 1;
    // Players reach the bosses with far less than full power.
    int power = kMaxPower;
    // On the real SDL window (under Xvfb, say), at the game's own pace, to look at the fights.
    bool window = false;
    // A stage that goes this many frames of play without moving on (see
    // StageProgress) and with no boss that could be hit never ends: the run
    // stops there and fails.
    int stillLimitFrames = kStageStillLimitFrames;
};

// How a boss-fight run ends: its exit status.
enum BossFightStatus : int {
    kEveryBossFell = 0,
    // A stage whose boss was not shot down: a phase ran past the limit, or
    // the stage was cleared or never ended with its boss standing or none.
    kABossStood = 1,
    kFightsCouldNotRun = 2,  // a wrong argument, or a game that could not run
    kFightsDataError = 3,    // the game stopped on a data error (its message in the report)
};

// Plays the fights and writes what they took to out; returns its
// BossFightStatus. A data error ends the process itself, with
// kFightsDataError, once its line is written.
int RunBossFights(const BossFightOptions& options, std::ostream& out);
