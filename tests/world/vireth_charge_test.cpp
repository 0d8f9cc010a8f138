// Vireth's charge gauge and its two charge attacks, the shield and the laser,
// from the press of the Charge button to the last fading object.
#include <gtest/gtest.h>

#include "world/vireth_fixture.h"

namespace {

// Every test starts from VirethTest::SetUp, so the ship holds the shield weapon on a fresh Stage,
// and the gauge starts at 10000, as the first test asserts before it spends anything.
class ChargeTest : public VirethTest {
protected:
    // Returns the object held in slot i for the running charge, or nullptr when the slot is empty;
    // shield tests read slots 0 and 1, and laser tests read slot 0 only.
    Object_Bullet* Held(size_t i) const { return vireth->GetHeldShot(i); }
};

}  // namespace

// Traces the gauge frame by frame: the first held frame costs First() plus PerFrame(), and each
// later frame costs PerFrame(). The loop runs until the expected value is no longer positive, so
// the ship stays in kSpecial even on the frame that takes the gauge to 0 or below.
TEST_F(ChargeTest, AHeldChargeCostsFirstAndPerFrameThenOverheatsToMinusThreeThousand) {
    ASSERT_EQ(vireth->GetGauge(), 10000);
    Frame({kCharge});
    int32_t expected = 10000 - First() - PerFrame();
    EXPECT_EQ(vireth->GetGauge(), expected);
    ASSERT_EQ(vireth->GetState(), Object_Player::kSpecial);
    while (expected > 0) {
        Frame({kCharge});
        expected -= PerFrame();
        ASSERT_EQ(vireth->GetGauge(), expected);
        ASSERT_EQ(vireth->GetState(), Object_Player::kSpecial);
    }
    // Kept so the test can check, after dismissal, that the piece was handed three movers rather
    // than being removed from the held slot and left as it was.
    Object_Bullet* piece = Held(0);
    ASSERT_NE(piece, nullptr);
    // Used up: dismissed on the next frame, which already gains again.
    Frame({kCharge});
    EXPECT_EQ(vireth->GetState(), Object_Player::kNormal);
    // The gauge is set to the overheat value of -3000, and the gain of that same frame is already
    // added, so with a gain of g it reads -3000 + g.
    EXPECT_EQ(vireth->GetGauge(), -3000 + Gain());
    EXPECT_EQ(Held(0), nullptr);
    EXPECT_EQ(piece->GetMoverCount(), 3u);
    // No new charge until the gauge is above 0 again.
    Frame();
    // One idle frame and one held frame each add Gain, giving -3000 + 3 * Gain; holding Charge
    // with a non-positive gauge leaves the state kNormal.
    Frame({kCharge});
    EXPECT_EQ(vireth->GetState(), Object_Player::kNormal);
    EXPECT_EQ(vireth->GetGauge(), -3000 + 3 * Gain());
}

// Releasing after a single frame takes no overheat penalty. The release frame itself already adds
// Gain, so the gauge is 10000 - First - PerFrame + Gain, and two idle frames add two more gains.
TEST_F(ChargeTest, LettingGoOnTheNextFrameEndsTheChargeWithoutPenaltyAndGainsAtOnce) {
    Frame({kCharge});
    Frame();
    EXPECT_EQ(vireth->GetState(), Object_Player::kNormal);
    EXPECT_EQ(vireth->GetGauge(), 10000 - First() - PerFrame() + Gain());
    Frames(2);
    EXPECT_EQ(vireth->GetGauge(), 10000 - First() - PerFrame() + 3 * Gain());
}

