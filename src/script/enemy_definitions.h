// Enemy types, one per data/enemy/*.lua file. At start-up each file is run in the
// global Lua state and the script side is asked for the type's name, graphic, hit
// points, hit radius and item drops; the answers become one record per type in
// the world's enemy definition table.
#pragma once

#include <string>

#include "world/enemy_definition_table.h"

// Loads every data/enemy/*.lua in name order. A file that cannot be loaded up to its
// registration is reported in an "ERROR" box and skipped. A window closed meanwhile
// stops the loading after the current file; the types loaded so far stay. A type
// whose graphic name is not among the graphics definitions loads all the same, and
// is said on standard error with its file and line.
void LoadEnemyDefinitions();
// Loads one file as LoadEnemyDefinitions does.
void LoadEnemyDefinition(const std::string& path);
