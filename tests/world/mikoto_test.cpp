// The second ship against a Stage: its main shot, move speeds, the slash with its
// queue, the gauge turning into bombs and the miss rule for the gauge.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "world/mikoto_fixture.h"

namespace {

using MikotoShipTest = MikotoTest;

}  // namespace

TEST_F(MikotoShipTest, MainShotFansOutWiderAndLeansInWhenFocused) {
    struct Case {
        int power;
        bool focused;
        std::multiset<double> vx;
        int level;
    };
    const Case cases[] = {
        {0, false, {0, 0}, 0},
        {20, false, {0, 0, -1.1, 1.1}, 1},
        {170, false, {0, 0, -1.1, 1.1, -2.2, 2.2}, 4},
        {250, false, {0, 0, -1.1, 1.1, -2.2, 2.2, -3.3, 3.3}, 5},
        {250, true, {0, 0, 0, 0, 0.5, -0.5, 1, -1}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "power " << c.power << (c.focused ? " focused" : ""));
        MakeMikoto(0, c.power);
        if (c.focused) {
            Frame({kShotKey, kSlowKey});
        } else {
            Frame({kShotKey});
        }
        std::multiset<double> vx;
        for (Object_Bullet* shot : Shots(4)) {
            vx.insert(shot->GetVX());
            EXPECT_EQ(shot->GetVY(), -12);
            EXPECT_EQ(shot->GetPower(), Setting("MikotoMainshotAtk", c.level));
            EXPECT_EQ(shot->look.blendValue, 50);
            EXPECT_EQ(shot->GetFollowee(), nullptr);
        }
        EXPECT_EQ(vx, c.vx);
        EXPECT_EQ(SoundCount("PLAYER_SHOT_MAIN1"), 1);
        Frames(4, {kShotKey});
        EXPECT_EQ(SoundCount("PLAYER_SHOT_MAIN1"), 1);
        Frame({kShotKey});
        EXPECT_EQ(SoundCount("PLAYER_SHOT_MAIN1"), 2);
    }
}

TEST_F(MikotoShipTest, MoveSpeedBySituation) {
    struct Case {
        int weapon;
        bool focused;
        bool slashing;
        bool bombing;
        double speed;
    };
    const Case cases[] = {
        {3, false, false, false, 5.0}, {3, true, false, false, 2.0}, {3, false, true, false, 2.0},
        {2, false, false, true, 1.0},  {2, true, false, true, 2.0},  {3, false, false, true, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.weapon << c.focused << c.slashing << c.bombing);
        MakeMikoto(c.weapon, 0);
        // Focus starts only in the normal state, so Slow is held from the start.
        const std::vector<int> held = c.focused ? std::vector<int>{kSlowKey} : std::vector<int>{};
        FrameKeys(held);
        if (c.slashing) FrameKeys(With(held, kSlashKey));
        if (c.bombing) FrameKeys(With(held, kBombKey));
        const double x = mikoto->GetX();
        FrameKeys(With(held, kKeyRight));
        EXPECT_EQ(mikoto->IsFocused(), c.focused);
        EXPECT_DOUBLE_EQ(mikoto->GetX() - x, c.speed);
    }
}

