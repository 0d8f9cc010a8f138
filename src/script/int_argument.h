// The int type of the generated script bindings (the generator learns it from
// binding_generator.lua; tolua++ names a basic type's check, conversion and push
// tolua_is<type>, tolua_to<type> and tolua_push<type>). The hand-written list
// bindings check their counts with the same functions.
#pragma once

#include <tolua++.h>

// Whether a script number becomes an int when truncated toward zero: not NaN,
// not infinite, not outside int. A fraction is truncated, as it always was.
constexpr bool FitsInt(double value) { return value > -2147483649.0 && value < 2147483648.0; }

// tolua_isnumber's check (an optional argument may be left out) that also
// refuses a number that does not fit an int; the error says which range (and
// of a NaN, that it is no number: script/argument_error.h).
int tolua_isint(lua_State* L, int index, int def, tolua_Error* err);

// The argument at index as an int; only after tolua_isint has accepted it.
inline int tolua_toint(lua_State* L, int index, int def) { return static_cast<int>(tolua_tonumber(L, index, def)); }

inline void tolua_pushint(lua_State* L, int value) { tolua_pushnumber(L, value); }
