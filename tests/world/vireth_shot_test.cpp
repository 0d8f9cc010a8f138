// Vireth's main shot, its options by power level and focus, the axes' homing
// shots and the swords' blades, driven by held buttons through Stage::Update.
#include <gtest/gtest.h>

#include "world/vireth_fixture.h"

namespace {

using ShotTest = VirethTest;

// One row per power level and focus state. Shots are expected in spawn order, right then left, so
// shots[2i] is the right shot of pair i and shots[2i + 1] its mirror.
struct ShotCase {
    int level;
    bool focused;
    // Right-hand shots of each pair (the left ones mirror them): offset and vx.
    std::vector<std::array<double, 3>> right;
};

}  // namespace

// Each case rebuilds the ship and sets the power level. Focused cases hold Slow for one frame
// first, so focus is already on when the volley is fired.
TEST_F(ShotTest, MainShotPairsByPowerLevelFanOutNormallyAndConvergeWhenFocused) {
    const ShotCase cases[] = {
        {0, false, {{6, -16, 0}}},
        {0, true, {{6, -16, 0}}},
        {1, false, {{6, -16, 0}, {12, -10, 0.8}}},
        {3, false, {{6, -16, 0}, {12, -10, 0.8}}},
        {3, true, {{6, -16, 0}, {12, -10, 0}}},
        {4, false, {{6, -16, 0}, {12, -10, 0.8}, {18, -4, 1.6}}},
        {4, true, {{6, -16, 0}, {12, -10, 0}, {18, -4, -0.5}}},
        {5, false, {{6, -16, 0}, {12, -10, 0.8}, {18, -4, 1.6}, {24, -2, 2.4}}},
        {5, true, {{6, -16, 0}, {12, -10, 0}, {18, -4, -0.5}, {24, -2, -1}}},
    };
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.focused ? " focused" : " normal"));
        MakeVireth({});
        services.sounds.clear();
        SetPowerLevel(c.level);
        if (c.focused) Frame({kSlow});
        const Vec2 ship = ShipAt();
        if (c.focused) {
            Frame({kSlow, kShot});
        } else {
            Frame({kShot});
        }
        // Main shots are picked out by blend value 50, which keeps option shots out of the count.
        const std::vector<Object_Bullet*> shots = ShotsWithBlend(50);
        ASSERT_EQ(shots.size(), 2 * c.right.size());
        for (size_t i = 0; i < c.right.size(); ++i) {
            const auto& [x, y, vx] = c.right[i];
            for (int side = 0; side < 2; ++side) {
                const Object_Bullet& shot = *shots[2 * i + side];
                const double sign = side == 0 ? 1 : -1;
                // Spawned in the player's step and moved once in the shots' step of the same frame.
                EXPECT_DOUBLE_EQ(shot.GetVX(), sign * vx);
                EXPECT_DOUBLE_EQ(shot.GetVY(), -12);
                // Worked example for the second pair at level 1, unfocused: the right shot is at
                // ship.x + 12 + 0.8 and ship.y - 10 - 12 = ship.y - 22.
                EXPECT_DOUBLE_EQ(shot.GetX(), ship.x + sign * x + sign * vx);
                EXPECT_DOUBLE_EQ(shot.GetY(), ship.y + y - 12);
                EXPECT_FALSE(shot.HasFollowee());
                EXPECT_EQ(shot.GetGraphicType(), 4);
                EXPECT_EQ(shot.GetPower(), Setting("VirethMainshotAtk", c.level));
            }
        }
        // One sound per volley, however many pairs it holds.
        EXPECT_EQ(SoundCount("PLAYER_SHOT_MAIN1"), 1);
    }
}

TEST_F(ShotTest, MainShotEveryFiveFramesWhileHeldAndNotWhileCharging) {
    // At one volley every five frames, 19 held frames give four volleys (frames 1, 6, 11 and 16).
    // Adding Charge then puts the ship in kSpecial, and for the next 21 frames no volley is fired.
    Frames(19, {kShot});
    EXPECT_EQ(SoundCount("PLAYER_SHOT_MAIN1"), 4);
    Frame({kShot, kCharge});
    Frames(20, {kShot, kCharge});
    EXPECT_EQ(SoundCount("PLAYER_SHOT_MAIN1"), 4);
    EXPECT_EQ(vireth->GetState(), Object_Player::kSpecial);
}

