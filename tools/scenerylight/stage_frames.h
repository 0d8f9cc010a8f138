// The stage frames a background sees in one play of a stage, one a game
// update, from the start to the clear: the timeline's frames in turn, held
// where the timeline waits (a GOTO one frame back: a talk, a mid-boss, the
// boss) for as long as that wait lasts in play, then on from the frame the
// waiting call goes on at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How long each kind of wait lasts, in updates.
struct StageWaits {
    int talk = 15 * 60;
    int guard = 20 * 60;  // WatchGuard: the mid-boss
    int boss = 75 * 60;   // WatchBoss
};

// From the timeline file (data/stage/stageN.csv); throws std::runtime_error
// naming the file (and line) when it cannot be read or a wait names no
// frame to go on at.
std::vector<int32_t> StageFrames(const std::string& timelinePath, const StageWaits& waits);
