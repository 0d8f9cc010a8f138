#include "script/enemy_storage_access.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/dropped_script_errors.h"
#include "core/script_host.h"
#include "script/int_argument.h"
#include "script/script_place.h"
#include "world/enemy_definition_table.h"
#include "world/object_enemy.h"

namespace {

// The live enemy a script names by the number at index, rounded as the storage
// read rounds it; null for anything else.
Object_Enemy* LiveEnemyOf(lua_State* S, int index) {
    if (lua_type(S, index) != LUA_TNUMBER) return nullptr;
    const double id = std::nearbyint(lua_tonumber(S, index));
    if (!FitsInt(id)) return nullptr;
    auto* enemy = dynamic_cast<Object_Enemy*>(FindObjectById(static_cast<ObjectId>(id)));
    return enemy && !enemy->IsDead() ? enemy : nullptr;
}

// How the message names the key: Storage.alive, Storage[3].
std::string KeyText(lua_State* S, int index) {
    if (lua_type(S, index) == LUA_TSTRING) return std::string("Storage.") + lua_tostring(S, index);
    if (lua_type(S, index) == LUA_TNUMBER) {
        std::array<char, 32> number{};
        std::snprintf(number.data(), number.size(), "%.14g", std::nearbyint(lua_tonumber(S, index)));
        return std::string("Storage[") + number.data() + "]";
    }
    return {};
}

}  // namespace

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
    // The id stays, to find the enemy after the call, which may have done anything to it.
    lua_settop(S, 1);
    if (CallGlobalDroppingErrors(G, "getStorageElem", 2, 1) != 0 || lua_isnil(G, -1)) {
        lua_settop(S, 0);
        lua_pushnil(S);
        return 1;
    }
    if (Object_Enemy* enemy = LiveEnemyOf(S, 1)) enemy->MarkWatched();
    lua_settop(S, 0);
    CopyScriptValue(G, -1, S);
    return 1;
}

int SayWatchKeyNeverSet(lua_State* S) {
    lua_settop(S, 2);
    lua_State* G = GetScriptState();
    const Object_Enemy* enemy = LiveEnemyOf(S, 1);
    // The function and its two values, the call's error handler.
    if (!G || !enemy || !lua_checkstack(G, 4)) return 0;
    LuaStackGuard guard(G);
    lua_pushstring(G, "storageNeverHeld");
    lua_rawget(G, LUA_GLOBALSINDEX);
    // An older common.lua keeps no record of the keys: nothing to tell by.
    if (!lua_isfunction(G, -1)) return 0;
    CopyScriptValue(S, 1, G);
    CopyScriptValue(S, 2, G);
    if (CallDroppingErrors(G, 2, 1) != 0 || lua_toboolean(G, -1) == 0) return 0;
    const std::string type(enemy->GetDefinitionName());
    const std::string key = KeyText(S, 2);
    const std::string what = key.empty() ? "the watch has no key to judge it by"
                                         : "its script has never set " + key + ", the key the watch judges it by";
    SayOnceOfEnemyTypes("watch\n" + type + "\n" + key, ScriptPlace(S),
                        "the watched enemy \"" + type + "\" still lives, but " + what +
                            "; the timeline goes on as though it were gone");
    return 0;
}
