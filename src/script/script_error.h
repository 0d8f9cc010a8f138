// Errors raised from the C++ side of a script call.
#pragma once

extern "C" {
#include <lua.h>
}

// Raises "<function>: not available yet" in the calling script, for the
// bound operations whose game-world side is not in the program yet.
[[noreturn]] void RaiseNotAvailable(lua_State* L, const char* function);

// Raises "<function>: no stage is running", for the operations that act on
// the stage scene when none is set (as in the global state at start-up).
[[noreturn]] void RaiseNoStage(lua_State* L, const char* function);

// Raises "<function>: the frame <frame> is outside 0..<last>" for a jump of
// the stage frame counter to a frame outside 0..kMaxJumpTarget, from which the
// counter would overflow or the timeline would skip to its end.
void CheckJumpTarget(lua_State* L, const char* function, int frame);

// The text of a string argument: the bindings hand a nil over as null, which
// scripts mean as the empty text.
inline const char* TextOrEmpty(const char* text) { return text ? text : ""; }
