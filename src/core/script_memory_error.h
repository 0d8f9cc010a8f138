// Running out of memory in C++ code that a script called is the script's
// memory error, as if Lua itself had run out: the call fails with
// LUA_ERRMEM and "not enough memory", which the game reports and drops like
// any other script error, instead of an uncaught std::bad_alloc ending it.
#pragma once

extern "C" {
#include <lua.h>
}

// Raises Lua's own memory error in L; never returns. Call it outside any
// C++ frame that holds something to destroy (after the catch block), since
// Lua unwinds with longjmp.
int RaiseScriptMemoryError(lua_State* L);
