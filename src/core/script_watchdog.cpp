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

#include "kit/kit.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kCaption[] = "Script not responding";

std::atomic<int64_t> g_limitNs{0};
// When the outermost call started, in the clock's nanoseconds; 0: no call runs.
std::atomic<int64_t> g_callStart{0};
std::atomic<const char*> g_what{nullptr};
std::atomic<const char*> g_about{nullptr};

// The last line the hook saw, and the start of the call it saw it in.
struct WatchedLine {
    std::mutex mutex;
    int64_t callStart = 0;
    char source[LUA_IDSIZE] = "";
    int line = 0;
};
WatchedLine g_line;

int64_t NowNs() {
    const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
    return std::max<int64_t>(now, 1);  // 0 means "no call"
}

std::string Seconds(int64_t ns) {
    char text[48];
    const double seconds = static_cast<double>(ns) / 1e9;
    std::snprintf(text, sizeof text, seconds == 1 ? "%g second" : "%g seconds", seconds);
    return text;
}

std::string Message(int64_t start, int64_t limit) {
    std::string text = "A script call has not returned to the game within " + Seconds(limit) +
                       ", so the game ends.\nThe call: ";
    const char* what = g_what.load(std::memory_order_relaxed);
    const char* about = g_about.load(std::memory_order_relaxed);
    text += what ? what : "a script";
    if (about) text.append(" of '").append(about).append("'");
    text += "\nThe last line seen running: ";
    std::lock_guard lock(g_line.mutex);
    if (g_line.callStart == start) {
        text.append(g_line.source).append(":").append(std::to_string(g_line.line));
    } else {
        text += "none (it stopped within its first thousand instructions)";
    }
    return text;
}

[[noreturn]] void EndTheGame(int64_t start, int64_t limit) {
    const std::string text = Message(start, limit);
    // The play back end echoes its message boxes on standard error.
    if (kit::IsInitialised()) {
        kit::ShowMessage(text, kCaption);
    } else {
        kit::Log("orvenna: " + text);
    }
    // Nothing of the normal shutdown: the stuck thread cannot be unwound,
    // and the settings files stay as they were.
    std::quick_exit(1);
}

// Wakes a few times within the limit; a call must be seen running for as
// long as the limit on this thread's own wake-ups too, so that a process
// stopped and continued (a suspended terminal job, a debugger) does not
// count the stop against the call it was in.
[[noreturn]] void Watch() {
    int64_t seenStart = 0;
    int64_t watchedNs = 0;
    for (;;) {
        const int64_t limit = g_limitNs.load(std::memory_order_relaxed);
        const int64_t period = limit > 0 ? std::clamp<int64_t>(limit / 10, 5'000'000, 200'000'000) : 200'000'000;
        std::this_thread::sleep_for(std::chrono::nanoseconds(period));
        const int64_t start = g_callStart.load(std::memory_order_acquire);
        if (limit <= 0 || start == 0 || start != seenStart) {
            seenStart = start;
            watchedNs = 0;
            continue;
        }
        watchedNs += period;
        if (watchedNs >= limit && NowNs() - start >= limit) EndTheGame(start, limit);
    }
}

}  // namespace

void SetScriptWatchdogLimit(double seconds) {
    const int64_t limit = std::isfinite(seconds) && seconds > 0 ? static_cast<int64_t>(std::min(seconds, 1e9) * 1e9) : 0;
    g_limitNs.store(limit, std::memory_order_relaxed);
    static std::once_flag started;
    if (limit > 0) std::call_once(started, [] { std::thread(Watch).detach(); });
}

void ArmScriptWatchdog() {
    if (g_limitNs.load(std::memory_order_relaxed) > 0) g_callStart.store(NowNs(), std::memory_order_release);
}

void DisarmScriptWatchdog() { g_callStart.store(0, std::memory_order_release); }

void NameWatchedCall(const char* what, const char* about) {
    g_what.store(what, std::memory_order_relaxed);
    g_about.store(about, std::memory_order_relaxed);
}

void NoteWatchedLine(lua_State* L, lua_Debug* ar) {
    const int64_t start = g_callStart.load(std::memory_order_relaxed);
    if (start == 0) return;
    lua_getinfo(L, "Sl", ar);
    std::lock_guard lock(g_line.mutex);
    g_line.callStart = start;
    std::memcpy(g_line.source, ar->short_src, sizeof g_line.source);
    g_line.line = ar->currentline;
}
