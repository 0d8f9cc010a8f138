// The first ship's values from the "Player" setting table. Each cell is read once
// per run; the weapon-dependent values keep one cache per column, since the weapon
// may change from one play to the next.
#pragma once

#include <cstdint>

namespace vireth_settings {

// The main shot's power at the power level (0..5); level 0 is also the power of the
// shield pieces and the charge laser, level 1 of the shield's shock wave.
int32_t MainShotAttack(int32_t level);
int32_t HomingAttack();
// Per frame of contact.
int32_t LaserAttack();
int32_t BombAttack();

struct ChargeCosts {
    int32_t first;     // starting a charge
    int32_t perFrame;  // each frame of a charge
    int32_t gain;      // each frame without one
};
// Column 1 for the laser (weapon 1), column 0 otherwise.
ChargeCosts ChargeCostsOfWeapon(int32_t weapon);

}  // namespace vireth_settings
