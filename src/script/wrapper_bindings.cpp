#include "script/wrapper_bindings.h"

#include <tolua++.h>

#include <cmath>

#include "script/argument_error.h"
#include "script/enemy_module.h"
#include "script/int_argument.h"
#include "script/stage_module.h"

namespace {

constexpr char kEnemySpawnError[] = "#ferror in function '_CreateEnemy'.";
constexpr char kParamsSpawnError[] = "#ferror in function '_CreateEnemyWithParams'.";
constexpr char kTalkError[] = "#ferror in function '_PushTalkCommand'.";

// A check that failed on an argument only a wrapper passes: the binding's own error.
[[noreturn]] void RaiseOwn(lua_State* L, const char* error, tolua_Error& err) { RaiseBindingError(L, error, &err); }

// x, y and the name, the wrapper's first three arguments as the script gave them.
void CheckSpawnPlace(lua_State* L, const char* wrapper) {
    tolua_Error err;
    if (!tolua_isnumber(L, 1, 0, &err) || !tolua_isnumber(L, 2, 0, &err) || !tolua_isstring(L, 3, 0, &err))
        RaiseArgumentError(L, wrapper, err.index, err.index, err.type);
}

// The count argument at countIndex must be an int that is not negative: no
// list has fewer than no elements.
bool CheckCount(lua_State* L, int countIndex, tolua_Error* err) {
    if (!tolua_isint(L, countIndex, 0, err)) return false;
    if (tolua_toint(L, countIndex, 0) >= 0) return true;
    err->index = countIndex;
    err->array = 0;
    err->type = "non-negative count";
    return false;
}

// Elements 1..n of the table at tableIndex must be numbers (texts: strings or
// numbers), read as the operation reads them; a NaN is no number. Element i
// is the wrapper's argument first + i - 1. (The runtime's own array checks
// let nil elements of a string array through, and name the table for any
// element.)
void CheckElements(lua_State* L, int tableIndex, int n, bool texts, const char* wrapper, int first) {
    for (int i = 1; i <= n; ++i) {
        lua_pushinteger(L, i);
        lua_gettable(L, tableIndex);
        const bool fits = texts ? lua_isstring(L, -1) != 0
                                : lua_isnumber(L, -1) != 0 && !std::isnan(lua_tonumber(L, -1));
        if (!fits) RaiseArgumentError(L, wrapper, first + i - 1, -1, texts ? "string" : "number");
        lua_pop(L, 1);
    }
}

// Elements 1..n of the table at tableIndex as numbers, in memory that Lua
// owns (a userdata left on the stack).
const double* CopyNumbers(lua_State* L, int tableIndex, int n) {
    auto* values = static_cast<double*>(lua_newuserdata(L, sizeof(double) * static_cast<size_t>(n)));
    for (int i = 0; i < n; ++i) values[i] = tolua_tofieldnumber(L, tableIndex, i + 1, 0);
    return values;
}

void WriteBackNumbers(lua_State* L, int tableIndex, int n, const double* values) {
    for (int i = 0; i < n; ++i) tolua_pushfieldnumber(L, tableIndex, i + 1, values[i]);
}

// Shared by both spawns with parameters: everything after the scalar checks.
// The count at tableIndex - 1, the table at tableIndex, nothing after it; the
// parameters are the wrapper's arguments from #4 on. Spawn is the operation
// to call with the copied numbers.
template <typename Spawn>
int SpawnWithParams(lua_State* L, int tableIndex, const char* wrapper, Spawn spawn) {
    tolua_Error err;
    const int countIndex = tableIndex - 1;
    if (!CheckCount(L, countIndex, &err) || !tolua_istable(L, tableIndex, 0, &err) ||
        !tolua_isnoobj(L, tableIndex + 1, &err))
        RaiseOwn(L, kParamsSpawnError, err);
    const int n = tolua_toint(L, countIndex, 0);
    CheckElements(L, tableIndex, n, false, wrapper, 4);
    const double* params = CopyNumbers(L, tableIndex, n);
    const int id = spawn(n, params);
    tolua_pushnumber(L, id);
    WriteBackNumbers(L, tableIndex, n, params);
    return 1;
}

}  // namespace

