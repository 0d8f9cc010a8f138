// Filled by the definition reader; until then there is nothing to load.
#include "display/graphic_definitions.h"

bool LoadGraphicDefinitions() { return false; }
