// The calls that the rule for an ended main overrules (an enemy its stage
// waits for is kept killable once its script can no longer end the fight) are
// said on standard error: a modder whose boss returns by design and heals it
// for a second bar in a callback would otherwise see it die early, unable to
// tell why. Once per enemy and kind of call, so a call made every frame does
// not bury every other line.
#pragma once

extern "C" {
#include <lua.h>
}

#include "world/object_enemy.h"

// "<file:line>: <call> on the enemy "<type>" is overruled: ..." with the
// reference's section, the first time this enemy has a call of this kind overruled.
void SayOverruledCall(lua_State* L, Object_Enemy& enemy, Object_Enemy::Overruled kind, const char* call);
