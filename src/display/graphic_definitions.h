// Named graphics and animations loaded from data/graph/define/auto/*.tx.
#pragma once

// false when no definition file was found.
bool LoadGraphicDefinitions();
