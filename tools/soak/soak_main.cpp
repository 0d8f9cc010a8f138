// orvenna_soak: plays the game unattended with the dodging bot and watches
// its memory, and that every stage it plays moves on. Run it from a folder
// holding data/ and bgm/ (tools/soak.sh does). Its exit status: 0 memory held
// steady (or the run was too short to say), 1 memory grew past the margin, 2
// a wrong argument or a game that could not run, 3 the game stopped on a data
// error, 4 a stage never ended.
#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "help_flag.h"
#include "number_flag.h"
#include "soak_run.h"

namespace {

// Usage goes to standard output for --help, and to standard error before status kSoakCouldNotRun
// on a bad argument.
void Usage(std::ostream& out) {
    out << "usage: orvenna_soak [--minutes N] [--seed N] [--stage N] [--lapses N] [--give-ups N] [--margin-kb N] "
           "[--still-minutes N] [--window]\n"
           "  --minutes N    game time to play, in whole minutes of 3,600 frames (default 30)\n"
           "  --seed N       the seed of the game's random numbers and of the bot (default 1)\n"
           "  --lapses N     the chance per thousand frames that the bot stops looking for a\n"
           "                 while (default 20; 0 for a bot that always looks)\n"
           "  --give-ups N   how often, in percent, it gives up when offered to continue\n"
           "                 (default 50)\n"
           "  --stage N      the first game starts at stage N instead of at the title\n"
           "  --margin-kb N  the growth of resident memory once the game has warmed up (see\n"
           "                 the report) that is still accepted, in kB (default 8192)\n"
           "  --still-minutes N  a stage that goes N minutes of play without moving on never\n"
           "                 ends, and the run stops there and fails (default 2). A stage moves on\n"
           "                 when its timeline reaches a line it had not reached before, or its\n"
           "                 boss or an enemy its stage watches (a mid-boss) loses hit points: a\n"
           "                 boss fight holds the timeline, but the bot's shots wear the boss down.\n"
           "                 Only a boss or watched enemy there when the timeline last reached\n"
           "                 new ground counts: a timeline replaying its mid-boss does not move on.\n"
           "  --window       play in a real SDL window (run under xvfb-run where there is no display)\n"
           "  --help, -h     this text\n"
           "exit status: 0 memory held steady (or the run was too short to measure it), 1 memory\n"
           "grew past the margin, 2 a wrong argument or a game that could not run, 3 the game\n"
           "stopped on a data error, 4 a stage never ended\n";
}

// A flag that takes a whole number in low..high.
struct NumberFlag {
    const char* name;
    long low, high;
    // This points to a local long that holds the default and is overwritten by the parsed number;
    // options are filled from these only after every argument is read.
    long* value;
};

}  // namespace

// glibc's trim threshold of 64 << 20 bytes (64 MiB) lets that much free heap stay before memory is
// returned, which shapes the VmRSS figures the soak compares.
int main(int argc, char** argv) {
    // As the game itself runs.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);

    SoakOptions options;
    // Each starts at its SoakOptions default, the two frame counts in whole minutes, so a flag
    // left out writes its default back; stage 0 lies outside --stage's 1..99 and keeps the title
    // start.
    long minutes = options.frames / kSoakFramesPerMinute, seed = options.seed, stage = 0,
         lapses = options.lapsesPerMille, giveUps = options.giveUpPercent, margin = options.marginKb,
         stillMinutes = options.stillLimitFrames / kSoakFramesPerMinute;
    // These bounds keep the casts below in range: a seed up to 0xffffffff fits uint32_t, and a
    // margin up to 1 << 30 kB fits int.
    const NumberFlag flags[] = {
        {"--minutes", 1, 24 * 60, &minutes},    {"--seed", 0, 0xffffffffL, &seed},
        {"--stage", 1, 99, &stage},             {"--lapses", 0, 1000, &lapses},
        {"--give-ups", 0, 100, &giveUps},       {"--margin-kb", 0, 1L << 30, &margin},
        {"--still-minutes", 1, 24 * 60, &stillMinutes},
    };
    // --help returns 0 when it is reached, but a bad argument before it has already ended the run
    // with kSoakCouldNotRun.
    for (int i = 1; i < argc; ++i) {
        if (IsHelpFlag(argv[i])) {
            Usage(std::cout);
            return 0;
        }
        // --window is the only flag that takes no value.
        if (std::strcmp(argv[i], "--window") == 0) {
            options.window = true;
            continue;
        }
        const NumberFlag* flag = nullptr;
        for (const NumberFlag& f : flags)
            if (std::strcmp(argv[i], f.name) == 0) flag = &f;
        if (!flag) {
            std::cerr << "orvenna_soak: unknown argument \"" << argv[i] << "\"\n";
            Usage(std::cerr);
            return kSoakCouldNotRun;
        }
        // i + 1 is checked first so that argv[i + 1] is read only when it is present; the message
        // then tells a missing value from a wrong one.
        if (i + 1 >= argc || !ReadNumberFlag(argv[i + 1], flag->low, flag->high, flag->value)) {
            std::cerr << "orvenna_soak: " << flag->name << " takes a whole number from " << flag->low << " to "
                      << flag->high;
            if (i + 1 < argc) {
                std::cerr << ", not \"" << argv[i + 1] << "\"\n";
            } else {
                std::cerr << "; none came after it\n";
            }
            Usage(std::cerr);
            return kSoakCouldNotRun;
        }
        // Skips the value that was just read.
        ++i;
    }
    // For example, --minutes 2 gives 2 × kSoakFramesPerMinute frames.
    options.frames = static_cast<int>(minutes) * kSoakFramesPerMinute;
    options.seed = static_cast<uint32_t>(seed);
    options.stage = static_cast<int>(stage);
    options.lapsesPerMille = static_cast<int>(lapses);
    options.giveUpPercent = static_cast<int>(giveUps);
    options.marginKb = static_cast<int>(margin);
    options.stillLimitFrames = static_cast<int>(stillMinutes) * kSoakFramesPerMinute;
    // RunSoak's status becomes the exit status.
    return RunSoak(options, std::cout);
}
