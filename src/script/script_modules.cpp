// The module tables come with the script API; until its functions exist the
// modules register nothing, so scripts that call them fail with Lua's own
// "attempt to call a nil value" error.
#include "script/script_modules.h"

void OpenCommonScriptModule(lua_State*) {}
void OpenEnemyScriptModule(lua_State*) {}
void OpenStageScriptModule(lua_State*) {}
