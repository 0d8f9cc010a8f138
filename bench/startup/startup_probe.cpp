// One start of the game in a fresh process: the game's own start-up sequence with
// the real SDL back end, from main to the first frame the title puts on screen.
// The start-up benchmark spawns it once per measured start, so every start pays
// for what a player's does (loading the program, opening the window, a cold
// font and image cache, the driver's first shaders).
//
// Usage: orvenna_startup_probe GAME_FOLDER
//
// When the title's first frame has been shown it writes one line to standard
// output, the milliseconds since main at the end of each start-up step, in order:
//   window=412.3 archives=... input=... graphics=... sound=... settings=... scripts=... enemies=... title=...
// then leaves the title as the player's Exit would, through the normal shutdown.
// It writes nothing when the game could not start. The full-screen question is
// answered "window" (ORVENNA_SCREEN, unless already set): no player waits on it.
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "program/startup.h"
#include "scenes/title_scene.h"

namespace {

const auto g_start = std::chrono::steady_clock::now();
bool g_titleStarted = false;
bool g_titleShown = false;
// A step run more than once (the start-up scripts) keeps the end of its last run.
std::vector<std::pair<std::string, double>> g_marks;

void Mark(const std::string& step) {
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start).count();
    for (auto& [name, at] : g_marks)
        if (name == step) {
            at = ms;
            return;
        }
    g_marks.emplace_back(step, ms);
}

// The title, noting when it has started and leaving once its first frame is out.
class ProbedTitle : public Scene::TitleScene {
public:
    void Start() override {
        TitleScene::Start();
        g_titleStarted = true;
    }
    void Update() override {
        if (g_titleShown) {
            SetNextScene(nullptr);
            return;
        }
        TitleScene::Update();
    }
};

// A step that notes when it ends.
template <typename Step>
Step Marked(Step step, const char* name) {
    return [step, name](auto&&... arguments) {
        if constexpr (std::is_void_v<decltype(step(arguments...))>) {
            step(arguments...);
            Mark(name);
        } else {
            auto result = step(arguments...);
            Mark(name);
            return result;
        }
    };
}

}  // namespace

// The kit's start: the window, its OpenGL context and the renderer.
extern "C" int __real__ZN3kit4InitEv();
extern "C" int __wrap__ZN3kit4InitEv() {
    const int result = __real__ZN3kit4InitEv();
    Mark("window");
    return result;
}

// The frame counts as shown once the back end has presented it. A frame that
// the pacing skips after the title's long Start never reaches here.
extern "C" void __real__ZN3kit4FlipEv();
extern "C" void __wrap__ZN3kit4FlipEv() {
    __real__ZN3kit4FlipEv();
    if (!g_titleStarted || g_titleShown) return;
    g_titleShown = true;
    Mark("title");
    for (size_t i = 0; i < g_marks.size(); ++i)
        std::printf("%s%s=%.1f", i ? " " : "", g_marks[i].first.c_str(), g_marks[i].second);
    std::printf("\n");
    std::fflush(stdout);
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s GAME_FOLDER\n", argv[0]);
        return 2;
    }
    // As the game's own main does.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    if (chdir(argv[1]) != 0) {
        std::perror(argv[1]);
        return 2;
    }
    setenv("ORVENNA_SCREEN", "window", 0);

    StartupSteps steps = DefaultStartupSteps();
    // Between the kit's start and the first step: the archives and the tables of sines.
    steps.initInput = [initInput = steps.initInput] {
        Mark("archives");
        initInput();
        Mark("input");
    };
    steps.loadGraphicDefinitions = Marked(steps.loadGraphicDefinitions, "graphics");
    steps.initSound = Marked(steps.initSound, "sound");
    steps.loadSettingTables = Marked(steps.loadSettingTables, "settings");
    steps.runStartupScript = Marked(steps.runStartupScript, "scripts");
    steps.loadEnemyDefinitions = Marked(steps.loadEnemyDefinitions, "enemies");
    steps.makeFirstScene = []() -> Scene::BaseScene* { return new ProbedTitle(); };
    const int result = RunProgram(steps);
    if (result != 0) return 1;
    return g_titleShown ? 0 : 1;
}
