// Our system.lua's bosses: one held untouchable by InitializeBoss takes hits
// once its HP gauge is attached, whichever way its script attaches it and
// whatever it does to its movers after, and not before; the frame its gauge
// first shows still shows it whole. One whose script ends before its gauge
// takes hits all the same, and a radius its script sets after its gauge is
// the one it keeps.
#include <gtest/gtest.h>

#include <string>

#include "script/enemy_module_fixture.h"

namespace {

class OurBosses : public EnemyModuleTest {
protected:
    // A fresh world and the boss of a new type, at the middle of the field.
    Object_Boss* NewBoss(const std::string& type, const std::string& code, int hp, int radius) {
        world->Clear();
        scene.gauges.clear();
        DefineType(type, code, hp, radius);
        return world->NewBoss(kX, kY, NameId(type.c_str()), {});
    }
    // One frame with the player's shot held on the boss: a shot that does not hit stays
    // where it is.
    void ShotFrame() {
        PlayerShot(kX, kY, 4);
        Frame();
    }

    static constexpr double kX = 192, kY = 100;
};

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
        Object_Boss* boss = NewBoss("boss" + std::to_string(&c - cases), c.code, 100, kRadius);
        ASSERT_NE(boss, nullptr);
        EXPECT_LE(boss->GetHitRadius(), 0) << "hittable at its spawn";
        // A boss is spawned by the stage's timeline, which runs before the world's
        // update in the same frame: a gauge attached at the spawn first shows
        // after the first update.
        int gaugeFrame = scene.gauges.empty() ? -1 : 1;
        int hitFrame = -1;
        for (int frame = 1; frame <= 40 && hitFrame < 0; ++frame) {
            ShotFrame();
            if (gaugeFrame < 0 && !scene.gauges.empty()) gaugeFrame = frame;
            if (boss->GetHP() < 100) hitFrame = frame;
        }
        ASSERT_GE(gaugeFrame, 0) << "no gauge";
        EXPECT_EQ(hitFrame, gaugeFrame + 1) << "hit first on frame " << hitFrame << ", gauge on frame " << gaugeFrame;
        EXPECT_EQ(boss->GetHitRadius(), kRadius) << "its radius is its own again";
    }
}

// A boss whose script ends before its gauge is attached, by an error (a typo in
// its entrance, as in a modder's first try) or by returning, gets back its
// radius on the frame its script ends: it dies of its hits, and its storage,
// by which the stage watches its boss, goes with it.
TEST_F(OurBosses, TakeHitsFromTheFrameTheirScriptEndsWithoutAGauge) {
    const EntranceCase cases[] = {
        {"fails before its gauge",
         "initialize = InitializeBoss\n"
         "function main() Wait(5) SetSpriteZom(1.2) AttachBossHPGauge(0, 5, 'BOSS') while true do Wait(0) end end\n"},
        {"returns before its gauge", "initialize = InitializeBoss\nfunction main() Wait(5) end\n"},
        {"has no main", "initialize = InitializeBoss\n"},
    };
    constexpr int kHP = 5;
    for (const EntranceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Object_Boss* boss = NewBoss("ended" + std::to_string(&c - cases), c.code, kHP, 20);
        ASSERT_NE(boss, nullptr);
        const std::string phase = "getStorageElem(" + std::to_string(boss->GetId()) + ", 'phase')";
        EXPECT_EQ(Number(phase), 1);
        testing::internal::CaptureStderr();
        int endFrame = -1;
        int hitFrame = -1;
        for (int frame = 1; frame <= 40 && !boss->IsDead(); ++frame) {
            ShotFrame();
            if (endFrame < 0 && boss->IsThreadFinished()) endFrame = frame;
            if (hitFrame < 0 && boss->GetHP() < kHP) hitFrame = frame;
        }
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(scene.gauges.empty());
        ASSERT_GE(endFrame, 0) << "its script never ended";
        EXPECT_EQ(hitFrame, endFrame) << "hit first on frame " << hitFrame << ", script ended on frame " << endFrame;
        EXPECT_TRUE(boss->IsDead());
        EXPECT_EQ(Number(phase + " == nil and 1 or 0"), 1) << "its storage is still there";
        EXPECT_EQ(errors.find("SetSpriteZom") != std::string::npos, &c == cases) << errors;
    }
}

// A boss that shields itself with SetHitR as its fight begins, in the step that
// attaches its gauge or the next, keeps the radius it chose: the one its gauge
// was to give back two steps later does not overrule it.
TEST_F(OurBosses, KeepTheRadiusTheirScriptSetsAfterTheirGauge) {
    const struct {
        const char* name;
        const char* afterGauge;  // the script's code right after the gauge
        int radius;
    } cases[] = {
        {"shielded in the same step", "SetHitR(0)", 0},
        {"shielded in the next step", "Wait(0) SetHitR(0)", 0},
        {"narrowed in the same step", "SetHitR(6)", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Object_Boss* boss = NewBoss("shield" + std::to_string(&c - cases),
                                    std::string("initialize = InitializeBoss\n"
                                                "function main() Wait(5) AttachBossHPGauge(0, 100, 'BOSS') ") +
                                        c.afterGauge + " while true do Wait(0) end end\n",
                                    100, 20);
        ASSERT_NE(boss, nullptr);
        for (int frame = 1; frame <= 40; ++frame) ShotFrame();
        EXPECT_FALSE(scene.gauges.empty());
        EXPECT_EQ(boss->GetHitRadius(), c.radius);
        if (c.radius == 0) {
            EXPECT_EQ(boss->GetHP(), 100) << "hit through its shield";
        }
    }
}

}  // namespace
