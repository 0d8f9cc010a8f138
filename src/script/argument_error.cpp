#include "script/argument_error.h"

#include <cmath>

extern "C" {
#include <lauxlib.h>
}

namespace {

// What the argument at index is, as the error says it; null for a NaN. The
// text is kept on the stack.
const char* Given(lua_State* L, int index) {
    if (lua_isnumber(L, index) && std::isnan(lua_tonumber(L, index))) return nullptr;
    return tolua_typename(L, index);
}

[[noreturn]] void Raise(lua_State* L, const char* heading, int argument, const char* given, const char* wanted) {
    if (given) {
        luaL_error(L, "%s\n     argument #%d is '%s'; '%s' expected.\n", heading, argument, given, wanted);
    } else {
        luaL_error(L, "%s\n     argument #%d is NaN, not a number; '%s' expected.\n", heading, argument, wanted);
    }
    __builtin_unreachable();  // luaL_error leaves by longjmp
}

}  // namespace

void RaiseArgumentError(lua_State* L, const char* function, int argument, int index, const char* wanted) {
    // Read before the heading is pushed, which would take a missing argument's place.
    const char* given = Given(L, index);
    Raise(L, lua_pushfstring(L, "error in function '%s'.", function), argument, given, wanted);
}

void RaiseBindingError(lua_State* L, const char* message, tolua_Error* err) {
    if (message[0] != '#' || message[1] != 'f' || err->array) {
        tolua_error(L, message, err);
        __builtin_unreachable();
    }
    Raise(L, message + 2, err->index, Given(L, err->index), err->type);
}
