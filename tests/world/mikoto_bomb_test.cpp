// The second ship's bombs against a Stage, traced mover step by mover step. A bomb's
// shots are spawned in the ship's update and stepped in the same frame, so the bomb
// frame is their step 1; the ship's own movers take their first step a frame later.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "world/mikoto_fixture.h"

namespace {

class MikotoBombTest : public MikotoTest {
protected:
    // A ship of the weapon, one frame in, then the bomb.
    void StartBomb(int weapon) {
        MakeMikoto(weapon, 0);
        GetPlayStatus().bombs = 2;
        Frame();
        services.sounds.clear();
        bombsBefore = GetPlayStatus().bombs;
        Frame({kBombKey});
        ASSERT_EQ(mikoto->GetState(), Object_Player::kBombing);
    }
    int bombsBefore = 0;
};

}  // namespace

// The Kongou bomb shields the ship by its own invincibility time instead; an
// enemy kept on it would not stay (see
// AnAntiBombEnemyOnTheKongouShipLeavesTheAreaUnhurtAtTheDashsEnd).
TEST_F(MikotoTest, TheBombsKeepTheShipFromAnEnemysBody) {
    for (int weapon : {Object_Player_Mikoto::kGalm, Object_Player_Mikoto::kEl}) {
        SCOPED_TRACE(weapon);
        MakeMikoto(weapon, 0);
        BombOnAnEnemy(*mikoto, kBombKey);
    }
}

TEST_F(MikotoBombTest, EveryBombUsesOneAndAnnouncesItself) {
    for (int weapon : {2, 3, 4, 0}) {
        SCOPED_TRACE(weapon);
        StartBomb(weapon);
        EXPECT_EQ(GetPlayStatus().bombs, bombsBefore - 1);
        EXPECT_FALSE(mikoto->IsShooting());
        EXPECT_EQ(SoundCount("PLAYER_SHOT_LIMIT_START"), 1);
    }
}

// The beam grows to 500 over 30 steps, widens to 140 over steps 61-90, narrows from
// step 271 to 0 at 290 and is gone on 291; the backdrop fades in and out over 300.
TEST_F(MikotoBombTest, GalmBombTimeline) {
    StartBomb(2);
    const std::vector<Object_Bullet*> beams = Shots(10);
    const std::vector<Object_Bullet*> backdrops = Shots(18);
    ASSERT_EQ(beams.size(), 1u);
    ASSERT_EQ(backdrops.size(), 1u);
    Object_Bullet& beam = *beams[0];
    Object_Bullet& backdrop = *backdrops[0];
    EXPECT_TRUE(beam.IsLaser());
    EXPECT_EQ(beam.GetLaserAngle(), -512);
    EXPECT_EQ(beam.GetPower(), Setting("MikotoGalmBombAtk", 0));
    EXPECT_EQ(beam.look.blendValue, 230);
    EXPECT_EQ(beam.look.blendMode, kit::kBlendAdd);
    EXPECT_TRUE(beam.IsCancelProof() && beam.CancelsBullets());
    EXPECT_EQ(beam.GetFollowee(), mikoto.get());
    EXPECT_EQ(beam.GetPosVector().y, -10);
    EXPECT_EQ(backdrop.GetPower(), 0);
    EXPECT_EQ(backdrop.GetHitRadius(), 0);
    EXPECT_EQ(backdrop.look.z, -10);
    EXPECT_EQ(backdrop.look.blendMode, kit::kBlendAlpha);
    EXPECT_EQ(backdrop.GetFollowee(), mikoto.get());
    EXPECT_EQ(backdrop.GetPosVector().y, 50);

    for (int step = 1; step <= 302; ++step) {
        if (step > 1) Frame();
        SCOPED_TRACE(step);
        // The ship's sound mover steps from the frame after the bomb: step 66 is its 65th.
        EXPECT_EQ(SoundCount("PLAYER_SHOT_LIMIT_GARM"), step >= 67 ? 1 : 0);
        // 300 frames after the bomb frame.
        EXPECT_EQ(mikoto->GetState(), step <= 301 ? Object_Player::kBombing : Object_Player::kNormal);
        if (step <= 290) {
            ASSERT_FALSE(beam.IsDead());
            if (step < 30) {
                EXPECT_LT(beam.GetLaserLength(), 500);
            }
            if (step >= 30) {
                EXPECT_NEAR(beam.GetLaserLength(), 500, 1);
            }
            if (step <= 60) {
                EXPECT_EQ(beam.GetHitRadius(), 0);
            }
            if (step > 60 && step < 90) {
                EXPECT_LT(beam.GetHitRadius(), 139);
            }
            if (step >= 90 && step <= 270) {
                EXPECT_NEAR(beam.GetHitRadius(), 140, 1);
            }
            if (step > 270 && step < 290) {
                EXPECT_LT(beam.GetHitRadius(), 139);
            }
            if (step == 290) {
                EXPECT_EQ(beam.GetHitRadius(), 0);
            }
        } else {
            EXPECT_TRUE(beam.IsDead());
        }
        if (step <= 300) {
            ASSERT_FALSE(backdrop.IsDead());
            if (step == 60 || step == 240) {
                EXPECT_NEAR(backdrop.look.blendValue, 100, 1);
            }
            if (step == 300) {
                EXPECT_NEAR(backdrop.look.blendValue, 0, 1);
            }
            EXPECT_EQ(backdrop.GetHitRadius(), 0);
        } else {
            EXPECT_TRUE(backdrop.IsDead());
        }
    }
}

