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

std::string Message(uint64_t call, int64_t limit) {
    std::string text = "A script call has not returned to the game within " + Seconds(limit) +
                       ", so the game ends.\nThe call: ";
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

[[noreturn]] void EndTheGame(uint64_t call, int64_t limit) {
    const std::string text = Message(call, limit);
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

// Wakes a few times within the limit and ends the game once it has seen the
// same call running through wake-ups that add up to the limit. Its own
// sleeps are the measure (they never end early), so the call has run at
// least that long; and a process stopped and continued (a suspended terminal
// job, a debugger) does not count the stop against the call it was in.
[[noreturn]] void Watch() {
    uint64_t seen = 0;
    int64_t watchedNs = 0;
    for (;;) {
        const int64_t limit = g_limitNs.load(std::memory_order_relaxed);
        const int64_t period = limit > 0 ? std::clamp<int64_t>(limit / 10, 5'000'000, 200'000'000) : 200'000'000;
        std::this_thread::sleep_for(std::chrono::nanoseconds(period));
        const uint64_t call = callNumber.load(std::memory_order_acquire);
        if (limit <= 0 || call == 0 || call != seen) {
            seen = call;
            watchedNs = 0;
            continue;
        }
        watchedNs += period;
        if (watchedNs >= limit) EndTheGame(call, limit);
    }
}

}  // namespace

void SetScriptWatchdogLimit(double seconds) {
    const int64_t limit = std::isfinite(seconds) && seconds > 0 ? static_cast<int64_t>(std::min(seconds, 1e9) * 1e9) : 0;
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
