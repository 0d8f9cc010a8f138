// The game-balance tables loaded from data/setting/*.tsv.
#pragma once

void LoadAllSettingTables();
