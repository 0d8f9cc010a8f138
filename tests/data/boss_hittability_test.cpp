// Our system.lua's bosses: one held untouchable by InitializeBoss takes hits
// once its HP gauge is attached, whichever way its script attaches it and
// whatever it does to its movers after, and not before; the frame its gauge
// first shows still shows it whole.
#include <gtest/gtest.h>

#include <string>

#include "script/enemy_module_fixture.h"

namespace {

using OurBosses = EnemyModuleTest;

struct EntranceCase {
    const char* name;
    const char* code;  // the type's functions
};

TEST_F(OurBosses, TakeHitsFromTheFrameAfterTheirGaugeIsAttachedHoweverTheirScriptGetsThere) {
    const EntranceCase cases[] = {
        {"with EnterAsBoss",
         "initialize = InitializeBoss\n"
         "function main() EnterAsBoss(20, 100, 100, 'BOSS', { 50 }) while true do Wait(0) end end\n"},
        {"after an entrance of its own",
         "initialize = InitializeBoss\n"
         "function main() Wait(20) AttachBossHPGauge(0, 100, 'BOSS') while true do Wait(0) end end\n"},
        {"then its script ends",
         "initialize = InitializeBoss\n"
         "function main() Wait(20) AttachBossHPGauge(0, 100, 'BOSS') end\n"},
        // Stopping an entrance glide by clearing the movers is ordinary boss code.
        {"then clears its movers",
         "initialize = InitializeBoss\n"
         "function main() Wait(20) AttachBossHPGauge(0, 100, 'BOSS') ClearMover() while true do Wait(0) end end\n"},
        {"then clears its movers a frame later",
         "initialize = InitializeBoss\n"
         "function main() Wait(20) AttachBossHPGauge(0, 100, 'BOSS') Wait(0) ClearMover() while true do Wait(0) end "
         "end\n"},
        {"in its initialize",
         "function initialize() InitializeBoss() AttachBossHPGauge(0, 100, 'BOSS') end\n"
         "function main() while true do Wait(0) end end\n"},
    };
    constexpr int kRadius = 20;
    for (const EntranceCase& c : cases) {
        SCOPED_TRACE(c.name);
        world->Clear();
        scene.gauges.clear();
        const std::string type = std::string("boss") + std::to_string(&c - cases);
        DefineType(type, c.code, 100, kRadius);
        Object_Boss* boss = world->NewBoss(192, 100, NameId(type.c_str()), {});
        ASSERT_NE(boss, nullptr);
        EXPECT_LE(boss->GetHitRadius(), 0) << "hittable at its spawn";
        // A boss is spawned by the stage's timeline, which runs before the world's
        // update in the same frame: a gauge attached at the spawn first shows
        // after the first update.
        int gaugeFrame = scene.gauges.empty() ? -1 : 1;
        int hitFrame = -1;
        for (int frame = 1; frame <= 40 && hitFrame < 0; ++frame) {
            // Shot held on it all along: a shot that does not hit stays where it is.
            PlayerShot(192, 100, 4);
            Frame();
            if (gaugeFrame < 0 && !scene.gauges.empty()) gaugeFrame = frame;
            if (boss->GetHP() < 100) hitFrame = frame;
        }
        ASSERT_GE(gaugeFrame, 0) << "no gauge";
        EXPECT_EQ(hitFrame, gaugeFrame + 1) << "hit first on frame " << hitFrame << ", gauge on frame " << gaugeFrame;
        EXPECT_EQ(boss->GetHitRadius(), kRadius) << "its radius is its own again";
    }
}

}  // namespace
