// Vireth's bomb: two spinning rings and a swelling core, a late flash over the
// whole field, and its two delayed sounds, traced step by step.
#include <gtest/gtest.h>

#include "world/vireth_fixture.h"

namespace {

using BombTest = VirethTest;

}  // namespace

TEST_F(BombTest, TheBombKeepsTheShipFromAnEnemysBody) {
    // Runs once per weapon, each time with a fresh ship from MakeVireth.
    for (int weapon : {Object_Player_Vireth::kShield, Object_Player_Vireth::kLaser}) {
        SCOPED_TRACE(weapon);
        GetPlayStatus().weapon = weapon;
        MakeVireth({});
        BombOnAnEnemy(*vireth, kBomb);
    }
}

// The shots take their first step in the bomb frame (they update after the player);
// the ship's own movers take theirs in the frame after.
TEST_F(BombTest, RingsCoreAndFlashFollowTheirTimelinesAndTheSoundsComeOnTime) {
    // The bomb frame uses one of the two bombs, as NoBombDuringACharge shows with 2 left when none
    // is used. It spawns four shots, in live order two rings, the core and the flash.
    Frame({kBomb});  // step 1
    EXPECT_EQ(vireth->GetState(), Object_Player::kBombing);
    EXPECT_EQ(GetPlayStatus().bombs, 1);
    EXPECT_EQ(SoundCount("PLAYER_SHOT_BOMB1"), 1);
    const auto& live = world->GetPlayerShots().GetLive();
    ASSERT_EQ(live.size(), 4u);
    Object_Bullet* ring[2] = {*live.begin(), *std::next(live.begin())};
    Object_Bullet* core = *std::next(live.begin(), 2);
    Object_Bullet* flash = live.back();
    // The flash deals the full VirethBombAtk setting and the rest a tenth of it, by integer
    // division.
    const int32_t power = Setting("VirethBombAtk", 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ring[i]->GetGraphicType(), 15);
        EXPECT_EQ(ring[i]->look.blendValue, 128);
        EXPECT_DOUBLE_EQ(ring[i]->look.spinStep, i == 0 ? -0.2 : 0.2);
        // The rings have hit radius 0 and erase no bullets.
        EXPECT_EQ(ring[i]->GetHitRadius(), 0);
        EXPECT_FALSE(ring[i]->CancelsBullets());
    }
    for (Object_Bullet* shot : {ring[0], ring[1], core, flash}) {
        EXPECT_EQ(shot->GetFollowee(), vireth.get());
        EXPECT_TRUE(shot->IsCancelProof());
        EXPECT_EQ(shot->GetPower(), shot == flash ? power : power / 10);
    }
    EXPECT_EQ(core->GetGraphicType(), 0);
    EXPECT_EQ(core->look.z, -10);
    EXPECT_TRUE(core->CancelsBullets());
    EXPECT_EQ(flash->GetGraphicType(), 0);
    EXPECT_TRUE(flash->CancelsBullets());

    for (int step = 2; step <= 301; ++step) {
        SCOPED_TRACE(step);
        Frame();
        const int frame = step - 1;  // frames after the bomb frame: the ship's mover step
        // The charge sound comes first at step 162 and the second bomb sound at step 242, each
        // only once.
        EXPECT_EQ(SoundCount("ENEMY_CHARGE"), frame >= 161 ? 1 : 0);
        EXPECT_EQ(SoundCount("PLAYER_SHOT_BOMB2"), frame >= 241 ? 1 : 0);
        // The rings and the core live through step 280 and die at 281, while the flash lasts to
        // 301.
        if (step <= 280) {
            ASSERT_FALSE(ring[0]->IsDead());
            ASSERT_FALSE(core->IsDead());
        }
        switch (step) {
            case 20:
                EXPECT_NEAR(ring[1]->look.zoom, 0.8, 1e-9);
                // The core radius grows 0.5 a step from 80 at step 20, reaching 140 at step 140
                // and 200 at step 260.
                EXPECT_EQ(core->GetHitRadius(), 80);
                EXPECT_NEAR(core->look.blendValue, 50, 1);
                break;
            case 90:
                EXPECT_EQ(core->look.blendValue, 50) << "the core holds until its delayed fade";
                break;
            case 135:
                // The core's blend holds at 50 until step 90 and then rises 150 over 90 steps: 50
                // + 150 * 45 / 90 = 125 at step 135 and 200 at step 180. It is down to 0 by step
                // 280.
                EXPECT_NEAR(core->look.blendValue, 50 + 150 * 45 / 90, 1);
                break;
            case 140:
                // Ring zoom rises 1.2 over 240 steps from 0.8 at step 20: at step 140 it is 0.8 +
                // 1.2 * 120 / 240 = 1.4, and at step 240 it is 1.9.
                EXPECT_NEAR(ring[0]->look.zoom, 0.8 + 1.2 * 120 / 240, 1e-9);
                EXPECT_EQ(core->GetHitRadius(), 80 + 60);
                break;
            case 180:
                EXPECT_NEAR(core->look.blendValue, 200, 1);
                break;
            case 220:
                // At step 220 the flash is still invisible and does no harm; by 250 its radius is
                // near 600, by 260 its blend is near 254, and it fades to 0 by 300.
                EXPECT_EQ(flash->GetHitRadius(), 0);
                EXPECT_EQ(flash->look.blendValue, 0);
                break;
            case 240:
                EXPECT_NEAR(ring[0]->look.zoom, 0.8 + 1.2 * 220 / 240, 1e-9);
                break;
            case 250:
                EXPECT_NEAR(flash->GetHitRadius(), 600, 1);
                break;
            case 260:
                EXPECT_NEAR(core->GetHitRadius(), 200, 1);
                EXPECT_NEAR(flash->look.blendValue, 254, 1);
                // From step 241 the later ramp writes last and carries the zoom towards 5.
                EXPECT_GT(ring[0]->look.zoom, 2.0);
                break;
            case 270:
                // By step 270 the later ramp has carried the rings' zoom to 5.
                EXPECT_NEAR(ring[1]->look.zoom, 5.0, 1e-6);
                break;
            case 280:
                EXPECT_NEAR(core->look.blendValue, 0, 1);
                break;
            case 281:
                EXPECT_TRUE(ring[0]->IsDead());
                EXPECT_TRUE(ring[1]->IsDead());
                EXPECT_TRUE(core->IsDead());
                EXPECT_FALSE(flash->IsDead());
                break;
            case 300:
                EXPECT_NEAR(flash->look.blendValue, 0, 1);
                EXPECT_FALSE(flash->IsDead());
                break;
            case 301:
                EXPECT_TRUE(flash->IsDead());
                break;
        }
    }
}

