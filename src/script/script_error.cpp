/*
 * Raises Lua errors from bound C++ calls, each with the function's name in front; luaL_error
 * leaves by longjmp and never returns.
 */
#include "script/script_error.h"

extern "C" {
#include <lauxlib.h>
}

#include "script/stage_scene_api.h"

void RaiseNotAvailable(lua_State* L, const char* function) {
    luaL_error(L, "%s: not available yet", function);
    __builtin_unreachable();  // luaL_error leaves by longjmp
}

void RaiseNoStage(lua_State* L, const char* function) {
    luaL_error(L, "%s: no stage is running", function);
    __builtin_unreachable();
}

// Both bounds are inclusive: 0 and kMaxJumpTarget pass and return normally.
void CheckJumpTarget(lua_State* L, const char* function, int frame) {
    if (frame < 0 || frame > kMaxJumpTarget)
        luaL_error(L, "%s: the frame %d is outside 0..%d", function, frame, static_cast<int>(kMaxJumpTarget));
}
