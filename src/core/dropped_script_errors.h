// Script errors that the game drops (a failing enemy coroutine, a failing
// hook or timeline call) are still written to standard error with their
// traceback, so that data authors see them; the game goes on as if unseen.
#pragma once

#include <cstddef>
#include <span>
#include <string>

extern "C" {
#include <lua.h>
}

// lua_pcall of the function below its nargs arguments, with nresults results
// on success. On an error the message and the traceback are written to
// standard error, and the error value is left on the stack as lua_pcall
// leaves it. Returns lua_pcall's status.
int CallDroppingErrors(lua_State* L, int nargs, int nresults);

// The same for the global function of that name, called with the nargs
// arguments on top of the stack: the name is read inside the protected call,
// so an error in reading it is reported as one in the call is.
int CallGlobalDroppingErrors(lua_State* L, const char* name, int nargs, int nresults);

// Pushes the value of the global of that name, read in a protected call; on
// an error, reported as above, the error value instead. Returns the status.
int PushGlobalDroppingErrors(lua_State* L, const char* name);

// For a coroutine whose lua_resume failed: writes the error value at the top
// of its stack and the traceback of its dead frames to standard error.
void ReportFailedResume(lua_State* thread);

// Where an error should say it was raised, when that is not where it was:
// for the error value at index of L, whose frames from level on are still
// those that raised it, the length of the "file:line: " it begins with that
// is to be replaced, and the place to name instead ("file:line", ended by a
// NUL, cut to fit) written to place; 0 to keep the error as it is. It
// allocates nothing, so that it can run where memory has run out. The
// script modules set theirs (script/script_place.h); none is set at first.
using ScriptErrorPlacer = size_t (*)(lua_State* L, int index, int level, std::span<char> place);
void SetScriptErrorPlacer(ScriptErrorPlacer placer);

// The error value at index, as the placer above places it: pushed placed
// and true, or nothing pushed and false. Raises Lua's memory error when the
// text cannot be made, so it runs where a raise is caught (an error handler).
bool PushPlacedScriptError(lua_State* L, int index, int level);

// An error value as text: a string cut to the limit (a script may raise one
// of any size, and it is copied into messages), else its type.
inline constexpr size_t kScriptErrorTextLimit = 2000;
std::string ScriptErrorValueText(lua_State* L, int index);

// "stack traceback:" and one line per active function of L from level on.
std::string ScriptTraceback(lua_State* L, int level);
