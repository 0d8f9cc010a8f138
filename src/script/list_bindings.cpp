#include "script/list_bindings.h"

#include <tolua++.h>

#include "script/enemy_module.h"
#include "script/int_argument.h"
#include "script/stage_module.h"

namespace {

// The count argument at countIndex must be an int that is not negative: no
// list has fewer than no elements. Reported like any other failed argument
// check.
bool CheckCount(lua_State* L, int countIndex, tolua_Error* err) {
    if (!tolua_isint(L, countIndex, 0, err)) return false;
    if (tolua_toint(L, countIndex, 0) >= 0) return true;
    err->index = countIndex;
    err->array = 0;
    err->type = "non-negative count";
    return false;
}

// Elements 1..n of the table at tableIndex must be strings or numbers. (The
// runtime's own string-array check lets nil elements through.)
bool CheckTexts(lua_State* L, int tableIndex, int n, tolua_Error* err) {
    for (int i = 1; i <= n; ++i) {
        lua_pushinteger(L, i);
        lua_gettable(L, tableIndex);
        const bool text = lua_isstring(L, -1) != 0;
        lua_pop(L, 1);
        if (!text) {
            err->index = tableIndex;
            err->array = 1;
            err->type = "string";
            return false;
        }
    }
    return true;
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

// Shared by both spawn bindings: everything after the scalar checks.
// Arguments: x, y, name at 1..3; the count at tableIndex - 1, the table at
// tableIndex. Spawn is the operation to call with the copied numbers.
template <typename Spawn>
int SpawnWithParams(lua_State* L, int tableIndex, const char* errorText, Spawn spawn) {
    tolua_Error err;
    const int countIndex = tableIndex - 1;
    if (!CheckCount(L, countIndex, &err) ||
        !tolua_isnumberarray(L, tableIndex, tolua_toint(L, countIndex, 0), 0, &err)) {
        tolua_error(L, errorText, &err);
        return 0;
    }
    const int n = tolua_toint(L, countIndex, 0);
    const double* params = CopyNumbers(L, tableIndex, n);
    const int id = spawn(n, params);
    tolua_pushnumber(L, id);
    WriteBackNumbers(L, tableIndex, n, params);
    return 1;
}

}  // namespace

int BindCreateEnemyWithParams(lua_State* L, EnemySpawnOperation operation) {
    static constexpr char kError[] = "#ferror in function '_CreateEnemyWithParams'.";
    tolua_Error err;
    if (!tolua_isnumber(L, 1, 0, &err) || !tolua_isnumber(L, 2, 0, &err) || !tolua_isstring(L, 3, 0, &err) ||
        !tolua_isboolean(L, 4, 0, &err) || !tolua_isnumber(L, 5, 0, &err) || !tolua_istable(L, 6, 0, &err) ||
        !tolua_isnoobj(L, 7, &err)) {
        tolua_error(L, kError, &err);
        return 0;
    }
    const double x = tolua_tonumber(L, 1, 0);
    const double y = tolua_tonumber(L, 2, 0);
    const char* name = tolua_tostring(L, 3, 0);
    const bool asChild = tolua_toboolean(L, 4, 0) != 0;
    return SpawnWithParams(L, 6, kError, [&](int n, const double* params) {
        return operation(L, x, y, name, asChild, n, params);
    });
}

int BindCreateEnemyWithParams(lua_State* L, StageSpawnOperation operation) {
    static constexpr char kError[] = "#ferror in function '_CreateEnemyWithParams'.";
    tolua_Error err;
    if (!tolua_isnumber(L, 1, 0, &err) || !tolua_isnumber(L, 2, 0, &err) || !tolua_isstring(L, 3, 0, &err) ||
        !tolua_isnumber(L, 4, 0, &err) || !tolua_istable(L, 5, 0, &err) || !tolua_isnoobj(L, 6, &err)) {
        tolua_error(L, kError, &err);
        return 0;
    }
    const double x = tolua_tonumber(L, 1, 0);
    const double y = tolua_tonumber(L, 2, 0);
    const char* name = tolua_tostring(L, 3, 0);
    return SpawnWithParams(L, 5, kError, [&](int n, const double* params) {
        return operation(L, x, y, name, n, params);
    });
}

int BindPushTalkCommand(lua_State* L, TalkCommandOperation operation) {
    static constexpr char kError[] = "#ferror in function '_PushTalkCommand'.";
    tolua_Error err;
    if (!tolua_isstring(L, 1, 0, &err) || !tolua_isnumber(L, 2, 0, &err) || !tolua_istable(L, 3, 0, &err) ||
        !tolua_isnoobj(L, 4, &err) || !CheckCount(L, 2, &err) || !CheckTexts(L, 3, tolua_toint(L, 2, 0), &err)) {
        tolua_error(L, kError, &err);
        return 0;
    }
    const char* keyword = tolua_tostring(L, 1, 0);
    const int n = tolua_toint(L, 2, 0);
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

int BindEnemyCreateEnemyWithParams(lua_State* L) { return BindCreateEnemyWithParams(L, EnemyModule::SpawnScriptEnemy); }
int BindStageCreateEnemyWithParams(lua_State* L) {
    return BindCreateEnemyWithParams(L, StageModule::CreateEnemyWithParams);
}
int BindStagePushTalkCommand(lua_State* L) { return BindPushTalkCommand(L, StageModule::PushTalkCommand); }
