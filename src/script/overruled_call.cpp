/*
 * Tells the modder on the kit's log that a call on an enemy was overruled because its main has
 * ended while its stage waits for it to die. NoteOverruled decides whether the message goes out,
 * and the script line comes first. WhatHolds names what stays true in place of the call.
 */
#include "script/overruled_call.h"

#include <string>

#include "kit/kit.h"
#include "script/script_place.h"

namespace {

const char* WhatHolds(Object_Enemy::Overruled kind) {
    switch (kind) {
    case Object_Enemy::Overruled::kHeal:
        return "its HP never rise again";
    case Object_Enemy::Overruled::kShield:
        return "it is given a hit radius again";
    case Object_Enemy::Overruled::kFloor:
        return "no floor holds its HP up";
    case Object_Enemy::Overruled::kImmunity:
        return "ordinary shots hurt it";
    case Object_Enemy::Overruled::kMove:
        break;
    }
    // kMove falls out of the switch to this line, as would any value that no case names.
    return "it is held within the player's reach";
}

}  // namespace

void SayOverruledCall(lua_State* L, Object_Enemy& enemy, Object_Enemy::Overruled kind, const char* call) {
    if (!enemy.NoteOverruled(kind)) return;
    const std::string where = ScriptRequestPlace(L);
    // When no place is found, the prefix is dropped entirely rather than leaving a bare ": ".
    kit::Log((where.empty() ? std::string() : where + ": ") + call + " on the enemy \"" +
             std::string(enemy.GetDefinitionName()) + "\" is overruled: its main has ended while its stage waits " +
             "for it to die, so " + WhatHolds(kind) +
             " (see \"Once main has ended\" under \"Bosses\" in data/script/README.md)");
}
