// The script modules that Lua sees, each registered into the global table of
// a state by its opener (which returns 1). Open the common module first: it
// also has the errors of every script state placed (script/script_place.h).
#pragma once

extern "C" {
#include <lua.h>
}

int OpenCommonScriptModule(lua_State* L);
int OpenEnemyScriptModule(lua_State* L);
int OpenStageScriptModule(lua_State* L);

// Opens the program's global script state with the common module and then
// the enemy module; does nothing while it is open.
void OpenScriptState();
