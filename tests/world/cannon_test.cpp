/*
 * Checks how an enemy's cannons turn their settings into bullets. Every test fires from the enemy
 * spawned at (100, 50), and the fixture's pool hands out bullets in order into pool.fired. Tests
 * tune a cannon, call one of the Fire methods, then read the fired bullets or step them with
 * Update to watch their ramps, lasers and homing over time. SetCapacity empties fired and refills
 * the pool, so a test calls it before each batch whose indexes it relies on. A capacity of 0 shows
 * how each Fire method reports a bullet it could not get.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/trig.h"
#include "kit/kit.h"
#include "world/enemy_fixture.h"

namespace {

// Each test builds on one enemy spawned at (100, 50), so every expected position is that point
// plus the muzzle.
class CannonTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        Spawn(enemy, 100, 50);
    }

    // The velocity a bullet heading along a at speed s has.
    static void ExpectHeading(const Object_Bullet& b, int32_t a, double s) {
        EXPECT_DOUBLE_EQ(b.GetVX(), FastCos(a) * std::fabs(s));
        EXPECT_DOUBLE_EQ(b.GetVY(), FastSin(a) * std::fabs(s));
    }
    // The magnitude of the velocity, used to tell whether a spacing ramp has finished bringing a
    // bullet back to speed.
    static double Speed(const Object_Bullet& b) { return std::hypot(b.GetVX(), b.GetVY()); }

    Object_Enemy enemy;
};

}  // namespace

TEST_F(CannonTest, CannonIndexesOutOfRangeMeanCannonZero) {
    enemy.GetCannon(0).speed = 3.0;
    // Any index outside the list, below or above, returns the same object as cannon 0.
    EXPECT_EQ(&enemy.GetCannon(-1), &enemy.GetCannon(0));
    EXPECT_EQ(&enemy.GetCannon(1), &enemy.GetCannon(0));
    // CreateCannon appends and returns the new index; the new cannon has default speed 1, not
    // cannon 0's 3.
    EXPECT_EQ(enemy.CreateCannon(), 1);
    EXPECT_NE(&enemy.GetCannon(1), &enemy.GetCannon(0));
    EXPECT_EQ(enemy.GetCannon(1).speed, 1.0);

    const struct {
        int32_t source, target, result;
        size_t count;
    } cases[] = {{5, -1, 2, 3}, {0, 1, 1, 3}, {-3, 7, 3, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(enemy.CopyCannon(c.source, c.target), c.result) << c.source << "->" << c.target;
        EXPECT_EQ(enemy.GetCannonCount(), c.count);
        EXPECT_EQ(enemy.GetCannon(c.result).speed, 3.0);
    }
    // Reset drops the added cannons and returns cannon 0 to its defaults.
    enemy.Reset();
    EXPECT_EQ(enemy.GetCannonCount(), 1u);
    EXPECT_EQ(enemy.GetCannon(0).speed, 1.0);
}

// Each data script sets only what it uses: the rest of every cannon is these.
// A cannon the script never tuned fires a plain bullet of graphic 1 from the
// enemy's own position along angle 0 at a pixel a frame, free of the enemy and
// with no end of its own; its columns space by a pixel over 24 frames, its ways
// all fly one way, and made a laser it reaches 100 px in 24 frames, 2 px wide.
TEST_F(CannonTest, ANewCannonFiresPlainBulletsFromTheEnemyAlongAngleZero) {
    const int32_t index = enemy.CreateCannon();
    // A nonzero id means a bullet was handed out.
    ASSERT_NE(enemy.FireSingleShot(index), 0);
    Object_Bullet& b = *pool.fired[0];
    EXPECT_EQ(b.GetPosition(), Vec2(100, 50));
    EXPECT_EQ(b.GetFollowee(), nullptr);
    EXPECT_EQ(b.GetGraphicType(), 1);
    EXPECT_FALSE(b.IsLaser());
    EXPECT_FALSE(b.IsEnemyHoming());
    EXPECT_FALSE(b.IsCancelProof());
    EXPECT_EQ(b.look.z, 0);
    // A hundred updates at 1 px a frame take x from 100 to 200, and the bullet is still alive.
    for (int frame = 0; frame < 100; ++frame) b.Update();
    EXPECT_FALSE(b.IsDead());
    EXPECT_EQ(b.GetPosition(), Vec2(200, 50));

    // SetCapacity empties fired, so the two-bullet column takes slots 0 and 1, the three ways 2 to
    // 4, and the laser below slot 5.
    pool.SetCapacity(6);
    enemy.FireStraightShot(index, 2);
    enemy.FireNWayShot(index, 3, 1);
    ASSERT_EQ(pool.fired.size(), 5u);
    for (int frame = 1; frame <= 24; ++frame) {
        for (Object_Bullet* bullet : pool.fired) bullet->Update();
        // Still below speed at frame 23 and back to 1 by frame 24: the default ramp lasts 24
        // frames.
        if (frame == 23) {
            EXPECT_LT(Speed(*pool.fired[1]), 1.0 - 1e-9);
        }
    }
    EXPECT_NEAR(Speed(*pool.fired[1]), 1.0, 1e-12);
    // The trailing bullet's slower start costs it about one pixel over the ramp, which is the
    // default spacing.
    EXPECT_NEAR(pool.fired[0]->GetX() - pool.fired[1]->GetX(), 1.0, 0.1);
    for (int way = 2; way < 5; ++way) ExpectHeading(*pool.fired[way], 0, 1.0);

    enemy.GetCannon(index).kind = CannonBulletKind::Laser;
    ASSERT_NE(enemy.FireSingleShot(index), 0);
    Object_Bullet& laser = *pool.fired[5];
    EXPECT_TRUE(laser.IsLaser());
    // The laser's hit radius is its width.
    EXPECT_EQ(laser.GetHitRadius(), 2);
    for (int frame = 1; frame <= 25; ++frame) {
        laser.Update();
        if (frame == 23) {
            EXPECT_LT(laser.GetLaserLength(), 100);
        }
    }
    EXPECT_EQ(laser.GetLaserLength(), 100);
}

// A homing bullet from a cannon the script never tuned turns toward the player by
// 11 raw steps a frame at most, and gives up when the player is more than 341 off.
TEST_F(CannonTest, ANewCannonsHomingBulletTurnsAtTheDefaultRate) {
    // The player is needed because the homing update reads pool.player.
    Object player;
    player.SetDead(false);
    pool.player = &player;
    const struct {
        int32_t playerAngle;  // raw, from the bullet, which heads along 0
        int32_t heading;      // after one frame
        bool homing;
    } cases[] = {{200, 11, true}, {-200, -11, true}, {330, 11, true}, {360, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.playerAngle);
        const int32_t index = enemy.CreateCannon();
        enemy.GetCannon(index).kind = CannonBulletKind::Homing;
        // Capacity 1 also empties fired, so slot 0 is always this case's bullet.
        pool.SetCapacity(1);
        ASSERT_NE(enemy.FireSingleShot(index), 0);
        Object_Bullet& b = *pool.fired[0];
        const Vec2 at = b.GetPosition();
        // Places the player 100 px from the bullet along playerAngle.
        player.SetPos(at.x + 100 * FastCos(c.playerAngle), at.y + 100 * FastSin(c.playerAngle));
        b.Update();
        ExpectHeading(b, c.heading, 1.0);
        EXPECT_EQ(b.IsHomingActive(), c.homing);
    }
}

TEST_F(CannonTest, SingleShotsLeaveTheMuzzleAbsoluteOrRidingOnTheEnemy) {
    Cannon& c = enemy.GetCannon(0);
    c.offsetX = 5;
    c.offsetY = -3;
    c.muzzleDistance = 10;
    c.angle = 512;
    c.deflection = 100;
    c.speed = 2.0;
    c.graphic = 4;
    c.z = 7;
    c.proof = true;
    // The muzzle is the offset plus muzzleDistance along the cannon angle alone. The deflection
    // only turns the heading: 512 + 100 = 612.
    const double mx = 5 + 10 * FastCos(512), my = -3 + 10 * FastSin(512);

    const int32_t id = enemy.FireSingleShot(0);
    ASSERT_EQ(pool.fired.size(), 1u);
    const Object_Bullet& b = *pool.fired[0];
    EXPECT_EQ(id, b.GetId());
    EXPECT_EQ(b.GetFollowee(), nullptr);
    EXPECT_DOUBLE_EQ(b.GetX(), 100 + mx);
    EXPECT_DOUBLE_EQ(b.GetY(), 50 + my);
    EXPECT_EQ(b.GetGraphicType(), 4);
    // The spawn request is an enemy shot of power 1.
    EXPECT_FALSE(pool.spawns[0].playerShot);
    EXPECT_EQ(pool.spawns[0].power, 1);
    ExpectHeading(b, 612, 2.0);
    EXPECT_EQ(b.look.z, 7);
    EXPECT_TRUE(b.IsCancelProof());
    EXPECT_FALSE(b.IsLaser());
    // A single shot gets no movers.
    EXPECT_EQ(b.GetMoverCount(), 0u);

    // With follow set, the bullet stores its position relative to the enemy, so x is mx alone.
    // Moving the enemy to the origin leaves its absolute x at mx.
    c.follow = true;
    enemy.FireSingleShot(0);
    const Object_Bullet& riding = *pool.fired[1];
    EXPECT_EQ(riding.GetFollowee(), &enemy);
    EXPECT_DOUBLE_EQ(riding.GetX(), mx);
    enemy.SetPos(0, 0);
    EXPECT_DOUBLE_EQ(riding.GetAbsoluteX(), mx);

    // With no free bullet the call returns id 0.
    pool.SetCapacity(0);
    EXPECT_EQ(enemy.FireSingleShot(0), 0);
}

// The length grows 120 / 12 = 10 a frame until it holds at 120 from frame 12. Life 20 keeps the
// laser alive through 20 updates, and it dies on the 21st. Its angle is 256 - 6 = 250.
TEST_F(CannonTest, LaserHomingAndLifeSetUpTheBullet) {
    Cannon& c = enemy.GetCannon(0);
    c.kind = CannonBulletKind::Laser;
    c.laserWidth = 6;
    c.laserLength = 120;
    c.expandDuration = 12;
    c.angle = 256;
    c.deflection = -6;
    c.life = 20;
    enemy.FireSingleShot(0);
    Object_Bullet& laser = *pool.fired[0];
    EXPECT_TRUE(laser.IsLaser());
    EXPECT_EQ(laser.GetHitRadius(), 6);
    EXPECT_EQ(laser.GetLaserAngle(), 250);
    EXPECT_EQ(laser.GetLaserLength(), 0);
    for (int frame = 1; frame <= 20; ++frame) {
        laser.Update();
        EXPECT_EQ(laser.GetLaserLength(), frame < 12 ? 10 * frame : 120) << frame;
        EXPECT_FALSE(laser.IsDead()) << frame;
    }
    laser.Update();
    EXPECT_TRUE(laser.IsDead());

    // The homing window and turn are copied onto the bullet as set, and no movers are added.
    c.kind = CannonBulletKind::Homing;
    c.life = 0;
    c.homingWindow = 200;
    c.homingTurn = 7;
    enemy.FireSingleShot(0);
    const Object_Bullet& homing = *pool.fired[1];
    EXPECT_FALSE(homing.IsLaser());
    EXPECT_TRUE(homing.IsEnemyHoming());
    EXPECT_TRUE(homing.IsHomingActive());
    EXPECT_EQ(homing.GetHomingWindow(), 200);
    EXPECT_EQ(homing.GetHomingTurn(), 7);
    EXPECT_EQ(homing.GetMoverCount(), 0u);
}

TEST_F(CannonTest, NWayShotsAreCentredOnTheCannonAngle) {
    // The first way sits half the spread below the angle: 3 ways of 100 start at 512 - 100 = 412.
    // Each later way adds wayAngle, so a negative one reverses the order, and 2 ways of 99 give
    // 462 then 561. Zero or negative ways fire nothing.
    const struct {
        int32_t ways, wayAngle;
        std::vector<int32_t> headings;
    } cases[] = {
        {1, 100, {512}},
        {2, 100, {462, 562}},
        {3, 100, {412, 512, 612}},
        {4, 100, {362, 462, 562, 662}},
        {5, 100, {312, 412, 512, 612, 712}},
        {3, -100, {612, 512, 412}},
        {2, 99, {462, 561}},
        {0, 100, {}},
        {-3, 100, {}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.ways << " ways of " << tc.wayAngle);
        pool.SetCapacity(64);
        Cannon& c = enemy.GetCannon(0);
        c.angle = 512;
        c.wayAngle = tc.wayAngle;
        c.deflection = 30;
        c.muzzleDistance = 20;
        c.speed = 3.0;
        c.speedStep = 0;
        // Two bullets a way. speedStep 0 means no ramp, so each velocity is exactly 3 along the
        // way plus 30.
        enemy.FireNWayShot(0, tc.ways, 2);
        ASSERT_EQ(pool.fired.size(), 2 * tc.headings.size());
        for (size_t w = 0; w < tc.headings.size(); ++w) {
            const int32_t way = tc.headings[w];
            for (size_t i = 0; i < 2; ++i) {
                const Object_Bullet& b = *pool.fired[2 * w + i];
                // The muzzle sits along the way; the heading adds the deflection.
                EXPECT_DOUBLE_EQ(b.GetX(), 100 + 20 * FastCos(way));
                EXPECT_DOUBLE_EQ(b.GetY(), 50 + 20 * FastSin(way));
                EXPECT_EQ(b.GetLaserAngle(), way + 30);
                ExpectHeading(b, way + 30, 3.0);
                // z is 2(w + 1) - i: way 0 gets 2 and 1, way 1 gets 4 and 3. It counts up across
                // the ways and down along each column.
                EXPECT_EQ(b.look.z, static_cast<int32_t>(2 * (w + 1) - i));
            }
        }
    }
}

// Each bullet of a column starts slower and is brought back to the cannon speed,
// the ramp lasting the longer of the expand duration and the gap's catch-up time.
TEST_F(CannonTest, ColumnsSpreadByTheSpacingRamp) {
    // The gap is index times step. Row 2: gap 10, catch-up 2·10/4 + 1 = 6 frames, which is less
    // than expand 24, so the ramp takes 24 frames from 4 - 2·10/24. Row 4: gap 30, catch-up 2·30/1
    // + 1 = 61 frames, which beats 24, so the start is 1 - 60/61. With negative speed the same
    // amount is subtracted.
    const struct {
        double speed;
        int32_t step, expand, index;
        double startSpeed;
        int32_t frames;
    } cases[] = {
        {4.0, 10, 24, 0, 4.0, 24},
        {4.0, 10, 24, 1, 4.0 - 20.0 / 24, 24},
        {4.0, 10, 24, 2, 4.0 - 40.0 / 24, 24},
        {1.0, 30, 24, 1, 1.0 - 60.0 / 61, 61},   // 2d / speed + 1 = 61 frames
        {2.0, 3, 0, 1, 2.0 - 6.0 / 4, 4},        // no expand duration: trunc(3) + 1
        {2.0, 0, 0, 3, 2.0, 1},                  // no gap: still at least one frame
        {-2.0, 10, 24, 1, -2.0 - 20.0 / 24, 24},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << tc.speed << " step " << tc.step << " index " << tc.index);
        Cannon c;
        c.speed = tc.speed;
        c.speedStep = tc.step;
        c.expandDuration = tc.expand;
        const SpacingRamp r = ComputeSpacingRamp(c, tc.index);
        // Ramped is set even when the gap is zero, as for index 0 or step 0.
        EXPECT_TRUE(r.ramped);
        EXPECT_DOUBLE_EQ(r.startSpeed, tc.startSpeed);
        EXPECT_EQ(r.frames, tc.frames);
        // The acceleration brings the start speed back to the cannon speed exactly at the last
        // frame.
        EXPECT_DOUBLE_EQ(r.startSpeed + r.acceleration * r.frames, tc.speed);
    }
}

TEST_F(CannonTest, AStraightColumnReachesTheCannonSpeedTogether) {
    Cannon& c = enemy.GetCannon(0);
    c.angle = 512;
    c.deflection = 0;
    c.speed = 4.0;
    c.speedStep = 10;
    enemy.FireStraightShot(0, 3);
    ASSERT_EQ(pool.fired.size(), 3u);
    // The same starts as the index 0, 1 and 2 rows of the ramp table, with the default 24-frame
    // expand.
    const double starts[] = {4.0, 4.0 - 20.0 / 24, 4.0 - 40.0 / 24};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(pool.fired[i]->GetVY(), starts[i], 1e-12) << i;
        // z counts down along the column: 3, 2, 1.
        EXPECT_EQ(pool.fired[i]->look.z, 3 - i);
    }
    for (int frame = 1; frame <= 25; ++frame) {
        for (Object_Bullet* b : pool.fired) b->Update();
        if (frame == 23) {
            EXPECT_LT(Speed(*pool.fired[2]), 4.0 - 1e-9);
        }
    }
    for (const Object_Bullet* b : pool.fired) EXPECT_NEAR(Speed(*b), 4.0, 1e-12);
    // After the ramp each bullet trails the one before by about the speed step.
    EXPECT_NEAR(pool.fired[0]->GetY() - pool.fired[1]->GetY(), 10.0, 1.0);
    EXPECT_NEAR(pool.fired[1]->GetY() - pool.fired[2]->GetY(), 10.0, 1.0);
}

TEST_F(CannonTest, ACannonStandingStillFiresUnrampedBulletsWithoutNaN) {
    Cannon& c = enemy.GetCannon(0);
    // At speed 0 the test expects no ramp movers at all, rather than a ramp built by dividing by
    // zero speed. The bullets stay at the muzzle.
    c.speed = 0.0;
    c.speedStep = 10;
    enemy.FireStraightShot(0, 3);
    enemy.FireNWayShot(0, 2, 3);
    ASSERT_EQ(pool.fired.size(), 9u);
    for (Object_Bullet* b : pool.fired) {
        EXPECT_EQ(b->GetMoverCount(), 0u);
        b->Update();
        EXPECT_EQ(b->GetX(), 100.0);
        EXPECT_EQ(b->GetY(), 50.0);
    }
}

// pool.spawns records every request, including refused ones. With capacity 2, a column and an
// n-way stop at their first refusal, the third request. A sprinkle keeps trying all five.
TEST_F(CannonTest, AFullPoolStopsColumnsAndWaysButNotASprinkle) {
    enemy.GetCannon(0).wayAngle = 300;
    const struct {
        const char* name;
        void (*fire)(Object_Enemy&);
        size_t attempts;
    } cases[] = {
        {"straight", [](Object_Enemy& e) { e.FireStraightShot(0, 5); }, 3},
        {"n-way", [](Object_Enemy& e) { e.FireNWayShot(0, 3, 2); }, 3},
        {"sprinkle", [](Object_Enemy& e) { e.FireSprinkleShot(0, 5); }, 5},
    };
    for (const auto& tc : cases) {
        pool.SetCapacity(2);
        pool.spawns.clear();
        // The same seed for each case, so the sprinkle's draws can be replayed below.
        kit::SeedRandom(11);
        tc.fire(enemy);
        EXPECT_EQ(pool.fired.size(), 2u) << tc.name;
        EXPECT_EQ(pool.spawns.size(), tc.attempts) << tc.name;
    }
    // The sprinkle drew one random angle for every bullet it tried.
    const int after = kit::Rand(1000);
    // The sprinkle ran last with wayAngle 300. Five Rand(300) draws from the same seed must leave
    // the generator where the sprinkle left it.
    kit::SeedRandom(11);
    for (int i = 0; i < 5; ++i) kit::Rand(300);
    EXPECT_EQ(kit::Rand(1000), after);
}

TEST_F(CannonTest, SprinkledBulletsTakeARandomAngleWithinTheWayAngle) {
    Cannon& c = enemy.GetCannon(0);
    // The angle is 1000 minus half of 201 truncated to 100, plus Rand(201). The muzzle lies 8 px
    // along that angle, and the heading adds the -40 deflection. Counts of 0 and -2 fire nothing,
    // so only 40 bullets exist.
    c.angle = 1000;
    c.wayAngle = 201;
    c.deflection = -40;
    c.muzzleDistance = 8;
    c.speed = 2.5;
    kit::SeedRandom(5);
    enemy.FireSprinkleShot(0, 40);
    enemy.FireSprinkleShot(0, 0);
    enemy.FireSprinkleShot(0, -2);
    ASSERT_EQ(pool.fired.size(), 40u);
    // Reseeding replays the draws the sprinkle made, one per bullet in order.
    kit::SeedRandom(5);
    for (const Object_Bullet* b : pool.fired) {
        const int32_t a = 1000 - 100 + kit::Rand(201);
        EXPECT_GE(a, 900);
        EXPECT_LE(a, 1101);
        EXPECT_DOUBLE_EQ(b->GetX(), 100 + 8 * FastCos(a));
        EXPECT_DOUBLE_EQ(b->GetY(), 50 + 8 * FastSin(a));
        EXPECT_EQ(b->GetLaserAngle(), a - 40);
        ExpectHeading(*b, a - 40, 2.5);
    }
}

// Updates of the laser counted from 1: length, width, narrowing, then gone.
TEST_F(CannonTest, SuperLaserTimeline) {
    struct Step {
        int update;
        int32_t length, radius;
        bool dead;
    };
    // Arguments a to e, with -1 for a default. In "delayed": a = 10 grows the length 240 in 10
    // updates (120 at 5). b = 5 updates pass before the width starts. c = 24 widens it 1 an
    // update, to 24 at update 29. d = 3 holds it to update 32. e = 12 narrows it 2 an update, to 0
    // at 44, and it is dead at 45. In "quick", e = 0 means it dies right after the hold.
    const struct {
        const char* name;
        int32_t a, b, c, d, e;
        std::vector<Step> steps;
    } cases[] = {
        {"defaults", -1, -1, -1, -1, -1,
         {{1, 10, 0, false},
          {24, 240, 0, false},
          {25, 240, 1, false},
          {48, 240, 24, false},
          {49, 240, 23, false},
          {72, 240, 0, false},
          {73, 240, 0, true}}},
        {"quick", 0, 0, 12, 5, 0,
         {{1, 240, 2, false}, {12, 240, 24, false}, {17, 240, 24, false}, {18, 240, 24, true}}},
        {"delayed", 10, 5, 24, 3, 12,
         {{5, 120, 0, false},
          {6, 144, 1, false},
          {10, 240, 5, false},
          {29, 240, 24, false},
          {32, 240, 24, false},
          {33, 240, 22, false},
          {44, 240, 0, false},
          {45, 240, 0, true}}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        pool.SetCapacity(1);
        Cannon& c = enemy.GetCannon(0);
        c.laserLength = 240;
        c.laserWidth = 24;
        // Speed 0 keeps the laser in place while it grows.
        c.speed = 0.0;
        c.angle = 512;
        c.deflection = 4;
        c.z = 3;
        c.proof = true;
        const int32_t id = enemy.FireSuperLaser(0, tc.a, tc.b, tc.c, tc.d, tc.e);
        ASSERT_EQ(pool.fired.size(), 1u);
        Object_Bullet& laser = *pool.fired[0];
        EXPECT_EQ(id, laser.GetId());
        EXPECT_TRUE(laser.IsLaser());
        // The laser angle is 512 + 4.
        EXPECT_EQ(laser.GetLaserAngle(), 516);
        EXPECT_EQ(laser.look.z, 3);
        EXPECT_TRUE(laser.IsCancelProof());
        // The width starts at 0 in every case.
        EXPECT_EQ(laser.GetHitRadius(), 0);
        int update = 0;
        for (const Step& s : tc.steps) {
            while (update < s.update) {
                laser.Update();
                ++update;
            }
            EXPECT_EQ(laser.IsDead(), s.dead) << "update " << s.update;
            if (s.dead) continue;
            EXPECT_EQ(laser.GetLaserLength(), s.length) << "update " << s.update;
            EXPECT_EQ(laser.GetHitRadius(), s.radius) << "update " << s.update;
        }
    }
    // With no free bullet the super laser also returns id 0.
    pool.SetCapacity(0);
    EXPECT_EQ(enemy.FireSuperLaser(0, -1, -1, -1, -1, -1), 0);
}
