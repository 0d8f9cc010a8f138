/*
 * Checks the table-based trigonometry, in which 2048 angle units make a full turn and 512 a
 * quarter, against exact values and std::sin and std::cos, together with the unit conversions. It
 * also checks FrameCounter counting down and Kel::SingleFader stepping. The Trig fixture fills the
 * tables before each of its tests; the counter and fader tests need no setup.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/frame_counter.h"
#include "core/single_fader.h"
#include "core/trig.h"

class Trig : public ::testing::Test {
protected:
    void SetUp() override { InitTrigTables(); }
};

TEST_F(Trig, ExactQuarterTurns) {
    struct Case { int angle; double sin, cos; };
    for (Case c : {Case{0, 0, 1}, Case{512, 1, 0}, Case{1024, 0, -1}, Case{1536, -1, 0}}) {
        EXPECT_EQ(FastSin(c.angle), c.sin) << c.angle;
        EXPECT_EQ(FastCos(c.angle), c.cos) << c.angle;
    }
}

TEST_F(Trig, AnglesWrap) {
    // -512 wraps to 1536, three quarter turns, and 2148 wraps to 100.
    EXPECT_EQ(FastSin(-512), FastSin(1536));
    EXPECT_EQ(FastSin(-512), -1.0);
    EXPECT_EQ(FastSin(2048 + 100), FastSin(100));
    EXPECT_EQ(FastCos(-100), FastCos(100));
}

TEST_F(Trig, MatchesTheLibrary) {
    for (int a = -3000; a < 3000; a += 37) {
        EXPECT_NEAR(FastSin(a), std::sin(a * 2 * M_PI / 2048), 1e-12) << a;
        EXPECT_NEAR(FastCos(a), std::cos(a * 2 * M_PI / 2048), 1e-12) << a;
    }
}

TEST_F(Trig, ArcTangentTakesXFirst) {
    // The first argument is x: (0, 1) points about a quarter turn, near 512 units, and (1, 0)
    // gives angle 0.
    EXPECT_NEAR(FastATan2(0, 1), 511.99999999654, 1e-9);
    EXPECT_NEAR(FastATan2(-1, 0), 1023.99999999308, 1e-9);
    EXPECT_NEAR(FastATan2(0, -1), -511.99999999654, 1e-9);
    EXPECT_NEAR(FastATan2(1, 0), 0.0, 1e-12);
}

TEST_F(Trig, Conversions) {
    // 5.68888889 is about 2048 / 360 units per degree, and 0.00306796 is about 2π / 2048 radians
    // per unit.
    EXPECT_DOUBLE_EQ(DegToRaw(90), 90 * 5.68888889);
    EXPECT_DOUBLE_EQ(RawToDeg(512), 90.0);
    EXPECT_DOUBLE_EQ(RawToRad(1024), 1024 * 0.00306796);
}

TEST(FrameCounter, CountsDownFromItsMax) {
    // A new counter starts expired. Reset loads 30, the 30th Tick reaches 0 and expires it, and
    // further ticks keep counting below 0.
    FrameCounter c(30);
    EXPECT_TRUE(c.IsExpired());
    c.Reset();
    for (int i = 0; i < 29; ++i) {
        c.Tick();
        EXPECT_FALSE(c.IsExpired()) << i;
    }
    c.Tick();
    EXPECT_TRUE(c.IsExpired());
    c.Tick();
    EXPECT_EQ(c.GetCount(), -1);
    EXPECT_TRUE(c.IsExpired());
    c.SetMax(0);
    c.Reset();
    EXPECT_TRUE(c.IsExpired());
}

TEST(SingleFader, MovesInEqualStepsThenSnaps) {
    Kel::SingleFader<double> f;
    // Ten updates of a ten-frame move end exactly on 5, and one more update leaves it there.
    f.MoveTo(5, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(f.IsFinished());
        f.Update();
    }
    EXPECT_TRUE(f.IsFinished());
    EXPECT_DOUBLE_EQ(f.Get(), 5.0);
    f.Update();
    EXPECT_EQ(f.Get(), 5.0);
}

TEST(SingleFader, ZeroOrNegativeFramesJump) {
    for (int frames : {0, -3}) {
        Kel::SingleFader<double> f;
        f.MoveTo(7, frames);
        EXPECT_EQ(f.Get(), 7.0);
        EXPECT_TRUE(f.IsFinished());
    }
}

TEST(SingleFader, SameTargetDoesNotRestart) {
    Kel::SingleFader<double> f;
    f.MoveTo(10, 10);
    f.Update();
    f.Update();
    // This is the same target as the running move, so the 8 steps left of the first 10 finish it
    // rather than 100 new ones.
    f.MoveTo(10, 100);
    for (int i = 0; i < 8; ++i) f.Update();
    EXPECT_TRUE(f.IsFinished());
    // Set jumps straight to 3 and leaves nothing to finish.
    f.Set(3);
    EXPECT_EQ(f.Get(), 3.0);
    EXPECT_TRUE(f.IsFinished());
}