// Pair k slides in from step 60k+2, from the left for even k, with "WARP" on that
// step and "MOTER" nine steps later; it rises from 60k+41 and is gone on 60k+121.
TEST_F(MikotoBombTest, ElBombTimeline) {
    StartBomb(3);
    const std::vector<Object_Bullet*> backdrops = Shots(17);
    ASSERT_EQ(backdrops.size(), 1u);
    EXPECT_EQ(backdrops[0]->GetPosition().x, 192);
    EXPECT_EQ(backdrops[0]->GetPosition().y, 224);
    EXPECT_EQ(backdrops[0]->GetHitRadius(), 0);
    const std::vector<Object_Bullet*> beams = Shots(16);
    ASSERT_EQ(beams.size(), 8u);
    for (int j = 0; j < 8; ++j) {
        SCOPED_TRACE(j);
        const Object_Bullet& b = *beams[static_cast<size_t>(j)];
        const int k = j / 2;
        const bool glow = j % 2 == 1, fromLeft = k % 2 == 0;
        EXPECT_EQ(b.GetFollowee(), nullptr);
        EXPECT_FALSE(b.HasFollowee());
        EXPECT_EQ(b.GetPosition().x, fromLeft ? -1000 : 1384);
        EXPECT_EQ(b.GetPosition().y, 448);
        EXPECT_EQ(b.GetPower(), glow ? 0 : Setting("MikotoElBombAtk", 0));
        EXPECT_EQ(b.GetHitRadius(), glow ? 60 : 50);
        EXPECT_EQ(b.GetLaserLength(), glow ? 480 : 400);
        EXPECT_EQ(b.GetLaserAngle(), fromLeft ? -50 : -974);
        EXPECT_EQ(b.look.z, k + (glow ? 20 : 0));
        EXPECT_EQ(b.look.blendMode, glow ? kit::kBlendAdd : kit::kBlendAlpha);
        EXPECT_EQ(b.look.blendValue, glow ? 100 : 250);
        EXPECT_EQ(b.look.turn, fromLeft);
        EXPECT_TRUE(b.StaysInArea() && b.IsCancelProof() && b.CancelsBullets());
    }
    std::vector<double> lastX, lastVY, slideFromX, slideFromY;
    for (Object_Bullet* b : beams) {
        lastX.push_back(b->GetX());
        lastVY.push_back(b->GetVY());
    }
    slideFromX = lastX;
    slideFromY.assign(beams.size(), 448);
    // A 30-frame smooth move at cruise ratio 0.5 cruises 15 frames and ramps over
    // 7 at each end, covering 644/675 of its displacement of (950, -50).
    const double slid = 644.0 / 675.0;
    int warps = 0, motors = 0;
    for (int step = 2; step <= 305; ++step) {
        Frame();
        SCOPED_TRACE(step);
        const int newWarps = SoundCount("WARP") - warps, newMotors = SoundCount("MOTER") - motors;
        warps += newWarps;
        motors += newMotors;
        int expectedWarps = 0, expectedMotors = 0;
        for (int k = 0; k < 4; ++k) {
            expectedWarps += step == 60 * k + 2 ? 2 : 0;
            expectedMotors += step == 60 * k + 11 ? 2 : 0;
        }
        EXPECT_EQ(newWarps, expectedWarps);
        EXPECT_EQ(newMotors, expectedMotors);
        for (size_t j = 0; j < beams.size(); ++j) {
            const Object_Bullet& b = *beams[j];
            const int k = static_cast<int>(j) / 2;
            if (step >= 60 * k + 121) {
                EXPECT_TRUE(b.IsDead()) << j;
                continue;
            }
            ASSERT_FALSE(b.IsDead()) << j;
            const double dx = b.GetX() - lastX[j];
            if (step < 60 * k + 2) {
                EXPECT_EQ(dx, 0) << j;
            }
            if (step == 60 * k + 2) {
                EXPECT_GT(k % 2 == 0 ? dx : -dx, 0) << j;
            }
            if (step == 60 * k + 40) {
                EXPECT_NEAR(b.GetX() - slideFromX[j], (k % 2 == 0 ? 950 : -950) * slid, 1e-9) << j;
                EXPECT_NEAR(b.GetY() - slideFromY[j], -50 * slid, 1e-9) << j;
                EXPECT_NEAR(b.GetVX(), 0, 1e-9) << j;
            }
            // Once the slide is over, only the rise changes the vertical speed: by 1.2 a frame for 10 frames.
            const bool rising = step >= 60 * k + 41 && step <= 60 * k + 50;
            if (step > 60 * k + 32) {
                EXPECT_NEAR(b.GetVY() - lastVY[j], rising ? -1.2 : 0, 1e-9) << j;
            }
            if (step == 60 * k + 50) {
                EXPECT_NEAR(b.GetVY(), -12, 1e-9) << j;
            }
            lastX[j] = b.GetX();
            lastVY[j] = b.GetVY();
        }
    }
    EXPECT_EQ(warps, 8);
    EXPECT_EQ(motors, 8);
}

