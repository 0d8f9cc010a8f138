// Where a script asked for something, as a modder would look for it: the
// file and line of the script that made the request.
//
// The game's own helpers -- the Lua wrappers the script modules embed
// (CreateEnemy and its kin, CreateEnemyWithParams, CMD) and the shared
// scripts under data/script/ (SpawnBoss, SpawnRow ...) -- mostly hand on a
// name their caller gave, so their lines are passed over for the line that
// called them. A request that came through them alone from a timeline CALL is
// placed at that timeline line; lacking both, at the innermost script line.
#pragma once

#include <string>

extern "C" {
#include <lua.h>
}

#include "core/said_once.h"

// "file:line", or "" when no script is running on L.
std::string ScriptRequestPlace(lua_State* L);
// The same, found only when asked for.
PlaceFunction ScriptPlace(lua_State* L);

// For a spawn function that made nothing: when no enemy type has its type
// name (text, maybe null), says so at the script's place, once a name.
void SayUnknownSpawnType(lua_State* L, const char* name);

// While one lives, calls on L come from that timeline line ("file:line").
class TimelineCallPlace {
public:
    TimelineCallPlace(lua_State* L, const std::string& where);
    ~TimelineCallPlace();
    TimelineCallPlace(const TimelineCallPlace&) = delete;
    TimelineCallPlace& operator=(const TimelineCallPlace&) = delete;

private:
    friend std::string ScriptRequestPlace(lua_State* L);
    lua_State* state_;
    const std::string& where_;
    TimelineCallPlace* outer_;
};
