// How a stage script reads what enemy scripts keep: the stage state's C
// function GetEnemyStorageElem(a, b) calls getStorageElem(a, b) in the global
// state and returns its first result. Values cross between the two states by
// value: numbers rounded to integers (halves to the even neighbour), texts as
// they are, nil as nil, and anything else as its truth value (so a missing
// argument arrives as false).
#pragma once

extern "C" {
#include <lua.h>
}

// Pushes on `to` the copy of the value at index of `from`.
void CopyScriptValue(lua_State* from, int index, lua_State* to);

// The lua_CFunction registered as GetEnemyStorageElem in every stage state.
// nil when the global state is closed or the call fails there (the error is
// written to standard error, as dropped script errors are); the global
// state's stack is left as it was.
// A value found marks the enemy of that id watched (Object_Enemy::MarkWatched).
int GetEnemyStorageElem(lua_State* S);

// _SayWatchKeyNeverSet(id, key), for stage.lua's watches as they let the
// timeline go on: when the enemy of that id still lives but its storage has
// never held the key (a typo in it, or no key), says so once on standard
// error at the timeline's line, by the global state's storageNeverHeld
// (common.lua). Returns nothing.
int SayWatchKeyNeverSet(lua_State* S);
