// Enemy types loaded from data/enemy/*.lua.
#pragma once

void LoadEnemyDefinitions();
