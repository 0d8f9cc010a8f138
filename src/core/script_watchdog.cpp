#include "core/script_watchdog.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <sys/resource.h>

#include "kit/kit.h"

namespace {

constexpr char kCaption[] = "Script not responding";

using namespace script_watchdog;

std::atomic<int64_t> g_limitNs{0};

// The last line the hook saw, and the number of the call it saw it in.
struct WatchedLine {
    std::mutex mutex;
    uint64_t call = 0;
    char source[LUA_IDSIZE] = "";
    int line = 0;
};
WatchedLine g_line;

std::string Seconds(int64_t ns) {
    char text[48];
    const double seconds = static_cast<double>(ns) / 1e9;
    std::snprintf(text, sizeof text, seconds == 1 ? "%g second" : "%g seconds", seconds);
    return text;
}

std::string Message(uint64_t call, bool oneCall, int64_t limit) {
    std::string text = oneCall ? "A script call has not returned to the game within " + Seconds(limit) +
                                     ", so the game ends.\nThe call: "
                               : "Script calls have held up one frame of the game for " + Seconds(limit) +
                                     ", so the game ends.\nThe last call: ";
    const char* what = callWhat.load(std::memory_order_relaxed);
    const char* about = callAbout.load(std::memory_order_relaxed);
    text += what ? what : "a script";
    if (about) text.append(" of '").append(about).append("'");
    text += "\nThe last line seen running: ";
    std::lock_guard lock(g_line.mutex);
    if (g_line.call == call) {
        text.append(g_line.source).append(":").append(std::to_string(g_line.line));
    } else {
        text += "none (it stopped within its first thousand instructions)";
    }
    return text;
}

// What the scripts printed is still in the buffers when the output is a file
// or a pipe. The game's C++ streams are synchronised with C's (the default),
// so these two hold it all. A stream that the stuck thread holds locked (a
// write blocked on a full pipe) is left as it is rather than waited for.
void FlushOutput() {
    for (FILE* stream : {stdout, stderr}) {
        if (ftrylockfile(stream) != 0) continue;
        fflush_unlocked(stream);
        funlockfile(stream);
    }
}

[[noreturn]] void EndTheGame(uint64_t call, bool oneCall, int64_t limit) {
    const std::string text = Message(call, oneCall, limit);
    // The play back end echoes its message boxes on standard error.
    if (kit::IsInitialised()) {
        kit::ShowMessage(text, kCaption);
    } else {
        kit::Log("orvenna: " + text);
    }
    FlushOutput();
    // Nothing of the normal shutdown: the stuck thread cannot be unwound,
    // and the settings files stay as they were.
    std::quick_exit(1);
}

// Voluntary context switches of the calling thread: one for each of its
// sleeps, and one more each time the process is stopped (SIGSTOP, a
// debugger's break) and continued while the thread sleeps or runs.
long VoluntarySwitches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// Wakes every tenth of the limit (5 ms to 0.2 s). A tick that finds a script call running
// adds its step to the time counted against the frame the game is in, and
// the game ends once that reaches the limit: one call that never returns,
// and a run of short calls that keeps the frame from ending, add up alike
// (each tick samples whether a call runs, so short calls count in the share
// of the frame they take), while a new frame starts the count again. The
// first tick of a frame counts nothing, so the scripts have run at least the
// limit. A tick counts nothing either when the process was stopped during it
// (however long or often: the stop itself is what the thread sees) or when a
// box the game shows was open: that time is not the scripts'.
[[noreturn]] void Watch() {
    uint64_t frame = frameNumber.load(std::memory_order_relaxed);
    uint64_t seenPausesEnded = pausesEnded.load(std::memory_order_acquire);
    uint64_t firstCall = 0;
    int64_t countedNs = 0;
    long switches = VoluntarySwitches();
    for (;;) {
        const int64_t limit = g_limitNs.load(std::memory_order_relaxed);
        const int64_t step = limit > 0 ? std::clamp<int64_t>(limit / 10, 5'000'000, 200'000'000) : 200'000'000;
        std::this_thread::sleep_for(std::chrono::nanoseconds(step));
        const long before = std::exchange(switches, VoluntarySwitches());
        const uint64_t call = callNumber.load(std::memory_order_acquire);
        const uint64_t nowFrame = frameNumber.load(std::memory_order_relaxed);
        const uint64_t begun = pausesBegun.load(std::memory_order_acquire);
        const uint64_t ended = pausesEnded.load(std::memory_order_acquire);
        const bool paused = begun != ended || ended != std::exchange(seenPausesEnded, ended);
        if (limit <= 0 || nowFrame != frame) {
            frame = nowFrame;
            countedNs = 0;
            continue;
        }
        if (call == 0 || paused || switches - before > 1) continue;
        if (countedNs == 0) firstCall = call;
        countedNs += step;
        if (countedNs >= limit) EndTheGame(call, call == firstCall, limit);
    }
}

}  // namespace

void SetScriptWatchdogLimit(double seconds) {
    // A limit below a nanosecond is the shortest there is, never none.
    const int64_t limit =
        std::isfinite(seconds) && seconds > 0 ? std::max<int64_t>(1, std::llround(std::min(seconds, 1e9) * 1e9)) : 0;
    g_limitNs.store(limit, std::memory_order_relaxed);
    static std::once_flag started;
    if (limit > 0) std::call_once(started, [] { std::thread(Watch).detach(); });
}

void NoteWatchedLine(lua_State* L, lua_Debug* ar) {
    const uint64_t call = callNumber.load(std::memory_order_relaxed);
    if (call == 0 || g_limitNs.load(std::memory_order_relaxed) <= 0) return;
    lua_getinfo(L, "Sl", ar);
    std::lock_guard lock(g_line.mutex);
    g_line.call = call;
    std::memcpy(g_line.source, ar->short_src, sizeof g_line.source);
    g_line.line = ar->currentline;
}