TEST_F(BombTest, TheBombCallsTheBladesBackAndSlowsTheShip) {
    SetPowerLevel(3);
    Frame({kShot});
    // Power level 3 sends sword 0 out on the first frame of firing.
    ASSERT_TRUE(vireth->GetSword(0).IsAttacking());
    Frame({kShot, kBomb});
    // The bomb calls both swords back.
    EXPECT_FALSE(vireth->GetSword(0).IsAttacking());
    EXPECT_FALSE(vireth->GetSword(1).IsAttacking());
    const double x = ShipAt().x;
    Frame({kShot, kKeyLeft});
    // Holding left, the ship moves only 2 px a frame during the bomb.
    EXPECT_DOUBLE_EQ(ShipAt().x, x - 2);
}

TEST_F(BombTest, NoBombDuringACharge) {
    Frame({kCharge});
    // The bomb pressed during the charge is ignored: the ship stays special, keeps both bombs and
    // plays no bomb sound.
    Frame({kCharge, kBomb});
    EXPECT_EQ(vireth->GetState(), Object_Player::kSpecial);
    EXPECT_EQ(GetPlayStatus().bombs, 2);
    EXPECT_EQ(SoundCount("PLAYER_SHOT_BOMB1"), 0);
}

// Hit through the shield by a cancel-proof bullet, the ship bombs in its last
// frames: the shield pieces fade out before the bomb opens.
TEST_F(BombTest, ADeathBombDuringAChargeDismissesTheChargeFirst) {
    Frame({kCharge});
    // The two shield pieces held by the charge.
    Object_Bullet* pieces[] = {vireth->GetHeldShot(0), vireth->GetHeldShot(1)};
    ASSERT_NE(pieces[1], nullptr);
    Object_Bullet bullet;
    bullet.SetCancelProof(true);
    // A cancel-proof bullet gets through the shield and leaves the ship dying.
    vireth->OnHitByBullet(bullet);
    ASSERT_EQ(vireth->GetState(), Object_Player::kDying);
    Frame({kCharge});
    // The bomb in the dying frames turns the ship to bombing, lets go of the held pieces and gives
    // each of them three movers.
    Frame({kCharge, kBomb});
    EXPECT_EQ(vireth->GetState(), Object_Player::kBombing);
    EXPECT_EQ(vireth->GetHeldShot(0), nullptr);
    for (Object_Bullet* piece : pieces) EXPECT_EQ(piece->GetMoverCount(), 3u);
    // 2 + 1 + 4 = 7 live shots.
    EXPECT_EQ(world->GetPlayerShots().GetLive().size(), 2u + 1u + 4u);  // pieces, shock wave, bomb
    Frames(11);
    // Eleven frames later both pieces are gone.
    EXPECT_TRUE(pieces[0]->IsDead());
    EXPECT_TRUE(pieces[1]->IsDead());
}
