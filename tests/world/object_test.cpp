/*
 * Exercises Object and Object_Movable inside the WorldTest fixture. Ids come from one shared
 * counter through ObjectRegistry, and FindObjectById looks them up. Positions are relative along a
 * followee chain, and the out-of-area bounds are tested against the absolute position. Angles use
 * 2048 units per turn, with 512 pointing along +y. Objects live on the stack, so leaving a scope
 * unregisters them.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>

#include "world/world_fixture.h"

namespace {

using ObjectTest = WorldTest;

TEST_F(ObjectTest, IdsGrowFromOneAndRenewingDropsTheOldId) {
    // Ten default-constructed objects take the ids 1 to 10 in construction order, so the fixture
    // leaves the counter just before 1.
    std::array<Object, 10> objects;
    EXPECT_EQ(objects[0].GetId(), 1);
    EXPECT_EQ(objects[9].GetId(), 10);

    Object& reused = objects[3];
    const ObjectId old = reused.GetId();
    // RenewId draws the next counter value, 11, and drops id 4 from the registry, so the count
    // stays at ten.
    reused.RenewId();
    EXPECT_EQ(reused.GetId(), 11);
    EXPECT_EQ(FindObjectById(old), nullptr);
    EXPECT_EQ(FindObjectById(11), &reused);
    EXPECT_EQ(ObjectRegistry::Size(), 10u);

    // Initialize moves the counter on without touching the object's id.
    objects[0].Initialize();
    // Initialize consumed 12, so the next new object receives 13.
    Object next;
    EXPECT_EQ(next.GetId(), 13);
    EXPECT_EQ(objects[0].GetId(), 1);
}

TEST_F(ObjectTest, DeadObjectsAreFoundUntilReusedAndDestroyedOnesNever) {
    Object alive;
    alive.SetDead(false);
    const ObjectId id = alive.GetId();
    // Marking the object dead does not unregister it.
    alive.SetDead(true);
    EXPECT_EQ(FindObjectById(id), &alive) << "a dead object keeps its id until it is reused";

    ObjectId gone;
    {
        // The temporary is destroyed at the end of this block, and its id stops resolving from
        // then on.
        Object temporary;
        gone = temporary.GetId();
    }
    EXPECT_EQ(FindObjectById(gone), nullptr);
    // Neither 0 nor a negative id ever matches an object.
    EXPECT_EQ(FindObjectById(0), nullptr);
    EXPECT_EQ(FindObjectById(-5), nullptr);
}

TEST_F(ObjectTest, TheCounterWrapsPastTheLargestIdToOne) {
    // The argument is the last id handed out: the next object gets max, and the one after skips 0
    // and gets 1.
    ObjectRegistry::ResetForTests(std::numeric_limits<ObjectId>::max() - 1);
    Object last;
    Object wrapped;
    EXPECT_EQ(last.GetId(), std::numeric_limits<ObjectId>::max());
    EXPECT_EQ(wrapped.GetId(), 1);
    EXPECT_EQ(FindObjectById(std::numeric_limits<ObjectId>::max()), &last);
}

TEST_F(ObjectTest, AbsolutePositionsAddUpAParentChain) {
    Object root, middle, leaf;
    root.SetPos(100, 50);
    middle.SetPos(10, 0);
    leaf.SetPos(1, 2);
    // With false, the own position stays as the offset, so middle sits at 100+10, 50+0 = (110,
    // 50).
    ASSERT_TRUE(middle.SetFollowee(&root, false));
    ASSERT_TRUE(leaf.SetFollowee(&middle, false));

    EXPECT_EQ(middle.GetPosition(), (Vec2{110, 50}));
    EXPECT_EQ(leaf.GetPosition(), (Vec2{111, 52}));
    // The absolute position is summed on each query, so moving root shifts leaf to 0+10+1 = 11 at
    // once.
    root.SetPos(0, 0);
    EXPECT_EQ(leaf.GetAbsoluteX(), 11);
    EXPECT_EQ(leaf.GetAbsoluteY(), 2);
    EXPECT_EQ(leaf.GetPosVector(), (Vec2{1, 2})) << "the own position stays relative";
}

TEST_F(ObjectTest, ChangingTheParentKeepsTheOffsetOrTheAbsolutePosition) {
    struct Case {
        bool keep;
        Vec2 own, absolute;
    };
    // keep=true rewrites the own offset to 30-100, 40-50 = (-70, -10) so the absolute stays (30,
    // 40); false keeps (30, 40) as offset, giving (130, 90).
    for (const Case c : {Case{true, {-70, -10}, {30, 40}}, Case{false, {30, 40}, {130, 90}}}) {
        Object parent, object;
        parent.SetPos(100, 50);
        object.SetPos(30, 40);
        ASSERT_TRUE(object.SetFollowee(&parent, c.keep));
        EXPECT_EQ(object.GetPosVector(), c.own) << c.keep;
        EXPECT_EQ(object.GetPosition(), c.absolute) << c.keep;
    }

    // Moving from one parent to another, and to none, with the position kept.
    Object first, second, object;
    first.SetPos(100, 50);
    second.SetPos(-20, 5);
    object.SetPos(1, 1);
    object.SetFollowee(&first, false);
    // Keeping the absolute (101, 51) under second at (-20, 5) stores the offset (121, 46).
    object.SetFollowee(&second, true);
    EXPECT_EQ(object.GetPosition(), (Vec2{101, 51}));
    // With no new followee, the kept absolute position becomes the own position.
    object.SetFollowee(nullptr, true);
    EXPECT_EQ(object.GetPosVector(), (Vec2{101, 51}));
    EXPECT_FALSE(object.HasFollowee());
}

TEST_F(ObjectTest, ParentLinksThatWouldFormACycleAreRefused) {
    Object a, b, c;
    a.SetPos(1, 0);
    b.SetPos(2, 0);
    c.SetPos(4, 0);
    EXPECT_FALSE(a.SetFollowee(&a, true));
    ASSERT_TRUE(b.SetFollowee(&a, false));
    ASSERT_TRUE(c.SetFollowee(&b, false));
    // Linking a to c would close the loop a, c, b, a, just as following oneself does.
    EXPECT_FALSE(a.SetFollowee(&c, true));
    EXPECT_FALSE(a.SetFollowee(&b, false));
    EXPECT_EQ(a.GetFollowee(), nullptr);
    EXPECT_EQ(a.GetPosVector(), (Vec2{1, 0})) << "a refused link changes nothing";
    // The chain sums to 1 + 2 + 4 = 7.
    EXPECT_EQ(c.GetPosition(), (Vec2{7, 0}));
    // Re-linking along the chain's own direction is fine.
    EXPECT_TRUE(c.SetFollowee(&a, false));
}

TEST_F(ObjectTest, AParentReusedOrDestroyedIsNoLongerFollowed) {
    Object parent, child;
    parent.SetPos(100, 50);
    child.SetPos(10, 0);
    child.SetFollowee(&parent, false);
    // The child still has a link, but GetFollowee no longer returns the renewed object. Its
    // position then falls back to its own offset (10, 0).
    parent.RenewId();  // the pool hands the parent out for a new spawn
    EXPECT_TRUE(child.HasFollowee());
    EXPECT_EQ(child.GetFollowee(), nullptr);
    EXPECT_EQ(child.GetPosition(), (Vec2{10, 0}));

    auto shortLived = std::make_unique<Object>();
    shortLived->SetPos(5, 5);
    Object orphan;
    orphan.SetFollowee(shortLived.get(), false);
    // After the followee is destroyed, the orphan's absolute position is its own (0, 0).
    shortLived.reset();
    EXPECT_EQ(orphan.GetFollowee(), nullptr);
    EXPECT_EQ(orphan.GetPosition(), (Vec2{0, 0}));
}

TEST_F(ObjectTest, OutOfAreaGoesByTheAbsolutePositionWithEqualityInside) {
    struct Case {
        double x, y;
        bool out;
    };
    // The bounds are inclusive, -100 to 740 on x and -100 to 580 on y; half a unit past any edge
    // counts as out.
    for (const Case c : {Case{740, 580, false}, Case{-100, -100, false}, Case{740.5, 0, true},
                         Case{-100.5, 0, true}, Case{0, 580.5, true}, Case{0, -100.5, true}}) {
        Object o;
        o.SetPos(c.x, c.y);
        EXPECT_EQ(o.IsOutOfArea(), c.out) << c.x << ", " << c.y;
    }
    Object parent, child;
    parent.SetPos(50, 0);
    // The own x of 700 is inside, but the absolute 50 + 700 = 750 is past 740.
    child.SetPos(700, 0);
    child.SetFollowee(&parent, false);
    EXPECT_TRUE(child.IsOutOfArea());
}

TEST_F(ObjectTest, VelocityAngleKeepsTheSpeedAndZeroStaysZero) {
    Object_Movable o;
    o.SetVelocity(3, 4);
    // The speed of (3, 4) is 5, and angle 512 turns all of it onto +y.
    o.SetVelocityAngle(512);
    EXPECT_NEAR(o.GetVX(), 0, 1e-12);
    EXPECT_DOUBLE_EQ(o.GetVY(), 5);
    EXPECT_NEAR(o.GetVelocityAngle(), 512, 1e-3);
    // 3072 is 1024 plus a full turn of 2048, which points along -x.
    o.SetVelocityAngle(1024 + 2048);
    EXPECT_DOUBLE_EQ(o.GetVX(), -5);

    o.SetVelocity(0, 0);
    // A zero velocity has no length to turn, so setting an angle leaves it zero.
    o.SetVelocityAngle(300);
    EXPECT_EQ(o.GetVelocityVector(), (Vec2{0, 0}));
}

TEST_F(ObjectTest, AnglesAndDistancesUseAbsolutePositions) {
    Object parent, a, b;
    parent.SetPos(10, 10);
    a.SetPos(0, 0);
    a.SetFollowee(&parent, false);
    b.SetPos(10, 20);
    // a is at 10+0, 10+0 absolutely and b at (10, 20): dy is 10, squared 100.
    EXPECT_EQ(GetSquaredDistance(a, b), 100);
    EXPECT_NEAR(a.GetAngleTo(b), 512, 1e-3);
    // The reverse direction comes back as -512, not as 1536.
    EXPECT_NEAR(b.GetAngleTo(a), -512, 1e-3) << "fractional and not wrapped";

    // A zero vector comes back as zero instead of being divided by its zero length.
    EXPECT_EQ(Vec2Normalized({0, 0}), (Vec2{0, 0}));
    EXPECT_EQ(Vec2Normalized({3, -4}), (Vec2{0.6, -0.8}));
}

}  // namespace
