// The sound tables and the per-frame step come with the sound manager; until
// then there is nothing to load and nothing to step.
#include "core/sound.h"

void InitSound() {}
void UpdateSound() {}
