// Filled by the enemy-definition loader; until then there is nothing to load.
#include "script/enemy_definitions.h"

void LoadEnemyDefinitions() {}
