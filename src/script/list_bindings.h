// The three bound functions that take a list, written by hand in place of the
// generated ones: they check the whole list before they use it, refuse a
// negative count, and keep every value where Lua's collector owns it, so a
// failed check or a script error raised by the operation leaks nothing and no
// number element is read through a freed text. The .pkg files register them
// under the generator's names, in the place the generated ones would take.
#pragma once

extern "C" {
#include <lua.h>
}

// Enemy module: _CreateEnemyWithParams(x, y, name, asChild, n, params)
int BindEnemyCreateEnemyWithParams(lua_State* L);
// Stage module: _CreateEnemyWithParams(x, y, name, n, params)
int BindStageCreateEnemyWithParams(lua_State* L);
// Stage module: _PushTalkCommand(keyword, n, args)
int BindStagePushTalkCommand(lua_State* L);

// The same bindings with the operation they call given, which lets the
// argument handling be exercised on its own.
using EnemySpawnOperation = int (*)(lua_State* L, double x, double y, const char* name, bool asChild, int n,
                                    const double* params);
using StageSpawnOperation = int (*)(lua_State* L, double x, double y, const char* name, int n, const double* params);
using TalkCommandOperation = void (*)(lua_State* L, const char* keyword, int n, const char* const* args);
int BindCreateEnemyWithParams(lua_State* L, EnemySpawnOperation operation);
int BindCreateEnemyWithParams(lua_State* L, StageSpawnOperation operation);
int BindPushTalkCommand(lua_State* L, TalkCommandOperation operation);