// From (100, 300): down to (100, 448) by ship step 20, a dash over steps 41-50 to
// y -100, back at (100, 300) on step 160. The direction keys count for nothing, the
// ship is not held inside the field, the bomb state ends after 160 frames and the
// invincibility after 250.
TEST_F(MikotoBombTest, KongouBombCarriesTheShipAndEndsEarly) {
    MakeMikoto(4, 0);
    mikoto->SetPos(100, 300);
    Frame();
    services.sounds.clear();
    Frame({kBombKey});
    ASSERT_EQ(mikoto->GetState(), Object_Player::kBombing);
    for (int step = 1; step <= 251; ++step) {
        Frame({kKeyLeft, kKeyUp});
        SCOPED_TRACE(step);
        const Vec2 p = mikoto->GetPosition();
        if (step <= 160) {
            EXPECT_EQ(p.x, 100);
        }
        if (step >= 20 && step <= 40) {
            EXPECT_NEAR(p.y, 448, 1e-6);
        }
        if (step >= 50 && step <= 100) {
            EXPECT_NEAR(p.y, -100, 1e-6);
        }
        if (step > 40 && step < 50) {
            EXPECT_LT(p.y, 448);
        }
        if (step == 160) {
            EXPECT_NEAR(p.y, 300, 1e-6);
        }
        EXPECT_EQ(SoundCount("PLAYER_SHOT_LIMIT_KONGOU_SLASH"), step >= 41 ? 1 : 0);
        EXPECT_EQ(mikoto->GetState(), step <= 160 ? Object_Player::kBombing : Object_Player::kNormal);
        EXPECT_EQ(mikoto->IsInvincible(), step < 250);
    }
    EXPECT_LT(mikoto->GetX(), 100);  // free again
}

