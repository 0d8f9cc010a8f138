// orvenna_soak: plays the game unattended with the dodging bot and watches
// its memory. Run it from a folder holding data/ and bgm/ (tools/soak.sh does).
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "number_flag.h"
#include "soak_run.h"

namespace {

void Usage() {
    std::cerr << "usage: orvenna_soak [--minutes N] [--seed N] [--stage N] [--lapses N] [--give-ups N] [--margin-kb N] "
                 "[--window]\n"
                 "  --minutes N    game time to play, in minutes of 3,600 frames (default 30)\n"
                 "  --seed N       the seed of the game's random numbers and of the bot (default 1)\n"
                 "  --lapses N     the chance per thousand frames that the bot stops looking for a\n"
                 "                 while (default 20; 0 for a bot that always looks)\n"
                 "  --give-ups N   how often, in percent, it gives up when offered to continue\n"
                 "                 (default 50)\n"
                 "  --stage N      the first game starts at stage N instead of at the title\n"
                 "  --margin-kb N  the growth of resident memory after the first minute that is\n"
                 "                 still accepted, in kB (default 8192)\n"
                 "  --window       play in a real SDL window (run under xvfb-run where there is no display)\n";
}

}  // namespace

int main(int argc, char** argv) {
    // As the game itself runs.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);

    SoakOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--window") {
            options.window = true;
            continue;
        }
        long value = 0;
        const bool hasValue = i + 1 < argc;
        if (flag == "--minutes" && hasValue && ReadNumberFlag(argv[i + 1], 1, 24 * 60, &value)) {
            options.minutes = static_cast<int>(value);
        } else if (flag == "--seed" && hasValue && ReadNumberFlag(argv[i + 1], 0, 0xffffffffL, &value)) {
            options.seed = static_cast<uint32_t>(value);
        } else if (flag == "--stage" && hasValue && ReadNumberFlag(argv[i + 1], 1, 99, &value)) {
            options.stage = static_cast<int>(value);
        } else if (flag == "--lapses" && hasValue && ReadNumberFlag(argv[i + 1], 0, 1000, &value)) {
            options.lapsesPerMille = static_cast<int>(value);
        } else if (flag == "--give-ups" && hasValue && ReadNumberFlag(argv[i + 1], 0, 100, &value)) {
            options.giveUpPercent = static_cast<int>(value);
        } else if (flag == "--margin-kb" && hasValue && ReadNumberFlag(argv[i + 1], 0, 1L << 30, &value)) {
            options.marginKb = static_cast<int>(value);
        } else {
            Usage();
            return 2;
        }
        ++i;
    }
    return RunSoak(options, std::cout);
}