int BindCreateEnemy(lua_State* L, EnemySpawnOperation operation) {
    const bool asChild = lua_toboolean(L, 4) != 0;
    CheckSpawnPlace(L, EnemyModule::SpawnWrapperName(asChild, false));
    tolua_Error err;
    if (!tolua_isboolean(L, 4, 0, &err) || !tolua_isnoobj(L, 5, &err)) RaiseOwn(L, kEnemySpawnError, err);
    const int id = operation(L, tolua_tonumber(L, 1, 0), tolua_tonumber(L, 2, 0), tolua_tostring(L, 3, 0), asChild);
    tolua_pushnumber(L, id);
    return 1;
}

int BindCreateEnemyWithParams(lua_State* L, EnemyParamsSpawnOperation operation) {
    const bool asChild = lua_toboolean(L, 4) != 0;
    const char* wrapper = EnemyModule::SpawnWrapperName(asChild, true);
    CheckSpawnPlace(L, wrapper);
    tolua_Error err;
    if (!tolua_isboolean(L, 4, 0, &err)) RaiseOwn(L, kParamsSpawnError, err);
    const double x = tolua_tonumber(L, 1, 0);
    const double y = tolua_tonumber(L, 2, 0);
    const char* name = tolua_tostring(L, 3, 0);
    return SpawnWithParams(L, 6, wrapper, [&](int n, const double* params) {
        return operation(L, x, y, name, asChild, n, params);
    });
}

int BindCreateEnemyWithParams(lua_State* L, StageSpawnOperation operation) {
    CheckSpawnPlace(L, "CreateEnemyWithParams");
    const double x = tolua_tonumber(L, 1, 0);
    const double y = tolua_tonumber(L, 2, 0);
    const char* name = tolua_tostring(L, 3, 0);
    return SpawnWithParams(L, 5, "CreateEnemyWithParams", [&](int n, const double* params) {
        return operation(L, x, y, name, n, params);
    });
}

int BindPushTalkCommand(lua_State* L, TalkCommandOperation operation) {
    tolua_Error err;
    if (!tolua_isstring(L, 1, 0, &err)) RaiseArgumentError(L, "CMD", 1, 1, err.type);
    if (!CheckCount(L, 2, &err) || !tolua_istable(L, 3, 0, &err) || !tolua_isnoobj(L, 4, &err))
        RaiseOwn(L, kTalkError, err);
    const char* keyword = tolua_tostring(L, 1, 0);
    const int n = tolua_toint(L, 2, 0);
    CheckElements(L, 3, n, true, "CMD", 2);
    // Each element as a Lua string kept in a fresh table, so that a number
    // element's text lives until the operation has copied it; the pointers
    // go in a userdata. Both are the collector's to free.
    lua_createtable(L, n, 0);
    const int texts = lua_gettop(L);
    auto* args = static_cast<const char**>(lua_newuserdata(L, sizeof(const char*) * static_cast<size_t>(n)));
    for (int i = 0; i < n; ++i) {
        lua_pushinteger(L, i + 1);
        lua_gettable(L, 3);  // read as the check read it
        lua_tostring(L, -1);  // a number becomes its text in the slot
        lua_rawseti(L, texts, i + 1);
        lua_rawgeti(L, texts, i + 1);
        args[i] = lua_tostring(L, -1);
        lua_pop(L, 1);
    }
    operation(L, keyword, n, args);
    for (int i = 0; i < n; ++i) tolua_pushfieldstring(L, 3, i + 1, args[i]);
    return 0;
}

int BindEnemyCreateEnemy(lua_State* L) { return BindCreateEnemy(L, EnemyModule::CreateEnemy); }
int BindEnemyCreateEnemyWithParams(lua_State* L) { return BindCreateEnemyWithParams(L, EnemyModule::SpawnScriptEnemy); }
int BindStageCreateEnemyWithParams(lua_State* L) {
    return BindCreateEnemyWithParams(L, StageModule::CreateEnemyWithParams);
}
int BindStagePushTalkCommand(lua_State* L) { return BindPushTalkCommand(L, StageModule::PushTalkCommand); }
