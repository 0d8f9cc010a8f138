// The script modules that Lua sees: registered into a state by these calls.
#pragma once

extern "C" {
#include <lua.h>
}

void OpenCommonScriptModule(lua_State* L);
void OpenEnemyScriptModule(lua_State* L);
void OpenStageScriptModule(lua_State* L);
