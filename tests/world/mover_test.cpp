/*
 * Exercises the Mover life cycle and each mover's effect on test objects. ProbeMover writes start,
 * update, finish and deletion into the fixture's shared log, so a test can compare the exact order
 * of calls in one UpdateMovers pass. HookedEnemy runs a callback from SetDead, so a
 * Mover_Disappear can set off a ClearMover or AddMover while the mover list is being walked. The
 * remaining tests call Update frame by frame and compare positions, velocities, hit radii, laser
 * lengths, looks and sound requests with worked values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "world/mover.h"
#include "world/world_fixture.h"

namespace {

// Writes every call it gets, and its deletion, to a shared log; runs a hook on Finish.
class ProbeMover : public Mover {
public:
    // The log is held by reference. The fixture's log outlives every Body declared inside a test,
    // so the deletion entry written by the destructor stays valid.
    ProbeMover(int32_t duration, std::string name, std::vector<std::string>& log,
               std::function<void(Object_Movable&)> onFinish = {})
        : Mover(duration), name_(std::move(name)), log_(log), onFinish_(std::move(onFinish)) {}
    // Logging deletion shows when the owning list frees a probe, including frees that come without
    // a Finish, as with ClearMover.
    ~ProbeMover() override { log_.push_back(name_ + ":deleted"); }
    // Start only logs and skips the base call. This is what lets the tests see when a mover is
    // attached or handed over.
    void Start(Object_Movable&) override { log_.push_back(name_ + ":start"); }
    void Update(Object_Movable& o) override {
        log_.push_back(name_ + ":update");
        // The base Update is kept so the step count advances as it would for a real mover. That is
        // what ends a probe after its duration.
        Mover::Update(o);
    }
    // The log entry comes before the hook, so a mover that the hook adds appears after "finish" in
    // the log.
    void Finish(Object_Movable& o) override {
        log_.push_back(name_ + ":finish");
        if (onFinish_) onFinish_(o);
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
    std::function<void(Object_Movable&)> onFinish_;
};

// An enemy whose death runs a script hook, as __finalize_storage does.
class HookedEnemy : public TestEnemy {
public:
    // The hook runs before the base SetDead, as a script finaliser would. During the hook the
    // enemy's dead flag is not yet set by this call.
    void SetDead(bool dead) override {
        if (dead && onDeath) onDeath(*this);
        TestEnemy::SetDead(dead);
    }
    std::function<void(HookedEnemy&)> onDeath;
};

class MoverTest : public WorldTest {
protected:
    // One step of the movers, with the log of that step.
    std::vector<std::string> Step(Object_Movable& o) {
        log.clear();
        o.UpdateMovers();
        return log;
    }
    std::unique_ptr<ProbeMover> Probe(int32_t duration, const std::string& name,
                                      std::function<void(Object_Movable&)> onFinish = {}) {
        return std::make_unique<ProbeMover>(duration, name, log, std::move(onFinish));
    }

    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// Duration 2 gives updates on steps 1 and 2 and a finish on step 3. Duration 0 finishes on step 1
// without an update. -1 never finishes. Each finish is followed by deletion within the same pass,
// and the list keeps its insertion order.
TEST_F(MoverTest, DurationsGiveUpdatesThenAFinishOnTheStepAfter) {
    Body o;
    o.AddMover(Probe(2, "two"));
    o.AddMover(Probe(-1, "endless"));
    o.AddMover(Probe(0, "zero"));
    EXPECT_EQ(log, (Log{"two:start", "endless:start", "zero:start"})) << "Start runs when attached";

    EXPECT_EQ(Step(o), (Log{"two:update", "endless:update", "zero:finish", "zero:deleted"}));
    EXPECT_EQ(Step(o), (Log{"two:update", "endless:update"}));
    EXPECT_EQ(Step(o), (Log{"two:finish", "two:deleted", "endless:update"}));
    EXPECT_EQ(o.GetMoverCount(), 1u);
    for (int i = 0; i < 100; ++i) o.UpdateMovers();
    EXPECT_EQ(o.GetMoverCount(), 1u) << "an endless mover stays until cleared";

    log.clear();
    // ClearMover deletes without calling Finish, so the endless mover only logs its deletion.
    o.ClearMover();
    EXPECT_EQ(log, (Log{"endless:deleted"})) << "cleared movers are not finished";
    EXPECT_TRUE(Step(o).empty());
}

// When the delay of 1 runs out on step 2, "held" is started and appended after "after", and it is
// stepped later in that same pass. Being a duration-1 mover, it finishes on step 3.
TEST_F(MoverTest, ADelayHandsOverItsMoverWhichRunsInTheSamePass) {
    Body o;
    o.AddMover(std::make_unique<Mover_Delay>(1, Probe(1, "held")));
    o.AddMover(Probe(-1, "after"));
    EXPECT_EQ(log, (Log{"after:start"})) << "the held mover does not start with the delay";
    EXPECT_EQ(Step(o), (Log{"after:update"}));
    EXPECT_EQ(Step(o), (Log{"held:start", "after:update", "held:update"}));
    EXPECT_EQ(Step(o), (Log{"after:update", "held:finish", "held:deleted"}));

    // A delay cleared before it fires deletes the mover it holds, and that mover was never
    // started.
    Body cleared;
    cleared.AddMover(std::make_unique<Mover_Delay>(5, Probe(1, "never")));
    log.clear();
    cleared.ClearMover();
    EXPECT_EQ(log, (Log{"never:deleted"}));
}

// On step 1 the Disappear only counts. On step 2 it kills the bullet and stops the walk, and every
// mover is dropped, "behind" included, without an update or a finish.
TEST_F(MoverTest, DisappearVanishesABulletAndEndsTheStep) {
    TestBullet bullet;
    bullet.SetDead(false);
    bullet.AddMover(std::make_unique<Mover_Disappear>(1));
    bullet.AddMover(Probe(-1, "behind"));
    EXPECT_EQ(Step(bullet), (Log{"behind:update"}));
    EXPECT_EQ(Step(bullet), (Log{"behind:deleted"})) << "the mover behind is neither stepped nor finished";
    EXPECT_TRUE(bullet.IsDead());
    EXPECT_EQ(bullet.GetMoverCount(), 0u);
}

// Disappear with duration 0 fires on the first step. Here it goes through the virtual SetDead, and
// the walk carries on, so "behind" still updates and stays as the only mover.
TEST_F(MoverTest, DisappearKillsOtherObjectsThroughSetDeadAndStepsOn) {
    // The subclass of a bullet is not a bullet for the movers, and neither is an enemy.
    TestBulletKin kin;
    HookedEnemy enemy;
    int hooks = 0;
    enemy.onDeath = [&](HookedEnemy&) { ++hooks; };
    for (Object_Movable* o : std::initializer_list<Object_Movable*>{&kin, &enemy}) {
        o->SetDead(false);
        o->AddMover(std::make_unique<Mover_Disappear>(0));
        o->AddMover(Probe(-1, "behind"));
        EXPECT_EQ(Step(*o), (Log{"behind:update"}));
        EXPECT_TRUE(o->IsDead());
        EXPECT_EQ(o->GetMoverCount(), 1u);
    }
    EXPECT_EQ(hooks, 1) << "the enemy's SetDead override ran";
}

// When the Disappear fires, SetDead runs the hook. The hook clears the list, deleting "before" and
// "behind", and adds "added", which starts at once. The pass then stops without stepping it, so
// each mover is freed once and "added" is the one left.
TEST_F(MoverTest, AHookThatClearsAndAddsMoversFreesNothingTwice) {
    HookedEnemy enemy;
    enemy.SetDead(false);
    enemy.onDeath = [&](HookedEnemy& e) {
        e.ClearMover();
        e.AddMover(Probe(-1, "added"));
    };
    enemy.AddMover(Probe(-1, "before"));
    enemy.AddMover(std::make_unique<Mover_Disappear>(0));
    enemy.AddMover(Probe(-1, "behind"));

    EXPECT_EQ(Step(enemy), (Log{"before:update", "before:deleted", "behind:deleted", "added:start"}));
    EXPECT_EQ(enemy.GetMoverCount(), 1u);
    EXPECT_EQ(Step(enemy), (Log{"added:update"})) << "the added mover runs from the next frame";
}

// Unlike a clear, an add during Finish keeps the walk going. "late" starts inside the hook,
// "adder" is deleted after its finish, "next" updates, and then the appended "late" updates in the
// same pass.
TEST_F(MoverTest, AFinishThatOnlyAddsMoversKeepsTheWalkGoing) {
    Body o;
    o.AddMover(Probe(0, "adder", [&](Object_Movable& self) { self.AddMover(Probe(1, "late")); }));
    o.AddMover(Probe(-1, "next"));
    EXPECT_EQ(Step(o), (Log{"adder:finish", "late:start", "adder:deleted", "next:update", "late:update"}));
    EXPECT_EQ(o.GetMoverCount(), 2u);
}

// Frame-by-frame motion of each moving kind on a Body (movers, then position += velocity).
struct MotionCase {
    const char* name;
    std::function<std::unique_ptr<Mover>()> make;
    Vec2 startPos, startVel;
    std::vector<Vec2> positions;  // after each frame
    Vec2 endVel;
};

// Accelerate (3, 1, 0.5) adds its vector each frame for 3 frames and leaves the velocity at (3,
// 1.5). SetVelocity goes linearly from (8, 0) to (0, 4) over 4 frames. Move (6, 9, ratio 0) runs
// at speeds 1, 2, 3, 2, 1, 0. Move (5, 25) runs at 4, 8, 8, 4, 0, covering 24 of the 25. MoveTo
// heads (8, -8) away at (2, -2) a frame.
TEST_F(MoverTest, EachMoverMovesItsObjectFrameByFrame) {
    const std::vector<MotionCase> cases = {
        {"accelerate", [] { return std::make_unique<Mover_Accelerate>(3, 1.0, 0.5); }, {0, 0}, {0, 0},
         {{1, 0.5}, {3, 1.5}, {6, 3}, {9, 4.5}, {12, 6}}, {3, 1.5}},
        {"accelerate endless", [] { return std::make_unique<Mover_Accelerate>(-1, 0, -1); }, {0, 0}, {0, 0},
         {{0, -1}, {0, -3}, {0, -6}, {0, -10}}, {0, -4}},
        {"add velocity", [] { return std::make_unique<Mover_AddVelocity>(4, 8, -4); }, {0, 0}, {0, 0},
         {{2, -1}, {6, -3}, {12, -6}, {20, -10}, {28, -14}}, {8, -4}},
        {"set velocity", [] { return std::make_unique<Mover_SetVelocity>(4, 0, 4); }, {0, 0}, {8, 0},
         {{6, 1}, {10, 3}, {12, 6}, {12, 10}, {12, 14}}, {0, 4}},
        {"move constant speed", [] { return std::make_unique<Mover_Move>(4, 8, -4, 0.75); }, {10, 10}, {0, 0},
         {{12, 9}, {14, 8}, {16, 7}, {18, 6}, {18, 6}}, {0, 0}},
        {"move triangle", [] { return std::make_unique<Mover_Move>(6, 9, 0, 0.0); }, {0, 0}, {0, 0},
         {{1, 0}, {3, 0}, {6, 0}, {8, 0}, {9, 0}, {9, 0}, {9, 0}}, {0, 0}},
        {"move odd remainder", [] { return std::make_unique<Mover_Move>(5, 25, 0, 0.0); }, {0, 0}, {0, 0},
         {{4, 0}, {12, 0}, {20, 0}, {24, 0}, {24, 0}, {24, 0}}, {0, 0}},
        {"move cruise", [] { return std::make_unique<Mover_Move>(8, 14, 0, 0.75); }, {0, 0}, {0, 0},
         {{2, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 0}, {12, 0}, {14, 0}, {14, 0}, {14, 0}}, {0, 0}},
        {"move on a drift", [] { return std::make_unique<Mover_Move>(2, 4, 0, 0.0); }, {0, 0}, {1, 0},
         {{5, 0}, {6, 0}, {7, 0}}, {1, 0}},
        {"move to", [] { return std::make_unique<Mover_MoveTo>(4, 20, 2, 1.0); }, {12, 10}, {0, 0},
         {{14, 8}, {16, 6}, {18, 4}, {20, 2}, {20, 2}}, {0, 0}},
    };
    // A move adds its own speed on top of any starting velocity and takes it back off when done.
    // In "move on a drift", the drift of 1 adds 4 on frame 1 and is all that is left from frame 2.
    for (const MotionCase& c : cases) {
        Body o;
        o.SetPosVector(c.startPos);
        o.SetVelocityVector(c.startVel);
        o.AddMover(c.make());
        for (size_t frame = 0; frame < c.positions.size(); ++frame) {
            o.Update();
            EXPECT_EQ(o.GetPosVector(), c.positions[frame]) << c.name << ", frame " << frame + 1;
        }
        EXPECT_EQ(o.GetVelocityVector(), c.endVel) << c.name;
    }
}

TEST_F(MoverTest, MoveProfilesFollowTheCruiseRatio) {
    struct Case {
        int32_t n;
        double ratio;
        bool constant;
        int32_t accelerationEnd, decelerationStart;
        double step;  // per-frame speed or acceleration for a displacement of 1
    };
    const Case cases[] = {
        {60, 0.5, false, 15, 45, 4.0 / 2700},
        {30, 0.5, false, 7, 23, 4.0 / 675},
        {8, 0.75, false, 1, 7, 1.0 / 7},
        {5, 0.0, false, 2, 3, 4.0 / 25},
        {4, 0.75, true, 1, 4, 1.0 / 4},
        {10, 1.0, true, 1, 10, 1.0 / 10},
        {6, -3.0, false, 3, 3, 4.0 / 36},  // a ratio below 0 counts as 0
        {6, 2.0, true, 1, 6, 1.0 / 6},     // and one above 1 as 1
    };
    for (const Case& c : cases) {
        Body o;
        auto owned = std::make_unique<Mover_Move>(c.n, 1.0, 0.0, c.ratio);
        Mover_Move* move = owned.get();
        o.AddMover(std::move(owned));
        EXPECT_EQ(move->IsConstantSpeed(), c.constant) << c.n << " " << c.ratio;
        EXPECT_EQ(move->GetAccelerationEnd(), c.accelerationEnd) << c.n << " " << c.ratio;
        EXPECT_EQ(move->GetDecelerationStart(), c.decelerationStart) << c.n << " " << c.ratio;
        EXPECT_DOUBLE_EQ(move->GetStepX(), c.step) << c.n << " " << c.ratio;
    }
}

// Stepping n + 1 times includes the finishing step. After it the mover is gone and the velocity it
// added is back to about zero.
TEST_F(MoverTest, LongMovesCoverTheirDistanceAndStopDead) {
    // The respawn: 160 px up in 60 frames. The El bomb's slide: 950 px with an odd
    // remainder, which covers 644/675 of it.
    struct Case {
        int32_t n;
        double distance, covered;
    };
    for (const Case c : {Case{60, -160, -160}, Case{30, 950, 950.0 * 644 / 675}}) {
        Body o;
        o.AddMover(std::make_unique<Mover_Move>(c.n, 0, c.distance, 0.5));
        for (int i = 0; i <= c.n; ++i) o.Update();
        EXPECT_NEAR(o.GetY(), c.covered, 1e-9) << c.n;
        EXPECT_NEAR(o.GetVY(), 0, 1e-12) << c.n;
        EXPECT_EQ(o.GetMoverCount(), 0u);
    }
}

// The clear removes the move after speeds 1 and 2, and the added speed is not taken back. So x
// goes 1, 3, then 3 + 2 = 5.
TEST_F(MoverTest, ARemovedMoveLeavesTheVelocityItHadAdded) {
    Body o;
    o.AddMover(std::make_unique<Mover_Move>(6, 9, 0, 0.0));
    o.Update();
    o.Update();
    o.ClearMover();
    o.Update();
    EXPECT_EQ(o.GetVX(), 2);
    EXPECT_EQ(o.GetX(), 5);
}

// The target (20, 0) is in the child's own coordinates, so only the local position moves. The
// parent's (100, 100) adds on top of it, giving a world position of (120, 100).
TEST_F(MoverTest, MovesMeasureFromTheOwnPositionUnderAParent) {
    Body parent, child;
    parent.SetPos(100, 100);
    child.SetPos(10, 0);
    child.SetFollowee(&parent, false);
    child.AddMover(std::make_unique<Mover_MoveTo>(2, 20, 0, 1.0));
    child.Update();
    child.Update();
    EXPECT_EQ(child.GetPosVector(), (Vec2{20, 0}));
    EXPECT_EQ(child.GetPosition(), (Vec2{120, 100}));
}

// Zero-duration movers finish at once without touching the velocity. Endless Move and SetHitRadius
// never apply a per-frame share. So ten steps at (1, 1) reach (10, 10), and the radius stays 0.
TEST_F(MoverTest, ZeroAndEndlessDurationsNeverDivide) {
    Body o;
    o.SetVelocity(1, 1);
    o.AddMover(std::make_unique<Mover_AddVelocity>(0, 5, 5));
    o.AddMover(std::make_unique<Mover_SetVelocity>(0, 5, 5));
    o.AddMover(std::make_unique<Mover_Move>(0, 5, 5, 0.5));
    o.AddMover(std::make_unique<Mover_MoveTo>(0, 5, 5, 0.5));
    o.AddMover(std::make_unique<Mover_Move>(-1, 5, 5, 0.5));
    o.AddMover(std::make_unique<Mover_SetHitRadius>(-1, 40));
    for (int i = 0; i < 10; ++i) o.Update();
    EXPECT_EQ(o.GetVelocityVector(), (Vec2{1, 1}));
    EXPECT_EQ(o.GetPosVector(), (Vec2{10, 10}));
    EXPECT_EQ(o.GetHitRadius(), 0);
    EXPECT_EQ(o.GetMoverCount(), 2u) << "the endless ones stay";
}

// Each frame adds 0.6 to a running value, and the radius is its truncation: 0.6 gives 0, 1.2 gives
// 1, 3.0 gives 3. The value summed on frame 10 lands just below 6, so the radius ends at 5.
TEST_F(MoverTest, RampsTruncateTheRunningValue) {
    // The sword laser's width: 0 to 6 over 10 frames ends at 5, the running value
    // stopping just below 6.
    Body o;
    o.AddMover(std::make_unique<Mover_SetHitRadius>(10, 6));
    std::vector<int32_t> radii;
    for (int i = 0; i < 11; ++i) {
        o.Update();
        radii.push_back(o.GetHitRadius());
    }
    EXPECT_EQ(radii, (std::vector<int32_t>{0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 5}));

    Body still;
    still.SetHitRadius(7);
    // A zero-duration hit-radius ramp leaves the radius at 7 and removes itself.
    still.AddMover(std::make_unique<Mover_SetHitRadius>(0, 60));
    still.Update();
    EXPECT_EQ(still.GetHitRadius(), 7);
    EXPECT_EQ(still.GetMoverCount(), 0u);

    Body huge;
    // A target beyond the int32 range is clamped to its maximum.
    huge.AddMover(std::make_unique<Mover_SetHitRadius>(1, 1e300));
    huge.Update();
    EXPECT_EQ(huge.GetHitRadius(), std::numeric_limits<int32_t>::max());
}

// From 0 to 100 over 4 frames is 25 a frame. The same mover on a Body changes nothing, and
// stepping it raises no failure.
TEST_F(MoverTest, LaserLengthRampsOnlyOnBullets) {
    TestBullet bullet;
    bullet.laserLength = 0;
    bullet.AddMover(std::make_unique<Mover_SetLazerLength>(4, 100));
    Body other;
    other.AddMover(std::make_unique<Mover_SetLazerLength>(4, 100));
    std::vector<int32_t> lengths;
    for (int i = 0; i < 5; ++i) {
        bullet.Update();
        other.Update();
        lengths.push_back(bullet.laserLength);
    }
    EXPECT_EQ(lengths, (std::vector<int32_t>{25, 50, 75, 100, 100}));

    bullet.AddMover(std::make_unique<Mover_SetLazerLength>(0, 7));
    bullet.Update();
    EXPECT_EQ(bullet.laserLength, 100);
}

// Zoom goes from 1 to 2 over 4 frames, 0.25 a frame. Blend goes from 255 to 0 over 3 frames, 85 a
// frame. Both apply to TestBullet and TestEnemy, but not to TestBoss or the bullet subclass
// TestBulletKin, whose looks stay at their defaults.
TEST_F(MoverTest, SpriteRampsGoByTheExactClass) {
    TestBullet bullet;
    TestEnemy enemy;
    TestBoss boss;
    TestBulletKin kin;
    for (Object_Movable* o : std::initializer_list<Object_Movable*>{&bullet, &enemy, &boss, &kin}) {
        o->AddMover(std::make_unique<Mover_SetSpriteZoom>(4, 2.0));
        o->AddMover(std::make_unique<Mover_SetSpriteBlendParam>(3, 0));
    }
    std::vector<double> zooms;
    std::vector<int32_t> blends;
    for (int i = 0; i < 4; ++i) {
        for (Object_Movable* o : std::initializer_list<Object_Movable*>{&bullet, &enemy, &boss, &kin}) o->Update();
        zooms.push_back(bullet.look.zoom);
        blends.push_back(enemy.look.blendValue);
    }
    EXPECT_EQ(zooms, (std::vector<double>{1.25, 1.5, 1.75, 2.0}));
    EXPECT_EQ(blends, (std::vector<int32_t>{170, 85, 0, 0}));
    EXPECT_EQ(enemy.look.zoom, 2.0);
    EXPECT_EQ(bullet.look.blendValue, 0);
    const ObjectLook untouched;
    for (const ObjectLook* look : {&boss.look, &kin.look}) {
        EXPECT_EQ(look->zoom, untouched.zoom);
        EXPECT_EQ(look->blendValue, untouched.blendValue);
    }
}

// The ramp starts from the mean of the channels, (255 + 0 + 0) / 3 = 85, as grey. It moves to 255
// over 2 frames, giving 170 and then 255, while the enemy's colour is left alone.
TEST_F(MoverTest, BrightnessRampsFromTheMeanToGreyOnBulletsOnly) {
    TestBullet bullet;
    bullet.look.brightness = RGBColor(255, 0, 0);
    bullet.AddMover(std::make_unique<Mover_SetSpriteBright>(2, 255));
    TestEnemy enemy;
    enemy.look.brightness = RGBColor(255, 0, 0);
    enemy.AddMover(std::make_unique<Mover_SetSpriteBright>(2, 255));

    bullet.Update();
    enemy.Update();
    EXPECT_EQ(bullet.look.brightness, RGBColor(170, 170, 170));
    bullet.Update();
    EXPECT_EQ(bullet.look.brightness, RGBColor(255, 255, 255));
    EXPECT_EQ(enemy.look.brightness, RGBColor(255, 0, 0));
}

// With a delay of 2, the request comes on the third update, once the time is up. With no stage
// scene set, the mover finishes without any request or failure.
TEST_F(MoverTest, SoundIsRequestedWhenTheTimeIsUp) {
    Body o;
    o.AddMover(std::make_unique<Mover_Sound>(2, "WARP"));
    o.Update();
    o.Update();
    EXPECT_TRUE(stage.sounds.empty());
    o.Update();
    EXPECT_EQ(stage.sounds, (std::vector<NameId>{NameId("WARP")}));

    SetObjectStageScene(nullptr);
    o.AddMover(std::make_unique<Mover_Sound>(0, "WARP"));
    o.Update();
    EXPECT_EQ(stage.sounds.size(), 1u) << "no stage, no request";
}

}  // namespace
