// When a soak run has warmed the game, and the memory to count growth from.
// The first time the game shows a stage, or runs out of lives, it may keep
// what it made for it: glyphs, decoded pictures, the driver's compiled
// drawing, a heap grown to hold them. On a real window that comes to tens of
// megabytes over the first games, until the bot has reached every stage it
// reaches; then it holds. So growth is counted from the start of the first
// game after the last one that showed such a first.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

class WarmUp {
public:
    struct Baseline {
        int game;  // 1 = the run's first
        int pump;  // the run's frame it began at
        int64_t residentKb;
    };

    // At each game's first frame (the first game's included).
    void GameStarts(int pump, int64_t residentKb);
    // At each frame of a stage.
    void Plays(int stage);
    // When the ship is out of lives.
    void RunsOutOfLives();

    // The game that showed the last first (0 before any).
    int lastNewGame() const { return lastNewGame_; }
    // The start of the game after that one; none while it is the game being played.
    std::optional<Baseline> baseline() const;

private:
    void SawAFirst() { lastNewGame_ = static_cast<int>(gameStarts_.size()); }

    std::set<int> stagesPlayed_;
    bool outOfLives_ = false;
    std::vector<Baseline> gameStarts_;
    int lastNewGame_ = 0;
};
