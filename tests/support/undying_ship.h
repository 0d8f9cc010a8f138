// Runs that must reach their end whatever hits the ship: its second
// invincibility timer is wound back every frame, long enough for any run.
#pragma once

#include <cstdint>
#include <limits>

#include "world/object_player.h"

inline void KeepInvincible(Object_Player& ship) {
    FrameCounter& invincible = ship.GetSecondTimer();
    invincible.SetMax(std::numeric_limits<int32_t>::max() / 2);
    invincible.Reset();
}