TEST_F(MikotoShipTest, SlashWithoutKongouIsAWaveAndAnInvisibleCloseSlash) {
    MakeMikoto(2, 0);
    Frame();
    const Vec2 at = mikoto->GetPosition();
    Frame({kSlashKey, kShotKey});
    EXPECT_EQ(mikoto->GetState(), Object_Player::kSpecial);
    EXPECT_FALSE(mikoto->IsShooting());
    EXPECT_EQ(SoundCount("SLASH"), 1);
    const std::vector<Object_Bullet*> waves = Shots(12);
    ASSERT_EQ(waves.size(), 1u);
    Object_Bullet& wave = *waves[0];
    EXPECT_EQ(wave.GetPower(), Setting("MikotoSlashAtk", 0));
    EXPECT_TRUE(wave.IsGaugeShot() && wave.CancelsBullets() && wave.IsCancelProof());
    EXPECT_EQ(wave.GetHitRadius(), 20);
    EXPECT_EQ(wave.look.blendValue, 160);
    EXPECT_EQ(wave.GetFollowee(), nullptr);
    EXPECT_DOUBLE_EQ(wave.GetY(), at.y - 10 - 12);  // spawned, then one step

    const std::vector<Object_Bullet*> slashes = Shots(0);
    ASSERT_EQ(slashes.size(), 1u);
    Object_Bullet& slash = *slashes[0];
    EXPECT_EQ(slash.GetPower(), 0);
    EXPECT_EQ(slash.look.blendValue, 0);
    EXPECT_EQ(slash.GetFollowee(), mikoto.get());
    EXPECT_TRUE(slash.IsGaugeShot() && slash.CancelsBullets() && slash.IsCancelProof());
    // Radius by mover step: 16 grows to 18 over 5 steps, holds, shrinks from step 11
    // to 0 at step 15, and the slash is gone on step 17; the wave on step 10.
    std::vector<int> radius{slash.GetHitRadius()};
    for (int step = 2; step <= 17; ++step) {
        Frame();
        EXPECT_EQ(wave.IsDead(), step >= 10) << step;
        if (step < 17) radius.push_back(slash.GetHitRadius());
    }
    // The ramps step in fractions, so a value may land one short of its mark.
    EXPECT_EQ(radius[0], 16);
    EXPECT_NEAR(radius[4], 18, 1);
    for (int step = 6; step <= 10; ++step) {
        EXPECT_EQ(radius[step - 1], radius[4]) << step;
    }
    for (int step = 11; step <= 15; ++step) {
        EXPECT_LT(radius[step - 1], radius[step - 2]) << step;
    }
    EXPECT_EQ(radius[14], 0);
    EXPECT_EQ(radius[15], 0);
    EXPECT_TRUE(slash.IsDead());
}

TEST_F(MikotoShipTest, SlashWithKongouIsOneVisibleSlashAndEndsTheSwing) {
    MakeMikoto(4, 20);
    Frame({kShotKey});
    ASSERT_TRUE(Kongou().IsSwinging());
    Object_Bullet* visible = Kongou().VisibleBlade();
    Object_Bullet* damage = Kongou().DamageBlade();
    Frame({kSlashKey});
    EXPECT_FALSE(Kongou().IsSwinging());
    EXPECT_TRUE(damage->IsDead());
    EXPECT_FALSE(visible->IsDead());  // it fades out
    EXPECT_TRUE(Shots(12).empty());
    const std::vector<Object_Bullet*> slashes = Shots(13);
    ASSERT_EQ(slashes.size(), 1u);
    Object_Bullet& slash = *slashes[0];
    EXPECT_EQ(slash.GetPower(), Setting("MikotoSlashAtk", 0));
    EXPECT_EQ(slash.look.blendValue, 255);
    EXPECT_TRUE(slash.IsGaugeShot() && slash.CancelsBullets() && slash.IsCancelProof());
    EXPECT_NEAR(slash.look.zoom, 0.7 + 0.3 / 9, 1e-9);
    Frames(8);
    EXPECT_NEAR(slash.look.zoom, 1.0, 1e-9);
    EXPECT_NEAR(slash.GetHitRadius(), 64, 1);  // a ramp of 48/9 a step, truncated
    EXPECT_FALSE(slash.IsDead());
    Frame();
    EXPECT_TRUE(slash.IsDead());
}

// A weapon code without partners slashes all the same.
TEST_F(MikotoShipTest, SlashWithoutPartners) {
    for (int weapon : {0, 1, 5, -1}) {
        SCOPED_TRACE(weapon);
        MakeMikoto(weapon, 250);
        Frame();
        Frame({kSlashKey});
        EXPECT_EQ(mikoto->GetState(), Object_Player::kSpecial);
        EXPECT_EQ(Shots(12).size(), 1u);
        EXPECT_EQ(Shots(0).size(), 1u);
    }
}

