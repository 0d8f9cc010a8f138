// The second ship's partners against a Stage: which come in by power level, the Galm
// orbit, stagger and bolts, the El's homing rate, and the Kongou's swing.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/trig.h"
#include "world/mikoto_fixture.h"

namespace {

constexpr int kPowerOfLevel[] = {0, 20, 50, 100, 170, 250};

using PartnerTest = MikotoTest;

int Wrap(int angle) { return ((angle % 2048) + 2048) % 2048; }

}  // namespace

TEST_F(PartnerTest, PartnersOfEachWeaponComeInByPowerLevel) {
    struct Case {
        int weapon;
        size_t built;
        int alive[6];  // by power level
    };
    const Case cases[] = {
        {2, 4, {0, 1, 2, 3, 4, 4}},
        {3, 2, {0, 2, 2, 2, 2, 2}},
        {4, 1, {0, 1, 1, 1, 1, 1}},
        {0, 0, {0, 0, 0, 0, 0, 0}},
        {1, 0, {0, 0, 0, 0, 0, 0}},
        {7, 0, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        for (int level = 0; level <= 5; ++level) {
            SCOPED_TRACE(testing::Message() << "weapon " << c.weapon << " level " << level);
            MakeMikoto(c.weapon, kPowerOfLevel[level]);
            ASSERT_EQ(mikoto->GetOptions().size(), c.built);
            EXPECT_EQ(AlivePartners(), 0);  // until the first power check
            Frame();
            EXPECT_EQ(AlivePartners(), c.alive[level]);
            for (const auto& partner : mikoto->GetOptions()) {
                EXPECT_EQ(partner->GetFollowee(), mikoto.get());
            }
        }
    }
}

TEST_F(PartnerTest, PowerFallingToLevelZeroSendsEveryPartnerAway) {
    MakeMikoto(3, 60);
    Frame();
    EXPECT_EQ(AlivePartners(), 2);
    GetPlayStatus().power = 10;
    Frame();
    EXPECT_EQ(AlivePartners(), 0);
}

TEST_F(PartnerTest, GalmsSpreadRoundTheOrbitFromTheFirst) {
    struct Case {
        int level;
        std::vector<int> offsets;  // from the first Galm's angle, for the Galms that are in
    };
    const Case cases[] = {{1, {0}}, {2, {0, 1024}}, {3, {0, 683, -683}}, {4, {0, 512, 1024, -512}},
                          {5, {0, 512, 1024, -512}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        MakeMikoto(2, 0);
        Galm(0).SetOrbitAngle(10);
        GetPlayStatus().power = kPowerOfLevel[c.level];
        Frame();
        // The power check spreads them, then each turns one step.
        const int a0 = Galm(0).GetOrbitAngle();
        EXPECT_EQ(a0, 2028);
        for (size_t i = 0; i < c.offsets.size(); ++i) {
            EXPECT_FALSE(Galm(i).IsDead());
            EXPECT_EQ(Galm(i).GetOrbitAngle(), Wrap(a0 + c.offsets[i])) << i;
            EXPECT_GE(Galm(i).GetOrbitAngle(), 0);
            EXPECT_LT(Galm(i).GetOrbitAngle(), 2048);
        }
    }
}

TEST_F(PartnerTest, GalmCirclesTheShipThirtyStepsAFrameAtItsOrbitRadius) {
    MakeMikoto(2, 20);
    Frame();
    Object_PlayerOption_Galm& galm = Galm(0);
    const Vec2 ship = mikoto->GetPosition();
    for (int i = 0; i < 80; ++i) {
        const int before = galm.GetOrbitAngle();
        Frame();
        EXPECT_EQ(galm.GetOrbitAngle(), Wrap(before - 30));
        const Vec2 p = galm.GetPosition();
        EXPECT_NEAR(p.x - ship.x, FastCos(galm.GetOrbitAngle()) * 60, 1e-9);
        EXPECT_NEAR(p.y - ship.y, FastSin(galm.GetOrbitAngle()) * 60, 1e-9);
    }
}

// Focus closes the orbit from 60 to 25 over 20 frames and releasing opens it again;
// a stage reset while focused opens it as a respawn does.
TEST_F(PartnerTest, FocusClosesTheGalmOrbitAndAnyEndOfFocusOpensIt) {
    MakeMikoto(2, 250);
    Frame();
    std::vector<int> radii;
    for (int i = 0; i < 21; ++i) {
        Frame({kSlowKey});
        radii.push_back(Galm(3).GetHitRadius());
    }
    EXPECT_EQ(radii.front(), 58);  // 60 - 35/20 in the focus frame, truncated
    EXPECT_EQ(radii[19], 25);
    EXPECT_EQ(radii[20], 25);
    Frames(20);
    EXPECT_EQ(Galm(0).GetHitRadius(), 60);

    Frames(21, {kSlowKey});
    EXPECT_EQ(Galm(0).GetHitRadius(), 25);
    mikoto->ResetForStage();
    EXPECT_FALSE(mikoto->IsFocused());
    Frames(20);
    EXPECT_EQ(Galm(0).GetHitRadius(), 60);
}

TEST_F(PartnerTest, ElAndKongouStayPutWhenFocused) {
    for (int weapon : {3, 4}) {
        MakeMikoto(weapon, 250);
        Frame();
        const Vec2 home = Partner(0).GetPosVector();
        Frames(30, {kSlowKey});
        EXPECT_EQ(Partner(0).GetPosVector().x, home.x);
        EXPECT_EQ(Partner(0).GetPosVector().y, home.y);
    }
}

// The first Galm's shot timer runs while the ship holds fire; the others' start only
// once their stagger of firing has passed, and their first bolts come 12 frames later.
TEST_F(PartnerTest, GalmBoltsAreStaggeredOverTheShotRhythm) {
    MakeMikoto(2, 250);
    Frames(20);
    std::map<int, std::vector<int>> boltsByGalm;
    for (int k = 1; k <= 31; ++k) {
        services.spawns.clear();
        Frame({kShotKey});
        for (const auto& s : Spawned(10, true)) {
            for (size_t i = 0; i < 4; ++i) {
                const Vec2 p = Galm(i).GetPosition();
                if (s.x == p.x && s.y == p.y - 16) boltsByGalm[static_cast<int>(i)].push_back(k);
            }
        }
    }
    EXPECT_EQ(boltsByGalm[0], (std::vector<int>{1, 13, 25}));
    EXPECT_EQ(boltsByGalm[1], (std::vector<int>{18, 30}));
    EXPECT_EQ(boltsByGalm[2], (std::vector<int>{24}));
    EXPECT_EQ(boltsByGalm[3], (std::vector<int>{30}));
}

TEST_F(PartnerTest, GalmBoltIsAShortLaserThatGrowsAsItFliesUp) {
    MakeMikoto(2, 100);  // level 3
    Frames(20);
    Frame({kShotKey});
    const std::vector<Object_Bullet*> bolts = Shots(10);
    ASSERT_EQ(bolts.size(), 1u);
    Object_Bullet& bolt = *bolts[0];
    EXPECT_TRUE(bolt.IsLaser());
    EXPECT_EQ(bolt.GetPower(), Setting("MikotoGalmAtk", 3));
    EXPECT_EQ(bolt.GetLaserAngle(), -512);
    EXPECT_EQ(bolt.GetHitRadius(), 2);
    EXPECT_EQ(bolt.look.blendValue, 150);
    EXPECT_EQ(bolt.GetVY(), -10);
    EXPECT_EQ(bolt.GetFollowee(), nullptr);
    EXPECT_EQ(bolt.GetLaserLength(), 5);  // one of 12 steps to 60
    Frames(11, {kShotKey});
    EXPECT_EQ(bolt.GetLaserLength(), 60);
}

TEST_F(PartnerTest, ElFiresHomingShotsFasterAtHigherLevels) {
    const int gapByLevel[] = {0, 15, 10, 7, 4, 4};
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        MakeMikoto(3, kPowerOfLevel[level]);
        std::vector<int> frames;
        for (int k = 1; k <= 40; ++k) {
            services.spawns.clear();
            Frame({kShotKey});
            const Vec2 ship = mikoto->GetPosition();
            for (const auto& s : Spawned(4, false))
                if (s.y == ship.y && s.x == ship.x - 30) frames.push_back(k);
        }
        ASSERT_GE(frames.size(), 3u);
        EXPECT_EQ(frames[0], 1);
        for (size_t i = 1; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i] - frames[i - 1], gapByLevel[level]);
        }
    }
}

