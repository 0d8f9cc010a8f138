// Start-up time to the title: each iteration spawns the start-up probe (the game's
// own start-up with the real SDL back end, in a fresh process) and times it from
// the spawn to the title's first frame on screen, loading the program included.
// The probe's shutdown runs after the timing. The counters are the steps' shares
// in milliseconds, from the probe's own clock (which starts at its main):
// window (the kit's start: window, OpenGL, renderer), archives (and the tables of
// sines), input, graphics (definitions), sound (tables), settings, scripts
// (common.lua and system.lua), enemies (definitions) and title (its images, fonts
// and first frame). Needs a display: run under xvfb-run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Start {
    double wallMs = 0;  // spawn to the line
    std::vector<std::pair<std::string, double>> marks;
    bool ok = false;
};

// One start; the probe's error output goes to a file, shown when the start failed.
Start RunProbe(const std::string& errorLog) {
    Start start;
    int out[2];
    if (pipe(out) != 0) return start;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string probe = ORVENNA_STARTUP_PROBE, folder = ORVENNA_GAME_DIR;
    char* argv[] = {probe.data(), folder.data(), nullptr};

    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return start;
    }
    FILE* lines = fdopen(out[0], "r");
    char* line = nullptr;
    size_t capacity = 0;
    const bool gotLine = getline(&line, &capacity, lines) > 0;
    start.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (gotLine) {
        std::istringstream marks(line);
        for (std::string mark; marks >> mark;) {
            const size_t eq = mark.find('=');
            if (eq != std::string::npos) start.marks.emplace_back(mark.substr(0, eq), std::atof(mark.c_str() + eq + 1));
        }
    }
    std::free(line);
    std::fclose(lines);
    int status = 0;
    waitpid(pid, &status, 0);
    start.ok = gotLine && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !start.marks.empty();
    return start;
}

void BM_StartupToTitle(benchmark::State& state) {
    const std::string errorLog = "/tmp/orvenna-startup-probe-" + std::to_string(getpid()) + ".log";
    std::map<std::string, double> stepTotals;
    for (auto _ : state) {
        const Start start = RunProbe(errorLog);
        if (!start.ok) {
            std::string message = "the probe showed no title frame; its errors are in " + errorLog;
            state.SkipWithError(message.c_str());
            return;
        }
        state.SetIterationTime(start.wallMs / 1000);
        double previous = 0;
        for (const auto& [step, at] : start.marks) {
            stepTotals[step] += at - previous;
            previous = at;
        }
    }
    std::remove(errorLog.c_str());
    for (const auto& [step, total] : stepTotals)
        state.counters[step + "_ms"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_StartupToTitle)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