// An anti-bomb enemy kept on the Kongou-bombing ship dies, but not by the
// bomb: the dash takes the ship to y -100, the area's top edge, and ten steps
// of -54.8 leave it a hair past the edge (-100.00000000000033). The enemy put
// there is out of the area and gone, its HP whole. Held on the edge itself it
// lives through the bomb; an enemy that is not anti-bomb is hit on the way.
TEST_F(MikotoBombTest, AnAntiBombEnemyOnTheKongouShipLeavesTheAreaUnhurtAtTheDashsEnd) {
    constexpr int32_t kWhole = std::numeric_limits<int32_t>::max();
    struct Case {
        bool antiBomb, heldInside;
    };
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "anti-bomb " << c.antiBomb << ", held inside " << c.heldInside);
        StartBomb(4);
        Object_Enemy* enemy = Enemy(mikoto->GetX(), mikoto->GetY());
        ASSERT_NE(enemy, nullptr);
        enemy->SetHP(kWhole);
        enemy->SetAntiBomb(c.antiBomb);
        int gone = 0;  // the step the enemy was gone in
        for (int step = 1; step <= 160 && !gone; ++step) {
            const Vec2 at = mikoto->GetPosition();
            enemy->SetPos(at.x, c.heldInside ? std::max(at.y, -100.0) : at.y);
            Frame();
            if (enemy->IsDead()) gone = step;
        }
        EXPECT_EQ(gone != 0, !c.heldInside);
        EXPECT_EQ(enemy->GetHP() == kWhole, c.antiBomb);
        if (!c.heldInside) {
            // The ship ends its dash on step 50; the enemy is put there on the next.
            EXPECT_EQ(gone, 51);
            EXPECT_LT(enemy->GetY(), -100);
            EXPECT_TRUE(enemy->IsOutOfArea());
        }
    }
}

TEST_F(MikotoBombTest, KongouBombTrailsAndWaves) {
    MakeMikoto(4, 0);
    mikoto->SetPos(100, 300);
    Frame();
    services.sounds.clear();
    Frame({kBombKey});
    const std::vector<Object_Bullet*> trails = Shots(10);
    const std::vector<Object_Bullet*> waves = Shots(0);
    ASSERT_EQ(trails.size(), 5u);
    ASSERT_EQ(waves.size(), 6u);
    const double trailX[] = {-64, -32, 0, 32, 64}, trailY[] = {32, 16, -10, 16, 32};
    for (size_t i = 0; i < 5; ++i) {
        const Object_Bullet& t = *trails[i];
        EXPECT_EQ(t.GetFollowee(), mikoto.get());
        EXPECT_EQ(t.GetPosVector().x, trailX[i]);
        EXPECT_EQ(t.GetPosVector().y, trailY[i]);
        EXPECT_EQ(t.GetLaserAngle(), 512);
        EXPECT_EQ(t.GetPower(), Setting("MikotoKongouBombAtk", 0));
        EXPECT_TRUE(t.StaysInArea() && t.IsCancelProof() && t.CancelsBullets());
    }
    for (size_t m = 0; m < 6; ++m) {
        const Object_Bullet& w = *waves[m];
        EXPECT_EQ(w.GetPosition().x, m % 2 == 0 ? 30 : 170);
        EXPECT_EQ(w.GetPosition().y, 398 - 74.0 * static_cast<double>(m));
        EXPECT_EQ(w.GetPower(), Setting("MikotoKongouBombAtk", 0));
        EXPECT_EQ(w.look.blendValue, 200);
        EXPECT_TRUE(w.IsCancelProof() && w.CancelsBullets());
    }
    int waveSounds = 0;
    for (int step = 1; step <= 102; ++step) {
        if (step > 1) Frame();
        SCOPED_TRACE(step);
        for (size_t i = 0; i < 5; ++i) {
            const Object_Bullet& t = *trails[i];
            if (step > 100) {
                EXPECT_TRUE(t.IsDead());
                continue;
            }
            const int full = i == 2 ? 16 : 3;
            EXPECT_EQ(t.GetLaserLength(), step <= 40 ? 0 : 600);
            if (step <= 40) {
                EXPECT_EQ(t.GetHitRadius(), 0);
            }
            if (step > 40 && step <= 80) {
                EXPECT_EQ(t.GetHitRadius(), full);
            }
            if (step == 100) {
                EXPECT_EQ(t.GetHitRadius(), 0);
            }
        }
        const int sounds = SoundCount("PLAYER_SHOT_LIMIT_KONGOU_WAVE");
        for (size_t m = 0; m < 6; ++m) {
            const int t = 60 + 5 * static_cast<int>(m);
            const Object_Bullet& w = *waves[m];
            if (step == t + 1) {
                EXPECT_EQ(sounds - waveSounds, 1) << m;
            }
            if (step > t + 20) {
                EXPECT_TRUE(w.IsDead()) << m;
                continue;
            }
            EXPECT_FALSE(w.IsDead()) << m;
            if (step <= t) {
                EXPECT_EQ(w.GetHitRadius(), 0) << m;
            }
            if (step == t + 20) {
                EXPECT_NEAR(w.GetHitRadius(), 200, 1) << m;
            }
        }
        waveSounds = sounds;
    }
    EXPECT_EQ(waveSounds, 6);
}

