// The error a bound function raises for an argument it refuses. It reads as
// tolua++'s own, "error in function 'F'." and a line "argument #N is 'given';
// 'wanted' expected.", with one change: a number that is NaN (a script's 0/0)
// is said to be no number, where tolua++ would call it a 'number' and refuse
// it as if a number were wanted. The generated bindings raise it in place of
// tolua_error (binding_generator.lua puts it there), and so do the bindings
// written by hand, which can also name the argument as the script's wrapper
// numbers it.
#pragma once

#include <tolua++.h>

// The argument at stack index refused: function as the script called it,
// argument as the script counts it, wanted what would have passed.
[[noreturn]] void RaiseArgumentError(lua_State* L, const char* function, int argument, int index, const char* wanted);

// tolua_error's stand-in, for a failed check of the generated kind: message
// is the binding's "#ferror in function 'F'.", err what the check found.
// Any other message is tolua_error's to word.
[[noreturn]] void RaiseBindingError(lua_State* L, const char* message, tolua_Error* err);
