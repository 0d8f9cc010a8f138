// Position, velocity, angles and movers of the enemy module, asserted on the
// world's objects after the stage has run its frames.
#include <gtest/gtest.h>

#include <cmath>

#include "core/trig.h"
#include "script/enemy_module_fixture.h"

namespace {

using EnemyModuleMotion = EnemyModuleTest;

TEST_F(EnemyModuleMotion, PositionIsOwnAndInOutNumbersAreOverwritten) {
    Object_Enemy* e = Enemy(0, 0);
    Run("SetX(12) SetY('7')", e);
    EXPECT_EQ(e->GetPosVector(), Vec2(12, 7));
    Run("local x, y = GetPos(100, 200) assert(x == 12 and y == 7, x .. ',' .. y)", e);
    Run("SetPos(40, 30)", e);
    EXPECT_EQ(Number("GetX() * 1000 + GetY()", e), 40030);
    // A script's division by zero never reaches a position.
    EXPECT_TRUE(Names(Try("SetX(0 / 0)", e), "SetX", "argument #1 is not a finite number"));
    EXPECT_TRUE(Names(Try("SetPos(1, 1 / 0)", e), "SetPos", "argument #2 is not a finite number"));
    EXPECT_EQ(e->GetPosVector(), Vec2(40, 30));
}

TEST_F(EnemyModuleMotion, VelocityFunctions) {
    Object_Enemy* e = Enemy(100, 100);
    Run("SetVelocity(3, 4)", e);
    EXPECT_EQ(Number("GetSpeed()", e), 5);
    Run("SetSpeed(10)", e);
    EXPECT_EQ(e->GetVelocityVector(), Vec2(6, 8));
    Run("SetVX(-1) SetVY(2)", e);
    EXPECT_EQ(e->GetVelocityVector(), Vec2(-1, 2));
    Run("local vx, vy = GetVelocity(9, 9) assert(vx == -1 and vy == 2)", e);
    Run("SetVelocityPoler(2, 512)", e);
    EXPECT_NEAR(e->GetVX(), 0, 1e-12);
    EXPECT_DOUBLE_EQ(e->GetVY(), 2);
    EXPECT_NEAR(Number("GetVelocityAngle()", e), 512, 1e-6);
    Run("SetVelocityAngle(1024)", e);
    EXPECT_DOUBLE_EQ(e->GetVX(), -2);
    EXPECT_NEAR(e->GetVY(), 0, 1e-12);

    // An object at rest has no heading: neither a speed nor an angle sets it going.
    Run("SetVelocity(0, 0) SetSpeed(3) SetVelocityAngle(512)", e);
    EXPECT_EQ(e->GetVelocityVector(), Vec2(0, 0));
}

// A script may pass any finite number; what reaches the object is held within
// 1e15 on each axis (object.h says why). The angle rows turn a held velocity
// whose speed is above 1e15.
TEST_F(EnemyModuleMotion, FarPositionsAndVelocitiesAreHeldAtTheFarthest) {
    struct Case {
        const char* call;
        Vec2 position, velocity;
    };
    const Case cases[] = {
        {"SetPos(1e300, -1e300)", {1e15, -1e15}, {1, 2}},
        {"SetPos(-1e300, 1e300)", {-1e15, 1e15}, {1, 2}},
        {"SetX(1e300)", {1e15, 20}, {1, 2}},
        {"SetX(-1e300)", {-1e15, 20}, {1, 2}},
        {"SetY(1e300)", {10, 1e15}, {1, 2}},
        {"SetY(-1e300)", {10, -1e15}, {1, 2}},
        {"SetVelocity(1e300, -1e300)", {10, 20}, {1e15, -1e15}},
        {"SetVelocity(-1e300, 1e300)", {10, 20}, {-1e15, 1e15}},
        {"SetVelocity(1e300, 1e300) SetVelocityAngle(0)", {10, 20}, {1e15, 0}},
        {"SetVelocity(1e300, -1e300) SetVelocityAngle(1024)", {10, 20}, {-1e15, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        Object_Enemy* e = Enemy(10, 20);
        e->SetVelocity(1, 2);
        Run(c.call, e);
        // A pixel a frame takes in the table sine's rounding at a half turn,
        // times a speed of 1e15.
        EXPECT_EQ(e->GetX(), c.position.x);
        EXPECT_EQ(e->GetY(), c.position.y);
        EXPECT_NEAR(e->GetVX(), c.velocity.x, 1);
        EXPECT_NEAR(e->GetVY(), c.velocity.y, 1);
    }
}

TEST_F(EnemyModuleMotion, APushedBulletTakesTheVelocityAndFallsStraightDown) {
    Object_Bullet* bullet = EnemyBullet(50, 20);
    const int id = bullet->GetId();
    Run("assert(__PushControleeStack(" + std::to_string(id) + ", print)) SetVelocity(0, 2) __PopControleeStack()",
        Enemy(0, 0));
    Frames(10);
    EXPECT_EQ(bullet->GetPosVector(), Vec2(50, 40));
}

TEST_F(EnemyModuleMotion, AnglesOfTheEnemy) {
    Object_Enemy* parent = Enemy(100, 100);
    Object_Enemy* child = Enemy(20, 0);
    Run("SetAngle(300)", parent);
    Run("setFollowee(" + std::to_string(parent->GetId()) + ", false) SetAngle(10)", child);
    EXPECT_EQ(Number("GetAbsoluteAngle()", child), 10);
    Run("UseRelativeAngle(true)", child);
    EXPECT_EQ(Number("GetAngle()", child), 10);
    EXPECT_EQ(Number("GetAbsoluteAngle()", child), 310);

    ship->SetPos(100, 200);
    EXPECT_NEAR(Number("GetAngleToPlayer()", parent), 512, 1e-6);

    // Clearing the sync flag keeps the sprite at the present heading.
    Run("UseSyncSpriteAngle(true)", parent);
    EXPECT_EQ(parent->GetSpriteAngle(), 300);
    Run("SetVelocity(-1, -1) UseSyncSpriteAngle(false)", parent);
    EXPECT_EQ(parent->GetSpriteAngle(), static_cast<int>(FastATan2(-1, -1)));
}

TEST_F(EnemyModuleMotion, MoversOfEveryKindActOnTheObject) {
    Object_Enemy* e = Enemy(100, 100);
    Run("AddMover(Mover.MoveTo, 20, 150, 60, 0.5)", e);
    Frames(20);
    EXPECT_NEAR(e->GetX(), 150, 1e-9);
    EXPECT_NEAR(e->GetY(), 60, 1e-9);
    Run("ClearMover() SetVelocity(0, 0) AddMover(Mover.SetVelocity, 10, 2, 0)", e);
    EXPECT_EQ(e->GetMoverCount(), 1u);
    Frames(10);
    EXPECT_NEAR(e->GetVX(), 2, 1e-9);
    Run("ClearMover() SetVelocity(0, 0) AddMover(Mover.Accelerate, -1, 0, 0.5)", e);
    Frames(4);
    EXPECT_NEAR(e->GetVY(), 2, 1e-9);
    Run("ClearMover() SetVelocity(0, 0) AddMover(Mover.SetHitRadius, 4, 20)", e);
    Frames(4);
    EXPECT_EQ(e->GetHitRadius(), 20);
    Run("ClearMover()", e);
    EXPECT_EQ(e->GetMoverCount(), 0u);

    // Bullets take movers too.
    Object_Bullet* laser = EnemyLaser(10, 10, 2, 0, 512);
    Run("AddMover(Mover.SetLazerLength, 5, 80) AddMover(Mover.AddVelocity, 5, 0, 5)", laser);
    Frames(5);
    EXPECT_EQ(laser->GetLaserLength(), 80);
    EXPECT_NEAR(laser->GetVY(), 5, 1e-9);
}

TEST_F(EnemyModuleMotion, MoverKindsAndDurationsOutsideTheTableAreErrors) {
    Object_Enemy* e = Enemy(100, 100);
    for (const char* call : {"AddMover(7, 10)", "AddMover(-1, 10)", "AddMover(Mover.Move, 0, 1, 1, 0.5)",
                             "AddMover(Mover.AddVelocity, 0, 1, 1)", "AddMover(Mover.SetHitRadius, -2, 1)",
                             "AddMover(Mover.Move, 10, 0 / 0, 1)"})
        EXPECT_TRUE(Names(Try(call, e), "AddMover", "")) << call << " -> " << Try(call, e);
    EXPECT_EQ(e->GetMoverCount(), 0u);
    // Kinds 3 and 4 take a duration of 0, which changes nothing.
    Run("AddMover(Mover.SetHitRadius, 0, 30)", e);
    EXPECT_EQ(e->GetHitRadius(), 8);
}

}  // namespace