TEST_F(ShotTest, OptionsComeAndGoWithThePowerLevel) {
    struct Step {
        int level;
        bool axs, swords;
    };
    // Walks the level up to 5 and back down: the axes live from level 2 and the swords from level
    // 3, and both are gone again when the level falls below those.
    const Step steps[] = {{0, false, false}, {1, false, false}, {2, true, false}, {3, true, true},
                          {5, true, true},   {3, true, true},   {2, true, false}, {0, false, false}};
    // Options are ordered axe 0, axe 1, sword 0, sword 1; later tests index them in that order.
    ASSERT_EQ(vireth->GetOptions().size(), 4u);
    EXPECT_EQ(vireth->GetOptions()[0].get(), &vireth->GetAxs(0));
    EXPECT_EQ(vireth->GetOptions()[3].get(), &vireth->GetSword(1));
    for (const Step& s : steps) {
        SCOPED_TRACE(s.level);
        SetPowerLevel(s.level);
        for (size_t side = 0; side < 2; ++side) {
            EXPECT_EQ(!vireth->GetAxs(side).IsDead(), s.axs);
            EXPECT_EQ(!vireth->GetSword(side).IsDead(), s.swords);
        }
    }
}

TEST_F(ShotTest, OptionsFlyAtTheirPlacesBesideTheShipAndFollowIt) {
    SetPowerLevel(3);
    // Ten frames to the left at the normal speed of 5 take the ship from x 192 to 142. Each option
    // then sits at a fixed offset from it: the axes at (±20, -16) and the swords at (±40, 20).
    Frames(10, {kKeyLeft});
    const Vec2 ship = ShipAt();
    EXPECT_EQ(ship.x, 192 - 5 * 10);
    const Vec2 places[] = {{-20, -16}, {20, -16}, {-40, 20}, {40, 20}};
    for (size_t i = 0; i < 4; ++i) {
        const Object_PlayerOption& option = *vireth->GetOptions()[i];
        EXPECT_EQ(option.GetFollowee(), vireth.get());
        EXPECT_EQ(option.GetPosition(), (Vec2{ship.x + places[i].x, ship.y + places[i].y})) << i;
    }
    // options[2] is sword 0, the left-hand one.
    const auto* left = dynamic_cast<const Object_PlayerOption_Vireth*>(vireth->GetOptions()[2].get());
    ASSERT_NE(left, nullptr);
    EXPECT_FALSE(left->IsRightSide());
    EXPECT_EQ(vireth->GetAxs(0).GetSpriteGraphic(), NameId("player1-option-axe-left"));
    EXPECT_EQ(vireth->GetAxs(1).GetSpriteGraphic(), NameId("player1-option-axe-right"));
    EXPECT_EQ(vireth->GetSword(0).GetSpriteGraphic(), NameId("player1-option-sword-left"));
    EXPECT_EQ(vireth->GetSword(1).GetSpriteGraphic(), NameId("player1-option-sword-right"));
}

TEST_F(ShotTest, FocusDrawsTheSwordsInOverTwentyFramesAndBackOut) {
    SetPowerLevel(3);
    Frame({kSlow});
    EXPECT_TRUE(vireth->IsFocused());
    // Holding Slow draws the swords in from ±40 toward ±5 at y -20. After ten frames sword 1 lies
    // between the two positions; after twenty it has arrived with no velocity left.
    Frames(9, {kSlow});
    EXPECT_GT(vireth->GetSword(1).GetX(), 6);
    EXPECT_LT(vireth->GetSword(1).GetX(), 39);
    Frames(11, {kSlow});
    for (size_t side = 0; side < 2; ++side) {
        const double sign = side == 0 ? -1 : 1;
        EXPECT_NEAR(vireth->GetSword(side).GetX(), sign * 5, 1e-9);
        EXPECT_NEAR(vireth->GetSword(side).GetY(), -20, 1e-9);
        EXPECT_NEAR(vireth->GetSword(side).GetVX(), 0, 1e-9);
    }
    // Focused, the ship moves at 2 a frame; normally at 5.
    const double x = ShipAt().x;
    Frame({kSlow, kKeyLeft});
    EXPECT_DOUBLE_EQ(ShipAt().x, x - 2);
    // Twenty-one frames without Slow send the swords back out to (±40, 20). One frame left at
    // normal speed then adds 5 to the earlier 2, so the ship is at x - 7.
    Frames(21);
    EXPECT_NEAR(vireth->GetSword(0).GetX(), -40, 1e-9);
    EXPECT_NEAR(vireth->GetSword(1).GetY(), 20, 1e-9);
    Frame({kKeyLeft});
    EXPECT_DOUBLE_EQ(ShipAt().x, x - 7);
}

