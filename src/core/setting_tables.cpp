// Filled by the table reader; until then no table is loaded.
#include "core/setting_tables.h"

void LoadAllSettingTables() {}