TEST_F(PartnerTest, ElShotHomesOnTheStagesTarget) {
    MakeMikoto(3, 20);
    Object_Enemy* target = Enemy(60, 100);
    ASSERT_NE(target, nullptr);
    Frame();  // the body test finds the nearest enemy
    Frame({kShotKey});
    int homing = 0;
    for (Object_Bullet* shot : Shots(4)) {
        if (!shot->IsPlayerHoming()) continue;
        ++homing;
        EXPECT_EQ(shot->GetHomingTarget(), target);
        EXPECT_EQ(shot->GetPower(), Setting("MikotoElAtk", 1));
        EXPECT_EQ(shot->look.blendValue, 80);
    }
    EXPECT_EQ(homing, 2);
}

// One swing: the visible blade turns from -602 to 1558 in steps of 30 over 73 frames
// with the damage blade 50 behind; then it fades and the damage blade goes at once.
TEST_F(PartnerTest, KongouSwingsOnceRoundAndRestsAtDoubleSpeed) {
    MakeMikoto(4, 100);  // level 3
    Frame({kShotKey});
    Object_Bullet* visible = Kongou().VisibleBlade();
    Object_Bullet* damage = Kongou().DamageBlade();
    ASSERT_NE(visible, nullptr);
    ASSERT_NE(damage, nullptr);
    EXPECT_EQ(visible->GetPower(), 0);
    EXPECT_EQ(visible->look.blendValue, 80);
    EXPECT_EQ(visible->GetLaserLength(), 630);
    EXPECT_EQ(damage->GetPower(), Setting("MikotoKongouAtk", 3));
    EXPECT_EQ(damage->look.blendValue, 0);
    EXPECT_EQ(damage->GetHitRadius(), 70);
    EXPECT_EQ(damage->GetLaserLength(), 630);
    EXPECT_EQ(visible->GetFollowee(), &Kongou());
    EXPECT_EQ(damage->GetFollowee(), &Kongou());

    for (int k = 1; k <= 73; ++k) {
        if (k > 1) Frame({kShotKey});
        SCOPED_TRACE(k);
        const int angle = -632 + 30 * k;
        EXPECT_EQ(visible->GetLaserAngle(), angle);
        if (k < 73) {
            ASSERT_TRUE(Kongou().IsSwinging());
            EXPECT_EQ(damage->GetLaserAngle(), angle - 50);
        }
    }
    EXPECT_EQ(visible->GetLaserAngle(), 1558);
    EXPECT_FALSE(Kongou().IsSwinging());
    EXPECT_TRUE(damage->IsDead());
    EXPECT_FALSE(visible->IsDead());  // fading out
    Frames(7, {kShotKey});
    EXPECT_TRUE(visible->IsDead());

    // The next swing 21 frames after the last ended, not 41.
    int next = 0;
    for (int k = 74 + 7; k <= 120 && !next; ++k) {
        Frame({kShotKey});
        if (Kongou().IsSwinging()) next = k;
    }
    EXPECT_EQ(next, 94);
}