// Near a side of the field the waves beyond it last their time as the others do.
TEST_F(MikotoBombTest, KongouWavesBeyondTheFieldSideStay) {
    for (double x0 : {16.0, 368.0}) {
        SCOPED_TRACE(x0);
        MakeMikoto(4, 0);
        mikoto->SetPos(x0, 300);
        Frame();
        services.sounds.clear();
        Frame({kBombKey});
        Frames(5);
        EXPECT_EQ(Shots(0).size(), 6u);
        Frames(100);
        EXPECT_EQ(SoundCount("PLAYER_SHOT_LIMIT_KONGOU_WAVE"), 6);
    }
}

// Bombing in the 8 frames after a hit saves the ship with every partner's bomb.
TEST_F(MikotoBombTest, DeathBombWithEachPartner) {
    struct Case {
        int weapon;
        int graphicType;
        size_t shots;
        int bombFrames;
    };
    const Case cases[] = {{2, 10, 1, 300}, {3, 16, 8, 300}, {4, 0, 6, 160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        MakeMikoto(c.weapon, 0);
        Frame();
        const Vec2 at = mikoto->GetPosition();
        EnemyBullet(at.x, at.y);
        Frame();
        ASSERT_EQ(mikoto->GetState(), Object_Player::kDying);
        Frames(4);
        const int bombs = GetPlayStatus().bombs;
        const int lives = GetPlayStatus().lives;
        Frame({kBombKey});
        EXPECT_EQ(mikoto->GetState(), Object_Player::kBombing);
        EXPECT_EQ(mikoto->GetStateTimer().GetMax(), c.bombFrames);
        EXPECT_EQ(GetPlayStatus().bombs, bombs - 1);
        EXPECT_EQ(Shots(c.graphicType).size(), c.shots);
        Frames(20);
        EXPECT_EQ(mikoto->GetState(), Object_Player::kBombing);
        EXPECT_EQ(GetPlayStatus().lives, lives);
    }
}

// A backdrop is a picture, not a shot: an enemy on its anchor neither takes a hit
// from it nor uses it up.
TEST_F(MikotoBombTest, EnemiesDoNotUseUpABackdrop) {
    StartBomb(3);
    Object_Enemy* enemy = Enemy(192, 224);
    ASSERT_NE(enemy, nullptr);
    const int score = GetPlayStatus().score;
    Frames(5);
    EXPECT_EQ(Shots(17).size(), 1u);
    EXPECT_EQ(GetPlayStatus().score, score);
    EXPECT_EQ(SoundCount("ENEMY_HIT1"), 0);
}
