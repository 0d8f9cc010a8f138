// The watchdog behind the script call budgets (core/script_call_limit.h): a
// thread that ends the game when one call into Lua has run longer than the
// time limit. The budgets tell it when the outermost call starts and ends
// and what it is; the count hook tells it the last line it saw. All of that
// is a few atomic stores on the game's side, and a lock once every
// thousand-odd instructions.
#pragma once

#include <cstdint>

extern "C" {
#include <lua.h>
}

// 0 or less: no limit (the thread, once started, then only sleeps).
void SetScriptWatchdogLimit(double seconds);

// The outermost call starts and ends.
void ArmScriptWatchdog();
void DisarmScriptWatchdog();
// The call that runs now, for the message.
void NameWatchedCall(const char* what, const char* about);
// From the count hook: where the running call stands.
void NoteWatchedLine(lua_State* L, lua_Debug* ar);