// services.talkRunning is raised in the middle of a charge. The charge ends on that frame with the
// ordinary release arithmetic, and the single PLAYER_SHOT_CHARGE sound shows that the later press
// started nothing while the flag stayed up.
TEST_F(ChargeTest, AConversationEndsACharge_AndNoChargeStartsDuringOne) {
    Frame({kCharge});
    ASSERT_EQ(vireth->GetState(), Object_Player::kSpecial);
    services.talkRunning = true;
    Frame({kCharge});
    EXPECT_EQ(vireth->GetState(), Object_Player::kNormal);
    EXPECT_EQ(vireth->GetGauge(), 10000 - First() - PerFrame() + Gain());
    Frame();
    Frame({kCharge});
    EXPECT_EQ(vireth->GetState(), Object_Player::kNormal);
    EXPECT_EQ(SoundCount("PLAYER_SHOT_CHARGE"), 1);
}

// The laser's costs come from the second column, also after a play with the shield
// has read the first.
TEST_F(ChargeTest, TheLaserReadsItsOwnColumnOfCosts) {
    // A shield charge and release first, with column 0 named explicitly, so the laser run below
    // starts after column 0 has already been read.
    Frame({kCharge});
    Frame();
    EXPECT_EQ(vireth->GetGauge(), 10000 - Setting("VirethChargeDecrementFirst", 0) -
                                      Setting("VirethChargeDecrementPerFrame", 0) +
                                      Setting("VirethChargeIncrementPerFrame", 0));
    // MakeVireth builds a new ship and Stage, so the laser run also starts at 10000; Setting(row,
    // 1) reads the second column.
    GetPlayStatus().weapon = Object_Player_Vireth::kLaser;
    MakeVireth({});
    Frame({kCharge});
    Frame({kCharge});
    // Two held frames cost First plus 2 * PerFrame, all taken from column 1; the release frame
    // then adds column 1's gain.
    EXPECT_EQ(vireth->GetGauge(), 10000 - Setting("VirethChargeDecrementFirst", 1) -
                                      2 * Setting("VirethChargeDecrementPerFrame", 1));
    Frame();
    EXPECT_EQ(vireth->GetGauge(), 10000 - Setting("VirethChargeDecrementFirst", 1) -
                                      2 * Setting("VirethChargeDecrementPerFrame", 1) +
                                      Setting("VirethChargeIncrementPerFrame", 1));
}

