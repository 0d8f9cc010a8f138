// Where a script asked for something, as a modder would look for it: the
// file and line of the script that made the request.
//
// The game's own helpers -- the Lua wrappers the script modules embed
// (CreateEnemy and its kin, CreateEnemyWithParams, CMD) and the shared
// scripts under data/script/ (SpawnBoss, SpawnRow ...) -- mostly hand on a
// name their caller gave, so their lines are passed over for the line that
// called them. A request that came through them alone from a timeline CALL is
// placed at that timeline line; lacking both, at the innermost script line.
// An error raised inside them names that line too.
#pragma once

#include <cstddef>
#include <span>
#include <string>

extern "C" {
#include <lua.h>
}

#include "core/said_once.h"

// "file:line", or "" when no script is running on L.
std::string ScriptRequestPlace(lua_State* L);
// The same, found only when asked for.
PlaceFunction ScriptPlace(lua_State* L);

// The script modules' ScriptErrorPlacer (core/dropped_script_errors.h): an
// error text that begins with the place of a line of the helpers on L's
// stack -- the line that raised it, or the caller an error level named --
// is to name the line that called them instead, found as above. Set when
// the common module opens.
size_t FindScriptErrorPlace(lua_State* L, int index, int level, std::span<char> place);

// The same as an error handler for xpcall (bound as _PlaceError, for the
// helpers that catch an error to pass it on): the error value, placed.
int PlaceErrorHandler(lua_State* L);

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

    // The line of the innermost timeline call running on L; null when none.
    static const std::string* Current(lua_State* L);

private:
    lua_State* state_;
    const std::string& where_;
    TimelineCallPlace* outer_;
};
