#include "script/script_error.h"

extern "C" {
#include <lauxlib.h>
}

void RaiseNotAvailable(lua_State* L, const char* function) {
    luaL_error(L, "%s: not available yet", function);
    __builtin_unreachable();  // luaL_error leaves by longjmp
}

void RaiseNoStage(lua_State* L, const char* function) {
    luaL_error(L, "%s: no stage is running", function);
    __builtin_unreachable();
}
