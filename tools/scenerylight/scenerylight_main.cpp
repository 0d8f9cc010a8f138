// orvenna_scenery_light: how much of the play field each stage's background
// lights up by itself, moment by moment through a play of the stage. Each
// stage's background is stepped through the stage frames from the start to
// the clear (waiting through its talks, mid-boss and boss as long as given)
// and drawn in a real window every few updates; a pixel counts as bright
// when its brightest channel is above half (max(r, g, b) > 127). Prints, per
// stage, the share of moments with at most 2 % of the field bright and the
// bright share's percentiles as a Markdown table, then the stretches of play
// above 2 %; exits 1 when a stage has fewer than nine moments in ten within
// 2 %. Run it from a folder holding data/ (the build folder links it), under
// xvfb-run or with SDL_VIDEODRIVER=offscreen.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "core/trig.h"
#include "kit/backend.h"
#include "kit/kit.h"
#include "scenerylight/scenery_light_meter.h"
#include "scenerylight/stage_frames.h"
#include "soak/help_flag.h"
#include "soak/number_flag.h"

namespace {

constexpr double kLimit = 0.02;

struct Options {
    int firstStage = 1, lastStage = 3;
    int step = 30;
    StageWaits waits;
    std::string keepDir;
    std::set<int> keepSeconds;
};

std::string Clock(int update) {
    const int seconds = update / 60;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

std::string Percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f %%", share * 100);
    return text;
}

// The stretches of play whose moments are over the limit, as "m:ss–m:ss".
std::string StretchesOver(const std::vector<LightMoment>& moments) {
    std::string out;
    for (size_t i = 0; i < moments.size();) {
        if (moments[i].brightShare <= kLimit) {
            ++i;
            continue;
        }
        size_t end = i;
        double most = 0;
        while (end < moments.size() && moments[end].brightShare > kLimit) most = std::max(most, moments[end++].brightShare);
        if (!out.empty()) out += ", ";
        out += Clock(moments[i].update) + "–" + Clock(moments[end - 1].update) + " (up to " + Percent(most) + ")";
        i = end;
    }
    return out.empty() ? "none" : out;
}

void Usage(std::ostream& out) {
    out << "usage: orvenna_scenery_light [--stage N] [--step UPDATES] [--talk S] [--guard S] [--boss S]\n"
           "                             [--keep DIR --at SECONDS,...]\n"
           "  --stage N      measure stage N only (1..3; all three unless told)\n"
           "  --step N       updates between measured moments (30)\n"
           "  --talk S       seconds each talk holds the stage (15)\n"
           "  --guard S      seconds the mid-boss holds it (20)\n"
           "  --boss S       seconds the boss fight holds it (75)\n"
           "  --keep DIR     save the field at the moments --at names, as DIR/stageN-m.ss.png\n"
           "  --at S,...     seconds of play (rounded down to a measured moment)\n"
           "  --help, -h     this text\n"
           "exit status: 0 every stage within 2 %, 1 a stage with fewer than nine moments in ten\n"
           "within 2 %, 2 a wrong argument or no window\n";
}

bool ParseSeconds(const std::string& list, std::set<int>& out) {
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');) {
        long value = 0;
        if (!ReadNumberFlag(item.c_str(), 0, 3600, &value)) return false;
        out.insert(static_cast<int>(value));
    }
    return !out.empty();
}

// False on a wrong argument; help set when --help or -h comes instead of a flag.
bool ParseOptions(int argc, char** argv, Options& options, bool& help) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        help = IsHelpFlag(argv[i]);
        if (help) return true;
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        long number = 0;
        if (flag == "--stage" && ReadNumberFlag(value, 1, 3, &number)) {
            options.firstStage = options.lastStage = static_cast<int>(number);
        } else if (flag == "--step" && ReadNumberFlag(value, 1, 100000, &number)) {
            options.step = static_cast<int>(number);
        } else if (flag == "--talk" && ReadNumberFlag(value, 0, 3600, &number)) {
            options.waits.talk = static_cast<int>(number) * 60;
        } else if (flag == "--guard" && ReadNumberFlag(value, 0, 3600, &number)) {
            options.waits.guard = static_cast<int>(number) * 60;
        } else if (flag == "--boss" && ReadNumberFlag(value, 0, 3600, &number)) {
            options.waits.boss = static_cast<int>(number) * 60;
        } else if (flag == "--keep") {
            options.keepDir = value;
        } else if (flag == "--at" && ParseSeconds(value, options.keepSeconds)) {
        } else {
            return false;
        }
    }
    return options.keepDir.empty() == options.keepSeconds.empty();
}

int Run(const Options& options) {
    kit::InstallBackend(kit::MakeSdlBackend());
    kit::SetWindowMode(true);
    kit::SetScreenMode(kit::kScreenWidth, kit::kScreenHeight, 32, 60);
    kit::SetDrawModeBilinear(true);
    if (kit::Init() == -1) {
        std::cerr << "orvenna_scenery_light: no window with OpenGL (run under xvfb-run or SDL_VIDEODRIVER=offscreen)\n";
        return 2;
    }
    InitTrigTables();
    if (!options.keepDir.empty()) std::filesystem::create_directories(options.keepDir);

    int status = 0;
    std::string stretches;
    {
        SceneryLightMeter meter;
        std::cout << "| stage | moments | at most 2 % bright | median | 90th percentile | 99th percentile | most |\n"
                     "| --- | ---: | ---: | ---: | ---: | ---: | ---: |\n";
        for (int stage = options.firstStage; stage <= options.lastStage; ++stage) {
            const std::vector<int32_t> frames =
                StageFrames("data/stage/stage" + std::to_string(stage) + ".csv", options.waits);
            const auto keepAs = [&](int update) -> std::string {
                // The first measured moment of a kept second.
                const int second = update / 60;
                if (!options.keepSeconds.count(second) || update % 60 >= options.step) return "";
                char name[64];
                std::snprintf(name, sizeof name, "/stage%d-%d.%02d.png", stage, second / 60, second % 60);
                return options.keepDir + name;
            };
            const std::vector<LightMoment> moments = meter.Measure(stage, frames, options.step, keepAs);
            const LightSummary s = Summarise(moments, kLimit);
            std::cout << "| " << stage << " | " << s.moments << " | " << Percent(s.shareWithin) << " | "
                      << Percent(s.p50) << " | " << Percent(s.p90) << " | " << Percent(s.p99) << " | "
                      << Percent(s.most) << " |\n";
            stretches += "Stage " + std::to_string(stage) + " (" + Clock(static_cast<int>(frames.size())) +
                         " of play) over 2 %: " + StretchesOver(moments) + "\n";
            if (s.shareWithin < 0.9) status = 1;
        }
    }
    std::cout << "\n" << stretches;
    kit::End();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    bool help = false;
    if (!ParseOptions(argc, argv, options, help)) {
        Usage(std::cerr);
        return 2;
    }
    if (help) {
        Usage(std::cout);
        return 0;
    }
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::cerr << "orvenna_scenery_light: " << e.what() << "\n";
        return 2;
    }
}
