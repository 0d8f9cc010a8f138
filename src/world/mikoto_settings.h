// The second ship's values from the "Player" setting table, each cell read once
// per run. The values by power level take the level 0..5; a level outside that
// range counts as the nearest end.
#pragma once

#include <cstdint>

namespace mikoto_settings {

int32_t MainShotAttack(int32_t level);
int32_t GalmAttack(int32_t level);
int32_t ElAttack(int32_t level);
// Per frame of contact of the Kongou's damage blade.
int32_t KongouAttack(int32_t level);
// The slash: the wave shot, and the close slash with the Kongou.
int32_t SlashAttack();
int32_t GalmBombAttack();
int32_t ElBombAttack();
int32_t KongouBombAttack();

}  // namespace mikoto_settings