TEST_F(ShotTest, ALevelRiseToThreeWhileFocusedSendsTheSwordsHomeAtOnce) {
    SetPowerLevel(2);
    Frames(5, {kSlow});
    // Reaching level 3 while Slow is held places the new swords at their home offsets with no
    // movers, instead of drawing them in.
    GetPlayStatus().power = kPowerOfLevel[3];
    Frame({kSlow});
    for (size_t side = 0; side < 2; ++side) {
        EXPECT_FALSE(vireth->GetSword(side).IsDead());
        EXPECT_EQ(vireth->GetSword(side).GetMoverCount(), 0u);
        EXPECT_EQ(vireth->GetSword(side).GetPosVector(), (Vec2{side == 0 ? -40.0 : 40.0, 20}));
    }
}

TEST_F(ShotTest, AxesFireHomingShotsAtTheNearestEnemyEveryTenFrames) {
    SetPowerLevel(2);
    Object_Enemy* enemy = Enemy(100, 100);
    ASSERT_NE(enemy, nullptr);
    // One frame makes the only enemy the stage's homing target. With Shot held, each axe fires one
    // homing shot, found by blend value 80.
    Frame();
    ASSERT_EQ(world->GetHomingTarget(), enemy);
    const Vec2 left = vireth->GetAxs(0).GetPosition();
    Frame({kShot});
    std::vector<Object_Bullet*> homing = ShotsWithBlend(80);
    ASSERT_EQ(homing.size(), 2u);
    for (Object_Bullet* shot : homing) {
        EXPECT_TRUE(shot->IsPlayerHoming());
        EXPECT_EQ(shot->GetHomingTarget(), enemy);
        EXPECT_EQ(shot->GetPower(), Setting("VirethHomingAtk", 0));
        EXPECT_EQ(shot->GetGraphicType(), 4);
    }
    // services.spawns records each spawn; the second-last entry is the left axe's shot, at the
    // axe's x and 16 less in y, with no parent.
    const auto& spawn = services.spawns[services.spawns.size() - 2];
    EXPECT_EQ(spawn.x, left.x);
    EXPECT_EQ(spawn.y, left.y - 16);
    EXPECT_EQ(spawn.parent, nullptr);
    // Nine more frames fire no homing shots; the tenth fires two more.
    Frames(9, {kShot});
    EXPECT_EQ(ShotsWithBlend(80).size(), 2u);
    Frame({kShot});
    EXPECT_EQ(ShotsWithBlend(80).size(), 4u);
}

// Frame S spawns the blade, whose movers take their first step in that same frame.
TEST_F(ShotTest, SwordBladeGrowsCutsSixtyFramesFadesAndComesAgainEveryNinety) {
    SetPowerLevel(3);
    Object_PlayerOption_Sword& sword = vireth->GetSword(1);
    Frame({kShot});  // frame S
    ASSERT_TRUE(sword.IsAttacking());
    Object_Bullet* blade = sword.GetAttackLaser();
    ASSERT_NE(blade, nullptr);
    EXPECT_TRUE(blade->IsLaser());
    EXPECT_EQ(blade->GetFollowee(), &sword);
    EXPECT_EQ(blade->GetPosVector(), (Vec2{0, -16}));
    EXPECT_EQ(blade->GetLaserAngle(), -512);
    EXPECT_EQ(blade->GetPower(), Setting("VirethLaserAtk", 0));
    EXPECT_EQ(blade->look.blendValue, 80);
    EXPECT_EQ(blade->GetHitRadius(), 0);  // 0.6 truncated
    EXPECT_EQ(blade->GetLaserLength(), 16 + 19);
    Frames(9, {kShot});  // S+9
    // The running values end just below the targets and are truncated.
    EXPECT_EQ(blade->GetHitRadius(), 5);
    Frames(20, {kShot});  // S+29
    EXPECT_EQ(blade->GetLaserLength(), 599);
    Frames(29, {kShot});  // S+58
    EXPECT_TRUE(sword.IsAttacking());
    // The attack lasts from S to S+58 and ends at S+59, when the sword drops its blade pointer.
    // The blade keeps fading and is dead at S+66.
    Frame({kShot});  // S+59
    EXPECT_FALSE(sword.IsAttacking());
    EXPECT_EQ(sword.GetAttackLaser(), nullptr);
    Frames(6, {kShot});  // S+65
    EXPECT_FALSE(blade->IsDead());
    EXPECT_EQ(blade->GetHitRadius(), 0);
    Frame({kShot});  // S+66
    EXPECT_TRUE(blade->IsDead());
    Frames(23, {kShot});  // S+89
    EXPECT_FALSE(sword.IsAttacking());
    // A new attack starts 90 frames after S.
    Frame({kShot});  // S+90
    EXPECT_TRUE(sword.IsAttacking());
}

