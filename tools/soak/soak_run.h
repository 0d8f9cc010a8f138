// The soak run: the whole game from start-up on the headless kit, played by
// the dodging bot for a stretch of game time as fast as it will go, with the
// process's memory reported as it plays.
#pragma once

#include <cstdint>
#include <iosfwd>

struct SoakOptions {
    int minutes = 30;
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
};

// Runs the game and writes the report to out; 0 when memory held steady (or
// the run was too short to say), 1 when it grew past the margin, 2 when the
// game could not run or has no such first stage.
int RunSoak(const SoakOptions& options, std::ostream& out);
