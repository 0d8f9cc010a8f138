/*
 * Tests how an Object_Item is launched and flies, with the fixture's stage and a live player
 * Object at (192, 400) as its target. Launch() sets an item up as the stage does and calls Launch
 * last. The random draws are replayed by reseeding, and the frame-by-frame tests trace the brake,
 * curve and homing phases. The fixture's stage powerLevel decides whether a kind-0 item changes
 * kind.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/trig.h"
#include "kit/kit.h"
#include "world/object_item.h"
#include "world/world_fixture.h"

namespace {

class ItemTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        player.RenewId();  // registered afresh after the fixture's registry reset
        player.SetDead(false);
        player.SetPos(192, 400);
    }
    // A live item at (x, y) flying to the player, launched as the stage does.
    void Launch(double x, double y, int32_t kind = 1) {
        // A fresh id comes first so the item is registered, and Launch comes last because it draws
        // the velocity from the state set above.
        item.RenewId();
        item.SetKind(kind);
        item.SetPos(x, y);
        item.SetTarget(&player);
        item.SetDead(false);
        item.Launch();
    }

    Object player;
    Object_Item item;
};

TEST_F(ItemTest, LaunchDrawsTheSpeedThenTheAngleWithHundredthsOfSpeed) {
    kit::SeedRandom(7);
    const int speedDraw = kit::Rand(400);
    const int angle = kit::Rand(2048);
    // With zero hundredths the float and double sums would agree, so the check would not show
    // which arithmetic the item uses.
    ASSERT_NE(speedDraw % 100, 0) << "pick a seed whose speed has hundredths";
    // Worked example: a draw of 237 gives 10 + 2.37 = 12.37 pixels a frame, computed in float as
    // the item does.
    const double speed = 10.0f + speedDraw / 100.0f;

    kit::SeedRandom(7);
    Launch(100, 100);
    EXPECT_DOUBLE_EQ(item.GetVX(), speed * FastCos(angle));
    EXPECT_DOUBLE_EQ(item.GetVY(), speed * FastSin(angle));
    // The aim points opposite the launch direction.
    EXPECT_DOUBLE_EQ(item.GetAim().x, -FastCos(angle));
    EXPECT_DOUBLE_EQ(item.GetAim().y, -FastSin(angle));
    EXPECT_TRUE(item.IsAttracted());
    EXPECT_EQ(item.GetFramesSinceLaunch(), 0);
}

// Frames 0..10 brake along the burst direction, 11..20 curve towards the player,
// from 21 on the item flies straight at the player at 12 pixels a frame.
TEST_F(ItemTest, AnAttractedItemBrakesCurvesAndThenFliesAtThePlayer) {
    kit::SeedRandom(12345);
    Launch(192, 100);
    const Vec2 v0 = item.GetVelocityVector();
    const double speed = std::hypot(v0.x, v0.y);
    const Vec2 dir{v0.x / speed, v0.y / speed};

    Vec2 expected{192, 100};
    for (int frame = 0; frame <= 10; ++frame) {
        // The item moves before it brakes, so frame 0 travels the full speed and frame 10 travels
        // speed − 10, which leaves speed − 11 afterwards.
        expected.x += dir.x * (speed - frame);
        expected.y += dir.y * (speed - frame);
        item.Update();
        EXPECT_NEAR(item.GetX(), expected.x, 1e-9) << frame;
        EXPECT_NEAR(item.GetY(), expected.y, 1e-9) << frame;
    }
    EXPECT_NEAR(item.GetVX(), dir.x * (speed - 11), 1e-9);
    EXPECT_NEAR(item.GetVY(), dir.y * (speed - 11), 1e-9);

    for (int frame = 11; frame <= 20; ++frame) {
        const Vec2 before = item.GetVelocityVector();
        item.Update();
        const Vec2 toPlayer = Vec2Normalized({player.GetX() - item.GetX(), player.GetY() - item.GetY()});
        // The unit vector is taken from the position after the move, so the curve adds one pixel a
        // frame towards where the player now is.
        EXPECT_NEAR(item.GetVX(), before.x + toPlayer.x, 1e-9) << frame;
        EXPECT_NEAR(item.GetVY(), before.y + toPlayer.y, 1e-9) << frame;
    }
    for (int frame = 21; frame <= 23; ++frame) {
        item.Update();
        const Vec2 toPlayer = Vec2Normalized({player.GetX() - item.GetX(), player.GetY() - item.GetY()});
        // The speed is set to 12 each frame rather than accumulated.
        EXPECT_NEAR(item.GetVX(), 12 * toPlayer.x, 1e-9) << frame;
        EXPECT_NEAR(item.GetVY(), 12 * toPlayer.y, 1e-9) << frame;
    }
    EXPECT_FALSE(item.IsDead());
}

TEST_F(ItemTest, AnAttractedItemNeverLeavesAndKeepsItsAimWhenThePlayerIsGone) {
    Launch(192, 100);
    for (int frame = 0; frame < 15; ++frame) item.Update();
    const Vec2 aim = item.GetAim();
    // The new id means the item's stored target no longer matches, so the item is left without a
    // player even though it sits far off-screen.
    player.RenewId();  // the player object is reused: no longer this item's target
    item.SetPos(-500, -500);
    item.Update();
    EXPECT_FALSE(item.IsDead());
    EXPECT_EQ(item.GetAim(), aim);
}

TEST_F(ItemTest, AnUnattractedItemKeepsItsSpeedAndDiesPastTheArea) {
    Launch(700, 240);
    item.SetAttracted(false);
    item.SetVelocity(12, 0);
    for (int frame = 0; frame < 3; ++frame) {
        item.Update();
        EXPECT_FALSE(item.IsDead()) << frame;
    }
    // Three frames at 12 from x = 700 give 736, which is still alive; the fourth reaches 748 and
    // kills the item with its velocity unchanged.
    EXPECT_DOUBLE_EQ(item.GetX(), 736);
    item.Update();
    EXPECT_TRUE(item.IsDead());
    EXPECT_DOUBLE_EQ(item.GetVX(), 12);
}

TEST_F(ItemTest, APowerItemTurnsIntoAPointItemAtTheTopPowerLevel) {
    const struct {
        int power;
        int kind;
        int after;
    } cases[] = {{4, 0, 0}, {5, 0, 1}, {5, 2, 2}, {5, 3, 3}};
    for (const auto& c : cases) {
        stage.powerLevel = c.power;
        Launch(192, 100, c.kind);
        item.Update();
        EXPECT_EQ(item.GetKind(), c.after) << "level " << c.power << " kind " << c.kind;
    }
    stage.powerLevel = 4;
    Launch(192, 100, 0);
    item.Update();
    // The level rises after launch, so the change must happen during Update.
    stage.powerLevel = 5;
    item.Update();
    EXPECT_EQ(item.GetKind(), 1) << "on the first update at level 5, not only at launch";
}

}  // namespace
