// The enemy types the world can spawn: one record per type, numbered by a
// definition id and found by the NameId of the type name. The script side
// fills the table at start-up (script/enemy_definitions.h).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "core/name_id.h"
#include "core/said_once.h"

struct EnemyDefinition {
    int32_t id = 0;  // 1, 2, 3 ... in registration order
    NameId nameKey;
    NameId graphicKey;  // 0 when the type gives no graphic name
    std::string name;
    int32_t hp = 1;
    int32_t r = 0;
    // A third of the smaller side of the picture its sprite stands still in (as
    // our own types' r are); 0 when its graphic has none.
    int32_t pictureR = 0;
    std::array<int32_t, 4> items{};  // drops by item kind: power, point, bomb, life
};

bool EnemyTypeExists(NameId nameKey);
// The record of the type name; null when no type has it. A later record giving the
// same name replaces the earlier one here.
const EnemyDefinition* FindEnemyDefinition(NameId nameKey);
// Every record added, in order, replaced ones included. Records never move.
const std::deque<EnemyDefinition>& GetEnemyDefinitionList();
// Forgets every record and restarts the id count, as at the start of loading.
void ClearEnemyDefinitions();

// For a spawn that asked for a type name no type has: says
// "<place>: no enemy type is named "<name>" (data/enemy/*.lua); <outcome>"
// on standard error, the first time for the name since the table was cleared.
void SayUnknownEnemyType(const std::string& name, const PlaceFunction& place, const std::string& outcome);
// For what is said of the use of the types (a stage watching for a key its
// enemy's script never sets): "<place>: <text>" on standard error, the first
// time for the name since the table was cleared.
void SayOnceOfEnemyTypes(const std::string& name, const PlaceFunction& place, const std::string& text);

// The next definition id since the last restart; an id handed out stays used
// even when its type then fails to register.
int32_t NextEnemyDefinitionId();
void RestartEnemyDefinitionIds();
void AddEnemyDefinition(EnemyDefinition record);