// Blades are held by id: once they are gone (the Kongou switched off, or the stage
// cleared) and their shots reused, the Kongou leaves the new shots alone.
TEST_F(PartnerTest, KongouForgetsBladesThatWereReused) {
    enum Way { kPowerLost, kStageCleared };
    for (Way way : {kPowerLost, kStageCleared}) {
        SCOPED_TRACE(way);
        // Room for one main shot (4 shots at level 1) and one swing.
        MakeMikoto(4, 20, StagePoolSizes{10, 10, 10, 6});
        Frame({kShotKey});
        ASSERT_TRUE(Kongou().IsSwinging());
        Object_Bullet* blades[] = {Kongou().VisibleBlade(), Kongou().DamageBlade()};
        Frames(5, {kShotKey});
        if (way == kPowerLost) {
            GetPlayStatus().power = 0;
            Frame({kShotKey});  // the Kongou goes; its blades die with it
            EXPECT_TRUE(Kongou().IsDead());
        } else {
            world->Clear();
        }
        // Main shots take the blades' places in the pool.
        auto reusedByMainShots = [&] {
            for (Object_Bullet* b : blades) {
                if (b->IsDead() || b->GetGraphicType() != 4) return false;
            }
            return true;
        };
        for (int i = 0; i < 15 && !reusedByMainShots(); ++i) Frame({kShotKey});
        ASSERT_TRUE(reusedByMainShots());
        const int angles[] = {blades[0]->GetLaserAngle(), blades[1]->GetLaserAngle()};
        GetPlayStatus().power = 20;
        for (int i = 0; i < 3; ++i) {
            Frame({kShotKey});
            for (size_t j = 0; j < 2; ++j) {
                EXPECT_FALSE(blades[j]->IsDead());
                EXPECT_EQ(blades[j]->GetLaserAngle(), angles[j]);
            }
        }
        EXPECT_FALSE(Kongou().IsDead());
        EXPECT_FALSE(Kongou().IsSwinging());
    }
}
