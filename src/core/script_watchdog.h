// The watchdog behind the script call budgets (core/script_call_limit.h): a
// thread that ends the game when one call into Lua has run longer than the
// time limit. The budgets tell it when the outermost call starts and ends
// and what it is; the count hook tells it the last line it saw. On the
// game's side that is a few plain stores a call (inline here, since a budget
// opens around every resume and hook call), and a lock once every
// thousand-odd instructions.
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
inline std::atomic<const char*> callWhat{nullptr};
inline std::atomic<const char*> callAbout{nullptr};
}  // namespace script_watchdog

// 0 or less: no limit (the thread, once started, then only sleeps).
void SetScriptWatchdogLimit(double seconds);

// The outermost call starts and ends.
inline void ArmScriptWatchdog() {
    script_watchdog::callNumber.store(++script_watchdog::lastCallNumber, std::memory_order_release);
}
inline void DisarmScriptWatchdog() { script_watchdog::callNumber.store(0, std::memory_order_release); }
// The call that runs now, for the message.
inline void NameWatchedCall(const char* what, const char* about) {
    script_watchdog::callWhat.store(what, std::memory_order_relaxed);
    script_watchdog::callAbout.store(about, std::memory_order_relaxed);
}
// From the count hook: where the running call stands.
void NoteWatchedLine(lua_State* L, lua_Debug* ar);
