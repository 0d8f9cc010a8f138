/*
 * Reads the first ship's attack powers and charge costs from cells of the "Player" setting table.
 * Each cell is a function-local static, built on the first call and reused after that.
 */
#include "world/vireth_settings.h"

#include <algorithm>

#include "core/setting_tables.h"

namespace vireth_settings {

int32_t MainShotAttack(int32_t level) {
    static const CachedSetting kAttack[] = {
        {"Player", "VirethMainshotAtk", 0}, {"Player", "VirethMainshotAtk", 1}, {"Player", "VirethMainshotAtk", 2},
        {"Player", "VirethMainshotAtk", 3}, {"Player", "VirethMainshotAtk", 4}, {"Player", "VirethMainshotAtk", 5},
    };
    // An out-of-range level is held to 0..5, so level 9 reads column 5 and -1 reads column 0,
    // never outside the array.
    return kAttack[std::clamp(level, 0, 5)].Integer();
}

int32_t HomingAttack() {
    static const CachedSetting kAttack("Player", "VirethHomingAtk", 0);
    return kAttack.Integer();
}

int32_t LaserAttack() {
    static const CachedSetting kAttack("Player", "VirethLaserAtk", 0);
    return kAttack.Integer();
}

int32_t BombAttack() {
    static const CachedSetting kAttack("Player", "VirethBombAtk", 0);
    return kAttack.Integer();
}

ChargeCosts ChargeCostsOfWeapon(int32_t weapon) {
    static const CachedSetting kFirst[] = {{"Player", "VirethChargeDecrementFirst", 0},
                                           {"Player", "VirethChargeDecrementFirst", 1}};
    static const CachedSetting kPerFrame[] = {{"Player", "VirethChargeDecrementPerFrame", 0},
                                              {"Player", "VirethChargeDecrementPerFrame", 1}};
    static const CachedSetting kGain[] = {{"Player", "VirethChargeIncrementPerFrame", 0},
                                          {"Player", "VirethChargeIncrementPerFrame", 1}};
    // Every weapon other than 1 shares column 0, so weapon 2 gets the same costs as weapon 0.
    const int c = weapon == 1 ? 1 : 0;
    return {kFirst[c].Integer(), kPerFrame[c].Integer(), kGain[c].Integer()};
}

}  // namespace vireth_settings
