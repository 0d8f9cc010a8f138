#include "warm_up.h"

void WarmUp::GameStarts(int pump, int64_t residentKb) {
    gameStarts_.push_back({static_cast<int>(gameStarts_.size()) + 1, pump, residentKb});
}

void WarmUp::Plays(int stage) {
    if (stagesPlayed_.insert(stage).second) SawAFirst();
}

void WarmUp::RunsOutOfLives() {
    if (outOfLives_) return;
    outOfLives_ = true;
    SawAFirst();
}

std::optional<WarmUp::Baseline> WarmUp::baseline() const {
    // Games count from 1, so the game after the last new one sits at that index.
    if (static_cast<size_t>(lastNewGame_) >= gameStarts_.size()) return std::nullopt;
    return gameStarts_[static_cast<size_t>(lastNewGame_)];
}