TEST_F(ChargeTest, TheShieldOpensSpinningErasesBulletsAroundTheShipAndFadesWhenLetGo) {
    // The near bullet sits 60 to the right of the ship and the proof bullet 60 to the left; proof
    // is made cancel-proof, so once the shield has grown one is erased and the other remains.
    Object_Bullet* near = EnemyBullet(ShipAt().x + 60, ShipAt().y);
    Object_Bullet* proof = EnemyBullet(ShipAt().x - 60, ShipAt().y);
    ASSERT_NE(near, nullptr);
    proof->SetCancelProof(true);
    Frame({kCharge});  // the pieces' first step
    EXPECT_EQ(SoundCount("PLAYER_SHOT_CHARGE"), 1);
    // The shield is two held pieces, and slot 2 stays empty.
    Object_Bullet* pieces[] = {Held(0), Held(1)};
    ASSERT_NE(pieces[0], nullptr);
    ASSERT_NE(pieces[1], nullptr);
    EXPECT_EQ(Held(2), nullptr);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Object_Bullet& piece = *pieces[i];
        EXPECT_EQ(piece.GetFollowee(), vireth.get());
        EXPECT_EQ(piece.GetPosVector(), (Vec2{0, 0}));
        EXPECT_EQ(piece.GetGraphicType(), 15);
        EXPECT_EQ(piece.GetPower(), Setting("VirethMainshotAtk", 0));
        EXPECT_EQ(piece.look.blendValue, 128);
        EXPECT_TRUE(piece.look.spin);
        EXPECT_DOUBLE_EQ(piece.look.spinStep, i == 0 ? -0.2 : 0.2);
        EXPECT_DOUBLE_EQ(piece.look.zoom, 0.04);
        EXPECT_TRUE(piece.IsCancelProof());
        // Besides the sign of spinStep, the two pieces differ in that only piece 0 cancels bullets
        // and only piece 0 has a non-zero hit radius.
        EXPECT_EQ(piece.CancelsBullets(), i == 0);
    }
    EXPECT_EQ(pieces[0]->GetHitRadius(), 4);
    EXPECT_EQ(pieces[1]->GetHitRadius(), 0);
    // Three live player shots are expected: the two held pieces plus a shock wave spawned after
    // them, which is not held and is found as the last live shot.
    ASSERT_EQ(world->GetPlayerShots().GetLive().size(), 3u);
    Object_Bullet* wave = world->GetPlayerShots().GetLive().back();
    EXPECT_EQ(wave->GetGraphicType(), 0);
    EXPECT_EQ(wave->GetFollowee(), vireth.get());
    EXPECT_EQ(wave->look.blendValue, 243);  // 254 less a 25th, truncated
    EXPECT_EQ(wave->GetPower(), Setting("VirethMainshotAtk", 1));
    EXPECT_TRUE(wave->CancelsBullets());
    EXPECT_TRUE(wave->IsCancelProof());

    // After 20 steps piece 0's zoom reads 0.8 and its hit radius 80, which reaches the bullet 60
    // away; the cancel-proof bullet survives all the same.
    Frames(19, {kCharge});  // 20 steps
    EXPECT_NEAR(pieces[0]->look.zoom, 0.8, 1e-9);
    EXPECT_EQ(pieces[0]->GetHitRadius(), 80);
    EXPECT_FALSE(world->GetEnemyBullets().IsInPlay(near));
    EXPECT_TRUE(world->GetEnemyBullets().IsInPlay(proof));
    // The wave still lives after its 26th step and is dead on the 27th frame.
    Frames(6, {kCharge});  // 26 steps: the wave's last
    EXPECT_FALSE(wave->IsDead());
    Frame({kCharge});
    EXPECT_TRUE(wave->IsDead());
    // The ship moves at focus speed and the shield goes with it.
    const double x = ShipAt().x;
    // Holding Charge moves the ship 2 per frame, the focused speed seen in the shot tests, and
    // piece 0's position tracks the ship exactly.
    Frame({kCharge, kKeyLeft});
    EXPECT_DOUBLE_EQ(ShipAt().x, x - 2);
    EXPECT_EQ(pieces[0]->GetPosition(), ShipAt());

    Frame();  // let go: both pieces swell by a third, fade and go
    EXPECT_EQ(vireth->GetState(), Object_Player::kNormal);
    EXPECT_EQ(Held(0), nullptr);
    EXPECT_EQ(Held(1), nullptr);
    for (Object_Bullet* piece : pieces) {
        // After one fade step the zoom has gone a tenth of the way from 0.8 to 1.04: 0.8 + 0.024 =
        // 0.824.
        EXPECT_NEAR(piece->look.zoom, 0.8 + (1.04 - 0.8) / 10, 1e-6);
        EXPECT_EQ(piece->look.blendValue, 115);  // 128 less a tenth, truncated
    }
    // After eleven release frames in all, the zoom has reached 1.04 and piece 1 still lives; both
    // pieces are dead on the twelfth frame.
    Frames(10);
    EXPECT_FALSE(pieces[1]->IsDead());
    EXPECT_NEAR(pieces[1]->look.zoom, 1.04, 1e-6);
    Frame();
    EXPECT_TRUE(pieces[0]->IsDead());
    EXPECT_TRUE(pieces[1]->IsDead());
}