// A press during a slash is kept and fires on the frame the slash ends; presses
// during a conversation in the normal state are not kept.
TEST_F(MikotoShipTest, SlashQueue) {
    struct Case {
        const char* name;
        std::set<int> presses;
        std::set<int> talk;
        std::vector<int> starts;
    };
    const Case cases[] = {
        {"one press", {1}, {}, {1}},
        {"two presses in one slash", {1, 5, 10}, {}, {1, 20}},
        {"a press on the slash's last frame", {1, 19}, {}, {1, 20}},
        {"a press as it ends", {1, 20}, {}, {1, 20}},
        {"a press during talk", {3}, {1, 2, 3, 4, 5}, {}},
        {"kept through a talk", {1, 6}, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}, {1, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeMikoto(3, 0);
        // X is down only on the frames pressed, so each of them is a fresh press.
        std::vector<int> starts;
        for (int k = 1; k <= 50; ++k) {
            services.talkRunning = c.talk.count(k) > 0;
            const int before = SoundCount("SLASH");
            if (c.presses.count(k)) {
                Frame({kSlashKey});
            } else {
                Frame();
            }
            if (SoundCount("SLASH") > before) starts.push_back(k);
        }
        EXPECT_EQ(starts, c.starts);
        EXPECT_FALSE(mikoto->IsSlashQueued());
    }
}

TEST_F(MikotoShipTest, GaugeTurnsIntoBombsOncePastFull) {
    struct Case {
        int gauge;
        int add;
        int gaugeAfter;
        int bombsGained;
    };
    const Case cases[] = {
        {9990, 20, 10, 1},
        {9990, 10, 10000, 0},
        {0, 25000, 15000, 1},  // one conversion a frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.add);
        MakeMikoto(3, 0);
        Frame();
        mikoto->AddGauge(c.gauge);
        Frame();
        services.sounds.clear();
        const int bombs = GetPlayStatus().bombs;
        mikoto->AddGauge(c.add);
        Frame();
        EXPECT_EQ(mikoto->GetGauge(), c.gaugeAfter);
        EXPECT_EQ(GetPlayStatus().bombs - bombs, c.bombsGained);
        EXPECT_EQ(SoundCount("POWERUP"), c.bombsGained);
    }
    Frame();
    EXPECT_EQ(mikoto->GetGauge(), 5000);
}

// The slash's gauge shots ask the stage scene to feed the gauge for what they erase.
TEST_F(MikotoShipTest, SlashWaveErasesBulletsAndFeedsTheGauge) {
    MakeMikoto(3, 0);
    Frame();
    const Vec2 at = mikoto->GetPosition();
    EnemyBullet(at.x, at.y - 40);
    EnemyBullet(at.x + 100, at.y - 40);
    services.gauge = 0;
    Frames(3, {kSlashKey});
    EXPECT_EQ(world->GetEnemyBullets().GetLive().size(), 1u);
    EXPECT_EQ(services.gauge, 50);  // per bullet on Normal
}

// A miss with fewer than 2 bombs empties the gauge; losing the life then refills the bombs to 2.
TEST_F(MikotoShipTest, MissEmptiesTheGaugeOnlyWithFewerThanTwoBombs) {
    struct Case {
        int bombs;
        int gauge;
        int bombsAfter;
    };
    const Case cases[] = {{0, 0, 2}, {1, 0, 2}, {2, 6000, 2}, {3, 6000, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bombs);
        MakeMikoto(3, 0);
        Frame();
        mikoto->AddGauge(6000);
        GetPlayStatus().bombs = c.bombs;
        const Vec2 at = mikoto->GetPosition();
        EnemyBullet(at.x, at.y);
        Frame();
        ASSERT_EQ(mikoto->GetState(), Object_Player::kDying);
        Frames(9);
        EXPECT_EQ(mikoto->GetState(), Object_Player::kMissed);
        EXPECT_EQ(mikoto->GetGauge(), c.gauge);
        EXPECT_EQ(GetPlayStatus().bombs, c.bombsAfter);
    }
}

TEST_F(MikotoShipTest, StageResetEmptiesTheGauge) {
    MakeMikoto(2, 0);
    Frame();
    mikoto->AddGauge(7000);
    mikoto->ResetForStage();
    EXPECT_EQ(mikoto->GetGauge(), 0);
}
