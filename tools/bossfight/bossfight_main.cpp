// orvenna_bossfight: how long each phase of each boss lasts under fire (see
// boss_fights.h). Run it from a folder holding data/ (tools/bossfight.sh
// does). Its exit status: 0 every boss fell, 1 a stage whose boss was not shot
// down (a phase ran past 300 s, or the stage was cleared or never ended with
// its boss standing or none that could be hit), 2 a wrong argument or a game
// that could not run, 3 the game stopped on a data error.
#include <malloc.h>

#include <iostream>
#include <string>

#include "boss_fights.h"
#include "soak/help_flag.h"
#include "soak/number_flag.h"

namespace {

void Usage(std::ostream& out) {
    out << "usage: orvenna_bossfight [--ship N] [--weapon N] [--difficulty N] [--seed N] [--power N] [--window]\n"
           "  --ship N        0 Vireth, 1 Mikoto (default 0)\n"
           "  --weapon N      0 Shield, 1 Laser (Vireth); 2 Galm, 3 El, 4 Kongou (Mikoto) (default 0)\n"
           "  --difficulty N  0 Easy, 1 Normal, 2 Zavrel (default 0)\n"
           "  --seed N        the seed of the game's random numbers and of the bot (default 1)\n"
           "  --power N       the power the ship holds all along, 0 to 250 (default 250)\n"
           "  --window        fight in a real SDL window at 60 updates a second (run under xvfb-run\n"
           "                  where there is no display)\n"
           "  --help, -h      this text\n"
           "Stages 1 to 3 are each played from their start, so that each boss comes as its stage\n"
           "brings it; the run fails on a stage whose boss is not shot down: one cleared while its\n"
           "boss lived or with none that could be hit, or one that never ends (2 minutes of play\n"
           "with its timeline reaching no new line, no boss that could be hit and no enemy its\n"
           "stage watches losing hit points), and on a phase that runs past 300 s.\n"
           "exit status: 0 every boss fell, 1 a stage whose boss was not shot down (its line says\n"
           "which and why), 2 a wrong argument or a game that could not run, 3 the game stopped\n"
           "on a data error\n";
}

}  // namespace

int main(int argc, char** argv) {
    // As the game itself runs.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    BossFightOptions options;
    for (int i = 1; i < argc; i += 2) {
        const std::string flag = argv[i];
        if (IsHelpFlag(argv[i])) {
            Usage(std::cout);
            return kEveryBossFell;
        }
        if (flag == "--window") {
            options.window = true;
            --i;
            continue;
        }
        long value = 0;
        if (i + 1 >= argc || !ReadNumberFlag(argv[i + 1], 0, 0xffffffffL, &value)) {
            Usage(std::cerr);
            return kFightsCouldNotRun;
        }
        if (flag == "--ship" && value <= 1) {
            options.ship = static_cast<int>(value);
        } else if (flag == "--weapon" && value <= 4) {
            options.weapon = static_cast<int>(value);
        } else if (flag == "--difficulty" && value <= 2) {
            options.difficulty = static_cast<int>(value);
        } else if (flag == "--power" && value <= kMaxPower) {
            options.power = static_cast<int>(value);
        } else if (flag == "--seed") {
            options.seed = static_cast<uint32_t>(value);
        } else {
            Usage(std::cerr);
            return kFightsCouldNotRun;
        }
    }
    if ((options.ship == 0) != (options.weapon <= 1)) {
        std::cerr << "Vireth flies with weapons 0 and 1, Mikoto with 2, 3 and 4\n";
        return kFightsCouldNotRun;
    }
    return RunBossFights(options, std::cout);
}
