/*
 * Tests Object_Bullet alone on the WorldTest stage: the hit radius per graphic type, what Prepare
 * resets, lasers, leaving the field, following a parent, enemy and player homing, graze timing and
 * ramp movers. Most tests reuse one bullet through Spawn, so whatever Prepare does not reset
 * carries over between cases. EnemyHomingTest places the bullet and the stage's player using the
 * FastCos and FastSin tables, so expected velocities come from the same tables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/trig.h"
#include "world/object_bullet.h"
#include "world/world_fixture.h"

namespace {

using BulletTest = WorldTest;

// A live bullet of the graphic type at (x, y), spawned as the stage does.
void Spawn(Object_Bullet& b, int8_t type, double x, double y) {
    // A new id first: the parent and homing tests below show that a holder of the old id stops
    // treating the respawned object as the same one.
    b.RenewId();
    b.SetGraphicType(type);
    // Prepare follows the type and precedes the position; after this order the tests expect the
    // type's radius and every flag and mover cleared.
    b.Prepare();
    b.SetPos(x, y);
    // Made live last, once it is fully set up.
    b.SetDead(false);
}

// hypot stays finite where the sum of squares of huge components would overflow.
double Speed(const Object_Bullet& b) { return std::hypot(b.GetVX(), b.GetVY()); }

TEST_F(BulletTest, HitRadiusFollowsTheGraphicType) {
    // Types 0 and 3 stand apart with 0 and 18; other types not given their own radius here,
    // including -1 and the int8_t ends 127 and -128, get 3.
    const struct {
        int type;
        int radius;
    } cases[] = {{0, 0}, {1, 2}, {2, 3}, {3, 18}, {4, 5}, {5, 2}, {6, 2}, {7, 3}, {9, 5},
                 {11, 3}, {13, 3}, {14, 3}, {127, 3}, {-1, 3}, {-128, 3}};
    Object_Bullet b;
    // A bullet never spawned starts at 5, the same radius as type 4.
    EXPECT_EQ(b.GetHitRadius(), 5) << "before the first spawn";
    for (const auto& c : cases) {
        // One object is respawned per case, so each radius must come from the new type, not linger
        // from the last.
        Spawn(b, static_cast<int8_t>(c.type), 0, 0);
        EXPECT_EQ(b.GetHitRadius(), c.radius) << "type " << c.type;
    }
}

TEST_F(BulletTest, PrepareClearsFlagsAndMoversButKeepsTheRest) {
    Object_Bullet b;
    // Every flag and a mover are set before the spawn so each is seen cleared by it.
    b.SetLaser(7, 120, 512);
    b.SetStaysInArea(true);
    b.SetCancelsBullets(true);
    b.SetGaugeShot(true);
    b.SetCancelProof(true);
    b.SetGrazed(true);
    b.SetEnemyHoming(341, 11);
    b.SetPower(9);
    b.AddMover(std::make_unique<Mover_Accelerate>(-1, 1.0, 0.0));
    Spawn(b, 4, 0, 0);
    EXPECT_FALSE(b.IsLaser() || b.StaysInArea() || b.CancelsBullets() || b.IsGaugeShot() || b.IsCancelProof() ||
                 b.IsGrazed() || b.IsEnemyHoming() || b.IsPlayerHoming());
    EXPECT_EQ(b.GetMoverCount(), 0u);
    EXPECT_EQ(b.GetHitRadius(), 5);
    // Left for the spawner to set.
    EXPECT_EQ(b.GetPower(), 9);
    EXPECT_EQ(b.GetLaserLength(), 120);
    EXPECT_EQ(b.GetLaserAngle(), 512);
    // IsHomingActive stays true although IsEnemyHoming is false, so the two are separate states.
    EXPECT_TRUE(b.IsHomingActive());
}

TEST_F(BulletTest, SetLaserMakesAnAdditiveBeam) {
    Object_Bullet b;
    Spawn(b, 11, 0, 0);
    b.SetLaser(60, 300, 256);
    EXPECT_TRUE(b.IsLaser());
    // The laser's first argument becomes the hit radius, replacing type 11's 3.
    EXPECT_EQ(b.GetHitRadius(), 60);
    EXPECT_EQ(b.GetLaserLength(), 300);
    EXPECT_EQ(b.GetLaserAngle(), 256);
    EXPECT_EQ(b.look.blendMode, kit::kBlendAdd);
}

// The field is 384 x 448, widened by max(hit radius, 35); equality is inside.
TEST_F(BulletTest, LeavesTheFieldBeyondTheLargerOfRadiusAnd35) {
    // Worked: radius 18 keeps the margin at 35, so x from -35 to 384 + 35 = 419 is inside and
    // -35.5 or 419.5 is out; radius 60 gives -60 to 444 across and up to 448 + 60 = 508 down;
    // radius 0 makes -36 out.
    const struct {
        int radius;
        double x, y;
        bool out;
    } cases[] = {
        {18, -35, 100, false}, {18, -35.5, 100, true},  {18, 419, 100, false}, {18, 419.5, 100, true},
        {18, 100, -35, false}, {18, 100, 483.5, true},  {0, -35, 0, false},    {0, -36, 0, true},
        {60, -60, 0, false},   {60, -60.5, 0, true},    {60, 444, 508, false}, {60, 100, 508.5, true},
    };
    // Set after the spawn so the case's radius replaces the type's.
    Object_Bullet b;
    for (const auto& c : cases) {
        Spawn(b, 2, c.x, c.y);
        b.SetHitRadius(c.radius);
        EXPECT_EQ(b.IsOutOfArea(), c.out) << "r " << c.radius << " at (" << c.x << ", " << c.y << ")";
    }

    // A bullet that stays in area is never out of it, even 1000 pixels off, and an update does not
    // kill it.
    Spawn(b, 2, -1000, 0);
    b.SetStaysInArea(true);
    EXPECT_FALSE(b.IsOutOfArea());
    b.Update();
    EXPECT_FALSE(b.IsDead());
}

TEST_F(BulletTest, DiesTheFrameItCrossesTheMarginAndMovesBeforeThat) {
    Object_Bullet b;
    Spawn(b, 2, 100, 480);
    b.SetVelocity(0, 2);
    b.Update();  // 482
    b.Update();  // 484: past 448 + 35
    // The move happens before the area check in the same update, so it dies already at 484.
    EXPECT_TRUE(b.IsDead());
    EXPECT_DOUBLE_EQ(b.GetY(), 484);
    // The frame it died in is counted too.
    EXPECT_EQ(b.GetFrameCount(), 2);
}

TEST_F(BulletTest, ChildDiesTheUpdateAfterItsParentWhereverItIs) {
    Object_Bullet parentBullet, child, orphan;
    Spawn(parentBullet, 2, 100, 100);
    Spawn(child, 2, 5, 5);
    child.SetFollowee(&parentBullet, false);
    child.SetVelocity(1, 0);
    child.Update();
    EXPECT_FALSE(child.IsDead());
    EXPECT_DOUBLE_EQ(child.GetX(), 6);

    parentBullet.SetDead(true);
    child.Update();
    EXPECT_TRUE(child.IsDead());
    EXPECT_DOUBLE_EQ(child.GetX(), 6) << "a bullet whose parent died does not move";

    // A parent reused under a new id (alive again) is no longer this bullet's parent.
    Spawn(orphan, 2, 5, 5);
    orphan.SetFollowee(&parentBullet, false);
    // Respawning gives the parent a new id and makes it live again; the orphan still holds its
    // address yet dies, so the link goes by id.
    Spawn(parentBullet, 2, 100, 100);
    orphan.Update();
    EXPECT_TRUE(orphan.IsDead());
}

class EnemyHomingTest : public BulletTest {
protected:
    // A bullet at (200, 200) heading along the raw angle at speed 3, the player
    // 100 pixels away at the given raw angle.
    void Aim(int heading, int playerAngle) {
        Spawn(bullet, 2, 200, 200);
        // Speed 3 along the table heading, so expected velocities can be rebuilt exactly with the
        // same functions.
        bullet.SetVelocity(3 * FastCos(heading), 3 * FastSin(heading));
        // The same two homing values serve every test; the cases below show 11 as the largest turn
        // in one update.
        bullet.SetEnemyHoming(341, 11);
        PlacePlayer(playerAngle);
    }
    void PlacePlayer(int angle) {
        const Vec2 p = bullet.GetPosition();
        player.SetPos(p.x + 100 * FastCos(angle), p.y + 100 * FastSin(angle));
    }
    void SetUp() override {
        BulletTest::SetUp();
        player.SetDead(false);
        // Homing reads the player through stage.player, so it must be live and registered before
        // any update.
        stage.player = &player;
    }

    Object player;
    Object_Bullet bullet;
};

// The new heading is a whole raw angle, and the velocity is rebuilt from the table
// sine and cosine of it: from a heading of exactly 0 the turn is known to the step.
TEST_F(EnemyHomingTest, TurnsByAtMostTheTurnKeepingItsSpeed) {
    // Worked: from heading 0, a player at 100 is cut to a heading of 11, at -100 to -11, while at
    // -5 the 4.99-step difference truncates to -4.
    const struct {
        int player;
        int heading;
        const char* why;
    } cases[] = {{100, 11, "a large difference is cut to the turn"},
                 {-100, -11, "the other way too"},
                 // The arctangent puts the player 4.99 steps off: taken whole, truncated toward zero.
                 {-5, -4, "a small difference is taken whole"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Aim(0, c.player);
        bullet.Update();
        EXPECT_NEAR(bullet.GetVX(), 3 * FastCos(c.heading), 1e-12);
        EXPECT_NEAR(bullet.GetVY(), 3 * FastSin(c.heading), 1e-12);
        // Rebuilding from the table keeps the speed at 3 to within 1e-9.
        EXPECT_NEAR(Speed(bullet), 3, 1e-9);
        EXPECT_TRUE(bullet.IsHomingActive());
    }
}

TEST_F(EnemyHomingTest, GivesUpForGoodOutsideTheWindowButKeepsItsTrail) {
    // A player at raw angle 400 off a heading of 0 ends homing on the first update and leaves the
    // heading at 0.
    Aim(0, 400);
    bullet.Update();
    EXPECT_FALSE(bullet.IsHomingActive());
    EXPECT_NEAR(bullet.GetVelocityAngle(), 0, 1e-6);
    for (int i = 0; i < 6; ++i) {
        PlacePlayer(30);  // back inside the window: no matter
        bullet.Update();
    }
    EXPECT_NEAR(bullet.GetVelocityAngle(), 0, 1e-6);
    // Frames 0, 3 and 6 drew the trail.
    ASSERT_EQ(stage.effects.size(), 3u);
    const auto& e = stage.effects[0];
    EXPECT_EQ(e.graphic, NameId("effect_explode"));
    EXPECT_TRUE(e.randomAngle);
    EXPECT_EQ(e.look.blendMode, kit::kBlendAdd);
    EXPECT_DOUBLE_EQ(e.look.zoom, 0.3);
    EXPECT_EQ(e.look.blendValue, 180);
    EXPECT_DOUBLE_EQ(e.x, 200) << "drawn where the bullet stood before it moved";
    EXPECT_DOUBLE_EQ(e.y, 200);
}

TEST_F(EnemyHomingTest, KeepsHomingWhenThePlayerIsAcrossTheSeamBehindIt) {
    // Heading almost straight left (1000), the player just past the seam (-1000 is 1048):
    // 48 units off, not 2000.
    Aim(1000, -1000);
    // Worked: 1000 turns by the full 11 toward the player across the seam, giving about 1011.
    bullet.Update();
    EXPECT_TRUE(bullet.IsHomingActive());
    EXPECT_NEAR(bullet.GetVelocityAngle(), 1011, 2.0);
    for (int i = 0; i < 4; ++i) {
        PlacePlayer(-1000);
        bullet.Update();
    }
    EXPECT_TRUE(bullet.IsHomingActive());
    EXPECT_NEAR(bullet.GetVelocityAngle(), -1000, 2.0) << "it turned through the seam onto the player";
}

TEST_F(EnemyHomingTest, StepsItsMoversToo) {
    Aim(0, 400);
    bullet.AddMover(std::make_unique<Mover_Accelerate>(-1, 0.0, 1.0));
    // Homing gives up on this update and leaves vy at 0, so the 1.0 is the mover's work alone.
    bullet.Update();
    EXPECT_DOUBLE_EQ(bullet.GetVY(), 1.0);
}

// Speeds a script may pass, finite but near the double's end: moved, turned and
// sped up frame after frame, the bullet's numbers stay finite (the old sum of
// squares made the speed infinite, the position followed and the heading became
// NaN, which the sanitizer build stops at when it is made a whole angle).
TEST_F(EnemyHomingTest, SpeedsNearTheDoublesEndStayFinite) {
    // 1.7e308 plus an equal acceleration would pass the largest double, and -1e308 flies backwards
    // along its heading.
    const struct {
        double speed;
        int heading;
        double acceleration;
    } cases[] = {{1e308, 0, 0}, {-1e308, 256, 0}, {1.7e308, 100, 1.7e308}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        Aim(c.heading, c.heading + 50);
        bullet.SetVelocity(c.speed * FastCos(c.heading), c.speed * FastSin(c.heading));
        // Staying in area keeps the bullet alive however far it flies, so all four frames run.
        bullet.SetStaysInArea(true);
        if (c.acceleration != 0) bullet.AddMover(std::make_unique<Mover_Accelerate>(-1, c.acceleration, c.acceleration));
        for (int frame = 1; frame <= 4; ++frame) {
            bullet.Update();
            SCOPED_TRACE(frame);
            ASSERT_TRUE(std::isfinite(bullet.GetX()) && std::isfinite(bullet.GetY()));
            ASSERT_TRUE(std::isfinite(bullet.GetVX()) && std::isfinite(bullet.GetVY()));
            ASSERT_TRUE(std::isfinite(bullet.GetVelocityAngle()));
            ASSERT_TRUE(std::isfinite(bullet.GetAngleTo(player)));
        }
        // The position must still have grown huge, so the values were kept finite without stopping
        // the bullet.
        EXPECT_GE(std::abs(bullet.GetX()) + std::abs(bullet.GetY()), 1e9) << "it still flew far";
    }
}

TEST_F(BulletTest, PlayerHomingFliesAtItsTargetAndDropsItWhenGone) {
    Object target;
    target.SetDead(false);
    target.SetHitRadius(8);
    target.SetPos(100, 40);

    Object_Bullet b;
    Spawn(b, 4, 100, 200);
    b.SetVelocity(0, -10);
    b.SetPlayerHoming(&target);
    b.AddMover(std::make_unique<Mover_Accelerate>(-1, 5.0, 0.0));
    // Worked: the offset (120, -160) is 200 long; the shot keeps its speed of 10 along it, giving
    // (6, -8), and the mover's 5 in x is not added.
    target.SetPos(220, 40);  // (120, -160) away: a 3-4-5 triangle
    b.Update();
    EXPECT_DOUBLE_EQ(b.GetVX(), 6);
    EXPECT_DOUBLE_EQ(b.GetVY(), -8);
    EXPECT_EQ(b.GetHomingTarget(), &target) << "movers are not stepped for homing shots";

    const struct {
        const char* why;
        void (*spoil)(Object&, const Object_Bullet&);
    } cases[] = {
        {"dead", [](Object& t, const Object_Bullet&) { t.SetDead(true); }},
        {"no hit radius", [](Object& t, const Object_Bullet&) { t.SetHitRadius(0); }},
        {"within 10 px",
         [](Object& t, const Object_Bullet& s) { t.SetPos(s.GetX() + 6, s.GetY() + 7.9); }},
        {"reused", [](Object& t, const Object_Bullet&) { t.RenewId(); }},
    };
    // Each case restores a valid target, then spoils one property; every spoil must drop the
    // target and leave the velocity (2, -9) as it was.
    for (const auto& c : cases) {
        Spawn(b, 4, 100, 200);
        b.SetVelocity(2, -9);
        target.SetDead(false);
        target.SetHitRadius(8);
        target.SetPos(100, 40);
        b.SetPlayerHoming(&target);
        // Spoiled after SetPlayerHoming so the link exists first; the within 10 px offset (6, 7.9)
        // is about 9.92 long.
        c.spoil(target, b);
        b.Update();
        EXPECT_EQ(b.GetHomingTarget(), nullptr) << c.why;
        EXPECT_DOUBLE_EQ(b.GetVX(), 2) << c.why << ": the last velocity is kept";
        EXPECT_DOUBLE_EQ(b.GetVY(), -9) << c.why;
    }
}

TEST_F(BulletTest, ALaserCanBeGrazedAgainAfterSixFramesARoundBulletNever) {
    Object_Bullet laser, round;
    Spawn(laser, 11, 100, 100);
    laser.SetLaser(4, 200, 0);
    Spawn(round, 2, 100, 100);
    laser.SetGrazed(true);
    round.SetGrazed(true);
    // The laser stays grazed for five updates and clears on the sixth; grazed again, the same
    // six-update count starts over.
    for (int frame = 1; frame <= 5; ++frame) {
        laser.Update();
        EXPECT_TRUE(laser.IsGrazed()) << frame;
    }
    laser.Update();
    EXPECT_FALSE(laser.IsGrazed());
    laser.SetGrazed(true);
    for (int frame = 1; frame <= 5; ++frame) laser.Update();
    EXPECT_TRUE(laser.IsGrazed()) << "the counter started again at 6";
    laser.Update();
    EXPECT_FALSE(laser.IsGrazed());

    // Twenty updates never clear a round bullet's graze.
    for (int frame = 0; frame < 20; ++frame) round.Update();
    EXPECT_TRUE(round.IsGrazed());
}

TEST_F(BulletTest, RampMoversReachTheBulletsLaserLengthAndLook) {
    Object_Bullet b;
    Spawn(b, 11, 100, 100);
    b.SetLaser(4, 100, 0);
    b.look.blendValue = 0;
    // After two updates the length has gone from 100 to 300 and blendValue from 0 to 200, the
    // movers' second arguments.
    b.AddMover(std::make_unique<Mover_SetLazerLength>(2, 300));
    b.AddMover(std::make_unique<Mover_SetSpriteBlendParam>(2, 200));
    b.Update();
    b.Update();
    EXPECT_EQ(b.GetLaserLength(), 300);
    EXPECT_EQ(b.look.blendValue, 200);
}

}  // namespace
