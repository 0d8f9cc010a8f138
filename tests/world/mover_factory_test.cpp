/*
 * Checks that MoverFactory::Create turns a kind code and a MoverParam into either a new mover or
 * an error text, never both. Built movers are checked by dynamic type, and then run on a Body or
 * TestBullet through Update so their effect can be measured. The cases cover the respawn move's
 * speed profile, ramps of duration zero, parameters the kind does not read, and the kinds and
 * durations it refuses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "world/mover_factory.h"
#include "world/world_fixture.h"

namespace {

using MoverFactoryTest = WorldTest;
using Param = MoverFactory::MoverParam;

// Every listed kind gets the duration from the first field of Param. Each comes back with a step
// count of 0, so none has been stepped yet.
TEST_F(MoverFactoryTest, EachKindBuildsItsMoverUnstarted) {
    struct Case {
        int32_t kind;
        const std::type_info& type;
    };
    const Case cases[] = {
        {MoverFactory::kAccelerate, typeid(Mover_Accelerate)},
        {MoverFactory::kAddVelocity, typeid(Mover_AddVelocity)},
        {MoverFactory::kSetVelocity, typeid(Mover_SetVelocity)},
        {MoverFactory::kSetLazerLength, typeid(Mover_SetLazerLength)},
        {MoverFactory::kSetHitRadius, typeid(Mover_SetHitRadius)},
        {MoverFactory::kMove, typeid(Mover_Move)},
        {MoverFactory::kMoveTo, typeid(Mover_MoveTo)},
    };
    for (const Case& c : cases) {
        const MoverFactory::Result built = MoverFactory::Create(c.kind, Param{12, 3, 4, 0.5});
        ASSERT_TRUE(built.mover) << c.kind;
        EXPECT_EQ(built.error, nullptr);
        const Mover& m = *built.mover;
        EXPECT_EQ(typeid(m), c.type) << c.kind;
        EXPECT_EQ(m.GetDuration(), 12);
        EXPECT_EQ(m.GetCount(), 0);
    }
    // Not started: a move still holds its displacement, not its profile.
    const auto move = MoverFactory::Create(MoverFactory::kMove, Param{60, 0, -160, 0.5});
    EXPECT_EQ(static_cast<Mover_Move&>(*move.mover).GetStepY(), -160);
}

// At 60 frames and ratio 0.5 the move speeds up for 15 frames, cruises for 30 and brakes for 15.
// Stepping 61 times also takes in the step on which the mover finishes.
TEST_F(MoverFactoryTest, TheRespawnMoveAcceleratesCruisesAndBrakes) {
    Body o;
    auto built = MoverFactory::Create(MoverFactory::kMove, Param{60, 0, -160, 0.5});
    o.AddMover(std::move(built.mover));
    std::vector<double> speeds;
    for (int i = 0; i < 61; ++i) {
        o.Update();
        speeds.push_back(o.GetVY());
    }
    // The speeds sum to 675 steps of a: 120 while speeding up (1..15), 450 while cruising (30 ×
    // 15) and 105 while braking (14..0). So a = -160/675, written here as -160 × 4 / 2700.
    const double a = -160.0 * 4 / 2700;
    EXPECT_DOUBLE_EQ(speeds[0], a);
    EXPECT_DOUBLE_EQ(speeds[14], 15 * a) << "15 frames of acceleration";
    EXPECT_EQ(speeds[15], speeds[14]);
    EXPECT_EQ(speeds[44], speeds[14]) << "30 frames of cruise";
    EXPECT_DOUBLE_EQ(speeds[45], 14 * a) << "then braking";
    EXPECT_NEAR(speeds[59], 0, 1e-12) << "15 frames of deceleration";
    EXPECT_NEAR(o.GetY(), -160, 1e-9);
}

// The x change of 5 is split over 10 frames, 0.5 a frame. After frame 10 the velocity holds at 5.
TEST_F(MoverFactoryTest, AddVelocitySpreadsTheChangeOverItsFrames) {
    Body o;
    o.AddMover(MoverFactory::Create(MoverFactory::kAddVelocity, Param{10, 5, 0}).mover);
    for (int frame = 1; frame <= 12; ++frame) {
        o.Update();
        EXPECT_DOUBLE_EQ(o.GetVX(), 0.5 * std::min(frame, 10)) << frame;
    }
}

// A laser-length or hit-radius ramp with duration 0 finishes on its first step without writing
// anything. It is then removed, which leaves no movers on the bullet.
TEST_F(MoverFactoryTest, RampsOfDurationZeroChangeNothing) {
    TestBullet bullet;
    bullet.SetHitRadius(3);
    bullet.laserLength = 40;
    bullet.AddMover(MoverFactory::Create(MoverFactory::kSetLazerLength, Param{0, 200}).mover);
    bullet.AddMover(MoverFactory::Create(MoverFactory::kSetHitRadius, Param{0, 20}).mover);
    bullet.Update();
    EXPECT_EQ(bullet.laserLength, 40);
    EXPECT_EQ(bullet.GetHitRadius(), 3);
    EXPECT_EQ(bullet.GetMoverCount(), 0u);
}

// Param's fields after the fourth (9, -9, 1e9) must not change any kind's outcome. Eight updates
// run past a duration of 6, so the finishing step is compared too.
TEST_F(MoverFactoryTest, TheUnusedParametersChangeNothing) {
    for (int32_t kind = 0; kind < MoverFactory::kKindCount; ++kind) {
        TestBullet plain, noisy;
        plain.SetVelocity(1, 2);
        noisy.SetVelocity(1, 2);
        plain.AddMover(MoverFactory::Create(kind, Param{6, 30, -12, 0.5}).mover);
        noisy.AddMover(MoverFactory::Create(kind, Param{6, 30, -12, 0.5, 9, -9, 1e9}).mover);
        for (int i = 0; i < 8; ++i) {
            plain.Update();
            noisy.Update();
        }
        EXPECT_EQ(plain.GetPosVector(), noisy.GetPosVector()) << kind;
        EXPECT_EQ(plain.GetHitRadius(), noisy.GetHitRadius()) << kind;
        EXPECT_EQ(plain.laserLength, noisy.laserLength) << kind;
    }
}

// A code outside the listed kinds is refused, whatever the duration. Duration 0 is refused for
// AddVelocity, SetVelocity and Move, but accepted for SetLazerLength. Negative durations other
// than -1 are refused, except for Accelerate.
TEST_F(MoverFactoryTest, BadKindsAndDurationsAreRefusedWithAReason) {
    struct Case {
        int32_t kind, duration;
        bool accepted;
    };
    const Case cases[] = {
        {-1, 10, false}, {7, 10, false}, {1000000, 10, false},
        {MoverFactory::kAddVelocity, 0, false}, {MoverFactory::kSetVelocity, 0, false},
        {MoverFactory::kMove, 0, false}, {MoverFactory::kMoveTo, -2, false},
        {MoverFactory::kSetLazerLength, -2, false}, {MoverFactory::kSetHitRadius, -5, false},
        // Accelerate takes any duration.
        {MoverFactory::kAccelerate, -1, true}, {MoverFactory::kAccelerate, 0, true},
        {MoverFactory::kAccelerate, -7, true},
        {MoverFactory::kSetLazerLength, 0, true}, {MoverFactory::kMove, 1, true},
        // -1 is endless for every kind.
        {MoverFactory::kMoveTo, -1, true}, {MoverFactory::kSetLazerLength, -1, true},
    };
    for (const Case& c : cases) {
        const MoverFactory::Result built = MoverFactory::Create(c.kind, Param{c.duration, 1, 1});
        EXPECT_EQ(built.mover != nullptr, c.accepted) << c.kind << " " << c.duration;
        // The error pointer is null exactly when a mover was built. Its length being over 10 only
        // shows that a readable reason is given.
        EXPECT_EQ(built.error == nullptr, c.accepted) << c.kind << " " << c.duration;
        if (built.error) {
            EXPECT_GT(std::string(built.error).size(), 10u);
        }
    }
}

}  // namespace
