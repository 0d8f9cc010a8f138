// The bound functions behind the Lua wrappers that the modules embed
// (CreateEnemy and its kin, CreateEnemyWithParams, CMD), written by hand in
// place of the generated ones. A script calls the wrapper, never these, so
// an argument the script gave is refused under the wrapper's name and
// number: CreateEnemyAsChild(0, 0, {}) names CreateEnemyAsChild and its
// argument #3, CMD("LINE1", {}) names CMD and its argument #2; an argument
// that only a wrapper passes (asChild, a count, the list) is refused under
// the binding's own name. The bindings that take a list check the whole list
// before they use it, refuse a negative count, and keep every value where
// Lua's collector owns it, so a failed check or a script error raised by the
// operation leaks nothing and no number element is read through a freed text.
// The .pkg files register them under the generator's names, in the place the
// generated ones would take.
#pragma once

extern "C" {
#include <lua.h>
}

// Enemy module: _CreateEnemy(x, y, name, asChild)
int BindEnemyCreateEnemy(lua_State* L);
// Enemy module: _CreateEnemyWithParams(x, y, name, asChild, n, params)
int BindEnemyCreateEnemyWithParams(lua_State* L);
// Stage module: _CreateEnemyWithParams(x, y, name, n, params)
int BindStageCreateEnemyWithParams(lua_State* L);
// Stage module: _PushTalkCommand(keyword, n, args)
int BindStagePushTalkCommand(lua_State* L);

// The same bindings with the operation they call given, which lets the
// argument handling be exercised on its own.
using EnemySpawnOperation = int (*)(lua_State* L, double x, double y, const char* name, bool asChild);
using EnemyParamsSpawnOperation = int (*)(lua_State* L, double x, double y, const char* name, bool asChild, int n,
                                          const double* params);
using StageSpawnOperation = int (*)(lua_State* L, double x, double y, const char* name, int n, const double* params);
using TalkCommandOperation = void (*)(lua_State* L, const char* keyword, int n, const char* const* args);
int BindCreateEnemy(lua_State* L, EnemySpawnOperation operation);
int BindCreateEnemyWithParams(lua_State* L, EnemyParamsSpawnOperation operation);
int BindCreateEnemyWithParams(lua_State* L, StageSpawnOperation operation);
int BindPushTalkCommand(lua_State* L, TalkCommandOperation operation);