TEST_F(ChargeTest, TheChargeLaserWidensAfterTenFramesAndNarrowsAwayWhenLetGo) {
    GetPlayStatus().weapon = Object_Player_Vireth::kLaser;
    MakeVireth({});
    Frame({kCharge});  // step 1
    Object_Bullet* laser = Held(0);
    ASSERT_NE(laser, nullptr);
    EXPECT_EQ(Held(1), nullptr);
    EXPECT_TRUE(laser->IsLaser());
    EXPECT_EQ(laser->GetFollowee(), vireth.get());
    EXPECT_EQ(laser->GetPosVector(), (Vec2{0, -16}));
    EXPECT_EQ(laser->GetLaserLength(), 600);
    EXPECT_EQ(laser->GetLaserAngle(), -512);
    EXPECT_EQ(laser->GetGraphicType(), 10);
    EXPECT_EQ(laser->GetPower(), Setting("VirethMainshotAtk", 0));
    EXPECT_EQ(laser->look.blendValue, 160);
    EXPECT_TRUE(laser->CancelsBullets());
    EXPECT_EQ(laser->GetHitRadius(), 0);
    EXPECT_EQ(ShotsWithBlend(254).size(), 0u);  // no shock wave with the laser
    // The hit radius stays 0 through step 10 and then grows by 2 per step, so at step 40, after 30
    // widening steps, it is 30 * 2 = 60.
    Frames(9, {kCharge});  // step 10
    EXPECT_EQ(laser->GetHitRadius(), 0);
    Frame({kCharge});  // step 11: the widening starts
    EXPECT_EQ(laser->GetHitRadius(), 2);
    Frames(29, {kCharge});  // step 40
    EXPECT_EQ(laser->GetHitRadius(), 60);
    // A bullet placed at x + 30, y - 200 from the ship is gone after one frame with the laser at
    // full width.
    Object_Bullet* bullet = EnemyBullet(ShipAt().x + 30, ShipAt().y - 200);
    Frame({kCharge});
    EXPECT_FALSE(world->GetEnemyBullets().IsInPlay(bullet));
    Frame();  // let go
    EXPECT_EQ(vireth->GetState(), Object_Player::kNormal);
    // The width drops from 60 to 50 on the release frame. After six more frames it reads 0 while
    // the laser still lives, and the next frame kills it.
    EXPECT_EQ(laser->GetHitRadius(), 50);
    Frames(6);
    EXPECT_FALSE(laser->IsDead());
    EXPECT_EQ(laser->GetHitRadius(), 0);
    Frame();
    EXPECT_TRUE(laser->IsDead());
}

// At power level 3, holding Shot starts the sword attacks. Adding Charge ends both attacks on that
// frame, and sword 0's blade is dead seven frames later.
TEST_F(ChargeTest, AChargeCallsTheSwordBladesBack) {
    SetPowerLevel(3);
    Frame({kShot});
    Object_Bullet* blade = vireth->GetSword(0).GetAttackLaser();
    ASSERT_NE(blade, nullptr);
    Frame({kShot, kCharge});
    EXPECT_FALSE(vireth->GetSword(0).IsAttacking());
    EXPECT_FALSE(vireth->GetSword(1).IsAttacking());
    Frames(7, {kCharge});
    EXPECT_TRUE(blade->IsDead());
}

TEST_F(ChargeTest, OnlyTheShieldStopsBulletsAndOnlyCancelProofOnesGetThrough) {
    struct Case {
        int32_t weapon;
        bool cancelProof;
        bool dies;
    };
    // Each case rebuilds the ship, starts a charge and calls OnHitByBullet directly. Under the
    // shield an ordinary bullet leaves the ship in kSpecial and a cancel-proof one kills it; under
    // the laser any bullet kills.
    const Case cases[] = {{Object_Player_Vireth::kShield, false, false},
                          {Object_Player_Vireth::kShield, true, true},
                          {Object_Player_Vireth::kLaser, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.weapon << " " << c.cancelProof);
        GetPlayStatus().weapon = c.weapon;
        MakeVireth({});
        Frame({kCharge});
        Object_Bullet bullet;
        bullet.SetCancelProof(c.cancelProof);
        vireth->OnHitByBullet(bullet);
        EXPECT_EQ(vireth->GetState(), c.dies ? Object_Player::kDying : Object_Player::kSpecial);
    }
}