TEST_F(ShotTest, TheBladeMovesWithItsSwordWhileFocusing) {
    SetPowerLevel(3);
    Frame({kShot});
    Object_Bullet* blade = vireth->GetSword(0).GetAttackLaser();
    ASSERT_NE(blade, nullptr);
    // While focusing, sword 0 moves in from x - 40, and its blade follows at the offset (0, -16).
    Frames(10, {kShot, kSlow});
    const Vec2 sword = vireth->GetSword(0).GetPosition();
    EXPECT_GT(sword.x, ShipAt().x - 40);
    EXPECT_EQ(blade->GetPosition(), (Vec2{sword.x, sword.y - 16}));
}

// A sword that died with its blade out (a miss took a power level) keeps its
// attack running; when it comes back and calls the blade back, the blade's slot
// already holds another shot, which must stay untouched.
TEST_F(ShotTest, ASwordNeverTouchesTheShotThatTookItsDeadBladesSlot) {
    // Eight shot slots let the loop below cycle through all of them and land on the blade's old
    // slot.
    MakeVireth({.playerShots = 8});
    SetPowerLevel(3);
    Frame({kShot});
    Object_Bullet* blade = vireth->GetSword(0).GetAttackLaser();
    ASSERT_NE(blade, nullptr);
    ASSERT_TRUE(vireth->GetSword(0).IsAttacking());
    // Dropping to level 2 kills the swords while sword 0's attack is still running; three frames
    // later the blade is dead too, and ReleaseAll frees every slot.
    SetPowerLevel(2);
    Frames(3);
    ASSERT_TRUE(blade->IsDead());
    world->GetPlayerShots().ReleaseAll();
    // Take every shot until the blade's slot comes round again.
    Object_Bullet* occupant = nullptr;
    // Eight spawns cover all eight slots, so one reuses the blade's object, found by pointer
    // equality.
    for (int i = 0; i < 8; ++i) {
        Object_Bullet* shot = PlayerShot(50, 50, 3);
        if (shot == blade) occupant = shot;
    }
    ASSERT_NE(occupant, nullptr);
    // Back at level 3, seventy frames run past the point where the old attack ends; the occupant
    // must keep its hit radius of 3 and have no movers.
    SetPowerLevel(3);
    Frames(70);
    EXPECT_FALSE(vireth->GetSword(0).IsAttacking());
    EXPECT_FALSE(occupant->IsDead());
    EXPECT_EQ(occupant->GetHitRadius(), 3);
    EXPECT_EQ(occupant->GetMoverCount(), 0u);
}

TEST_F(ShotTest, AStageResetLeavesTheSwordsNothingToCallBack) {
    MakeVireth({.playerShots = 8});
    SetPowerLevel(3);
    Frame({kShot});
    Object_Bullet* blade = vireth->GetSword(1).GetAttackLaser();
    ASSERT_NE(blade, nullptr);
    // Clear followed by ResetForStage must leave both swords with no attack and no blade pointer,
    // so the reused slot's shot is left alone for 70 frames.
    world->Clear();
    vireth->ResetForStage();
    for (size_t side = 0; side < 2; ++side) {
        EXPECT_FALSE(vireth->GetSword(side).IsAttacking());
        EXPECT_EQ(vireth->GetSword(side).GetAttackLaser(), nullptr);
    }
    Object_Bullet* occupant = nullptr;
    for (int i = 0; i < 8; ++i) {
        Object_Bullet* shot = PlayerShot(50, 50, 3);
        if (shot == blade) occupant = shot;
    }
    ASSERT_NE(occupant, nullptr);
    Frames(70);
    EXPECT_FALSE(occupant->IsDead());
    EXPECT_EQ(occupant->GetHitRadius(), 3);
}
