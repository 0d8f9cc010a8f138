// The watchdog behind the script call budgets (core/script_call_limit.h): a
// thread that ends the game when the scripts hold up one frame for longer
// than the time limit, whether in one call that never returns or in a run of
// many short ones (a hook per HP threshold, crossed by the thousand in one
// hit). The budgets tell it when the outermost call starts and ends and what
// it is; the scene loop and start-up tell it when a frame (or a start-up
// file) begins; the count hook tells it the last line it saw. On the game's
// side that is a few plain stores and a short copy of the call's name a call
// (the watchdog keeps its own copy: the caller's text may be gone by the time
// the message is written), and no lock anywhere.
//
// Once the watchdog has decided to end the game, the game's thread goes no
// further than its next call, frame or hook: the game plays no frame behind
// the message that says it ends.
#pragma once

#include <atomic>
#include <cstdint>

extern "C" {
#include <lua.h>
}

namespace script_watchdog {
// The running outermost call's number; 0: no call runs.
inline std::atomic<uint64_t> callNumber{0};
inline uint64_t lastCallNumber = 0;  // the game's thread alone
// The frame the game is in; the time counted against the scripts starts
// again with each one.
inline std::atomic<uint64_t> frameNumber{0};
// Pauses begun and ended; the watchdog counts nothing while they differ, nor
// across a tick in which either moved.
inline std::atomic<uint64_t> pausesBegun{0};
inline std::atomic<uint64_t> pausesEnded{0};
// Set by the watchdog once it ends the game.
inline std::atomic<bool> decided{false};

// Where the game's thread waits for the watchdog to end the process.
[[noreturn]] void Park();
inline void ParkOnceDecided() {
    if (decided.load(std::memory_order_relaxed)) Park();
}
}  // namespace script_watchdog

// 0 or less: no limit (the thread, once started, then only sleeps).
void SetScriptWatchdogLimit(double seconds);
// The limit in force, in seconds; 0: none.
double GetScriptWatchdogLimit();

// The outermost call starts and ends.
inline void ArmScriptWatchdog() {
    script_watchdog::ParkOnceDecided();
    script_watchdog::callNumber.store(++script_watchdog::lastCallNumber, std::memory_order_release);
}
inline void DisarmScriptWatchdog() {
    script_watchdog::ParkOnceDecided();
    script_watchdog::callNumber.store(0, std::memory_order_release);
}
// The call that runs now (the last armed), for the message: the texts are
// copied, so they need to live only as long as this call.
void NameWatchedCall(const char* what, const char* about);
// From the count hook: where the running call stands.
void NoteWatchedLine(lua_State* L, lua_Debug* ar);

// Before each frame, each start-up file and each scene's start.
inline void AdvanceScriptWatchdogFrame() {
    script_watchdog::ParkOnceDecided();
    script_watchdog::frameNumber.fetch_add(1, std::memory_order_relaxed);
}

// While one lives, the time is not the scripts': a message box the game shows
// from inside a call waits for the player, not for a script.
class ScriptWatchdogPause {
public:
    ScriptWatchdogPause() { script_watchdog::pausesBegun.fetch_add(1, std::memory_order_release); }
    ~ScriptWatchdogPause() { script_watchdog::pausesEnded.fetch_add(1, std::memory_order_release); }
    ScriptWatchdogPause(const ScriptWatchdogPause&) = delete;
    ScriptWatchdogPause& operator=(const ScriptWatchdogPause&) = delete;
};
