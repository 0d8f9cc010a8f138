// Enemy types, one per data/enemy/*.lua file. At start-up each file is run in the
// global Lua state and the script side is asked for the type's name, graphic, hit
// points, hit radius and item drops; the answers become one record per type,
// numbered by a definition id and found by the NameId of the type name.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "core/name_id.h"

struct EnemyDefinition {
    int32_t id = 0;  // 1, 2, 3 ... in registration order
    NameId nameKey;
    NameId graphicKey;  // 0 when the type gives no graphic name
    std::string name;
    int32_t hp = 1;
    int32_t r = 0;
    std::array<int32_t, 4> items{};  // drops by item kind: power, point, bomb, life
};

// Loads every data/enemy/*.lua in name order. A file that cannot be loaded up to its
// registration is reported in an "ERROR" box and skipped. A window closed meanwhile
// stops the loading after the current file; the types loaded so far stay.
void LoadEnemyDefinitions();
// Loads one file as LoadEnemyDefinitions does.
void LoadEnemyDefinition(const std::string& path);

bool EnemyTypeExists(NameId nameKey);
// The record of the type name; null when no type has it. A later file giving the
// same name replaces the earlier one here.
const EnemyDefinition* FindEnemyDefinition(NameId nameKey);
// Every record loaded, in load order, replaced ones included. Records never move.
const std::deque<EnemyDefinition>& GetEnemyDefinitionList();
// Forgets every record and restarts the id count, as at the start of loading.
void ClearEnemyDefinitions();
