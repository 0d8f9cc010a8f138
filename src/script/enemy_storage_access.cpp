#include "script/enemy_storage_access.h"

#include <cmath>

#include "core/dropped_script_errors.h"
#include "core/script_host.h"

void CopyScriptValue(lua_State* from, int index, lua_State* to) {
    switch (lua_type(from, index)) {
        case LUA_TNIL:
            lua_pushnil(to);
            break;
        case LUA_TNUMBER:
            // The default rounding mode sends halves to the even neighbour.
            lua_pushnumber(to, std::nearbyint(lua_tonumber(from, index)));
            break;
        case LUA_TSTRING: {
            size_t length = 0;
            const char* text = lua_tolstring(from, index, &length);
            lua_pushlstring(to, text, length);
            break;
        }
        default:
            lua_pushboolean(to, lua_toboolean(from, index));
            break;
    }
}

int GetEnemyStorageElem(lua_State* S) {
    lua_State* G = GetScriptState();
    // The two values, the call's stand-in, the name and the error handler.
    if (!G || !lua_checkstack(G, 5)) {
        lua_settop(S, 0);
        lua_pushnil(S);
        return 1;
    }
    LuaStackGuard guard(G);
    CopyScriptValue(S, 1, G);
    CopyScriptValue(S, 2, G);
    lua_settop(S, 0);
    if (CallGlobalDroppingErrors(G, "getStorageElem", 2, 1) != 0) {
        lua_pushnil(S);
    } else {
        CopyScriptValue(G, -1, S);
    }
    return 1;
}