// OnHitByEnemy is called directly: during a shield charge a small enemy dies and the ship stays in
// kSpecial, while an enemy with SetLarge(true) survives and puts the ship into kDying.
TEST_F(ChargeTest, TheShieldKillsEnemiesItTouchesButALargeOneKillsTheShip) {
    Frame({kCharge});
    Object_Enemy* small = Enemy(100, 100);
    ASSERT_NE(small, nullptr);
    vireth->OnHitByEnemy(*small);
    EXPECT_TRUE(small->IsDead());
    EXPECT_EQ(vireth->GetState(), Object_Player::kSpecial);
    Object_Enemy* large = Enemy(100, 100);
    large->SetLarge(true);
    vireth->OnHitByEnemy(*large);
    EXPECT_FALSE(large->IsDead());
    EXPECT_EQ(vireth->GetState(), Object_Player::kDying);
    // Outside a charge every enemy kills.
    MakeVireth({});
    Object_Enemy* other = Enemy(100, 100);
    vireth->OnHitByEnemy(*other);
    EXPECT_FALSE(other->IsDead());
    EXPECT_EQ(vireth->GetState(), Object_Player::kDying);
}

// With no shot free the shield never appears: the ship must not stay in the charge
// state, slow and immune, while the button is held.
TEST_F(ChargeTest, AChargeWhoseFirstObjectCannotSpawnEndsAtOnce) {
    // With two player-shot slots, both filled by PlayerShot, the charge's first object cannot
    // spawn. The press still costs First, but the ship is back in kNormal on the same frame with
    // Gain added and no PerFrame taken. A second press does not enter kSpecial either, and a plain
    // bullet then kills.
    for (int32_t weapon : {Object_Player_Vireth::kShield, Object_Player_Vireth::kLaser}) {
        SCOPED_TRACE(weapon);
        GetPlayStatus().weapon = weapon;
        MakeVireth({.playerShots = 2});
        Frame();  // Charge up again after the last round
        PlayerShot(10, 10, 1);
        PlayerShot(10, 10, 1);
        Frame({kCharge});
        EXPECT_EQ(vireth->GetState(), Object_Player::kNormal);
        EXPECT_EQ(vireth->GetGauge(), 10000 - First() + Gain());
        Frame({kCharge});
        EXPECT_EQ(vireth->GetState(), Object_Player::kNormal);
        Object_Bullet bullet;
        vireth->OnHitByBullet(bullet);
        EXPECT_EQ(vireth->GetState(), Object_Player::kDying);
    }
}

// After 100 held frames the charge is still running. A cancel-proof bullet gets through the
// shield; nine frames later the ship is in kMissed, the gauge is refilled to 10000 and the piece
// is dismissed with three movers, as on overheat.
TEST_F(ChargeTest, AMissDuringAChargeDismissesItAndRefillsTheGauge) {
    Frames(100, {kCharge});
    Object_Bullet* piece = Held(0);
    ASSERT_NE(piece, nullptr);
    Object_Bullet bullet;
    bullet.SetCancelProof(true);
    vireth->OnHitByBullet(bullet);
    Frames(9, {kCharge});
    EXPECT_EQ(vireth->GetState(), Object_Player::kMissed);
    EXPECT_EQ(vireth->GetGauge(), 10000);
    EXPECT_EQ(Held(0), nullptr);
    EXPECT_EQ(piece->GetMoverCount(), 3u);
}

// The gauge is reached through IChargeGaugeSource, found by dynamic_cast from a plain Object
// reference, and must match the ship's own value after one held frame.
TEST_F(ChargeTest, TheGaugeIsWhatTheHudGaugeReads) {
    Frame({kCharge});
    const Object& ship = *vireth;
    const auto* source = dynamic_cast<const IChargeGaugeSource*>(&ship);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetGauge(), 10000 - First() - PerFrame());
}
