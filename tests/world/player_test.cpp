/*
 * Drives Object_Player through TestShip in the WorldTest fixture, one update at a time, using the
 * headless keyboard. Frame clears all 256 keys and sets only the listed ones, then calls
 * UpdateInput and ship.Update, so each update sees just that frame's keys. TestShip records hooks,
 * shot counts and level changes, and the stage records sounds, effects and spawns for the checks.
 * Together the tests pin down the exact frame counts of the death-bomb window, the miss, respawn,
 * invincibility, bomb and shot timers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/play_status.h"
#include "kit/headless/headless.h"
#include "world/test_ship.h"
#include "world/world_fixture.h"

namespace {

// Z shoots, C bombs and Left Shift holds the slow (focus) mode.
constexpr int kShot = kKeyZ, kBomb = kKeyC, kSlow = kKeyLeftShift;

class PlayerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ResetInput();
        SetDefaultKeyConfig();
        GetPlayStatus().ResetForNewGame();
        // Player 0 is selected before the ship resets, since the stage-reset test shows the gauge
        // depends on which player is set.
        GetPlayStatus().player = 0;
        ship.SetStartPosition();
        // The stage sees this ship as its player.
        stage.player = &ship;
    }
    void TearDown() override {
        // Clearing input here keeps held keys from leaking into the next test.
        ResetInput();
        WorldTest::TearDown();
    }

    // One frame with exactly these keys down.
    void Frame(std::initializer_list<int> keys = {}) {
        // Any key not listed in this frame reads as released.
        std::fill_n(kit.keys, 256, 0);
        for (int k : keys) kit.keys[k] = 1;
        UpdateInput();
        ship.Update();
    }
    void Frames(int n, std::initializer_list<int> keys = {}) {
        for (int i = 0; i < n; ++i) Frame(keys);
    }
    int SoundCount(const char* name) const {
        // Counts how many times the named sound was recorded on the stage.
        return static_cast<int>(std::count(stage.sounds.begin(), stage.sounds.end(), NameId(name)));
    }

    // Members initialize in declaration order, so the headless backend is installed before the
    // ship is constructed.
    kit::headless::HeadlessBackend& kit = kit::headless::Install();
    TestShip ship;
};

}  // namespace

// A hit leaves the 8 updates after it for a death bomb; the 9th is the miss.
// The last bomb is enough for it.
TEST_F(PlayerTest, DeathBombWindowIsTheEightUpdatesAfterTheHit) {
    // bombFrame is the update after the hit on which the bomb is pressed. Updates 1 to 8 save the
    // ship, but update 9 is already the miss: lives fall from 2 to 1 and bombs refill to 2.
    for (int bombFrame = 1; bombFrame <= 9; ++bombFrame) {
        SCOPED_TRACE(bombFrame);
        GetPlayStatus().ResetForNewGame();
        GetPlayStatus().bombs = 1;
        ship.ResetForStage();
        Frame();
        Object_Bullet bullet;
        ship.OnHitByBullet(bullet);
        ASSERT_EQ(ship.GetState(), Object_Player::kDying);
        Frames(bombFrame - 1);
        Frame({kBomb});
        if (bombFrame <= 8) {
            EXPECT_EQ(ship.GetState(), Object_Player::kBombing);
            EXPECT_EQ(GetPlayStatus().bombs, 0);
            // A saving bomb spends the bomb and leaves the lives at 2.
            EXPECT_EQ(GetPlayStatus().lives, 2);
        } else {
            EXPECT_EQ(ship.GetState(), Object_Player::kMissed);
            EXPECT_EQ(GetPlayStatus().lives, 1);
            EXPECT_EQ(GetPlayStatus().bombs, 2);
        }
    }
}

TEST_F(PlayerTest, WithoutBombsTheDeathBombFailsAndTheMissFollows) {
    GetPlayStatus().bombs = 0;
    Frame();
    Object_Bullet bullet;
    ship.OnHitByBullet(bullet);
    // With no bomb left, the press on the first dying update does nothing.
    Frame({kBomb});
    EXPECT_EQ(ship.GetState(), Object_Player::kDying);
    Frames(7);
    EXPECT_EQ(ship.GetState(), Object_Player::kDying);
    // This is the ninth update after the hit, the same one on which a late bomb failed above.
    Frame();
    EXPECT_EQ(ship.GetState(), Object_Player::kMissed);
    // Losing a life refills the first ship's bombs.
    EXPECT_EQ(GetPlayStatus().bombs, 2);
    EXPECT_EQ(SoundCount("PLAYER_DEAD"), 1);
}

TEST_F(PlayerTest, MissRespawnAndInvincibilityTimeline) {
    // At the miss, power 30 drops to 10, a loss of 20.
    GetPlayStatus().power = 30;
    Frame();
    stage.effects.clear();
    Object_Bullet bullet;
    ship.OnHitByBullet(bullet);
    Frames(8);
    Frame({kKeyRight});  // the miss
    ASSERT_EQ(ship.GetState(), Object_Player::kMissed);
    EXPECT_EQ(GetPlayStatus().power, 10);
    EXPECT_EQ(ship.hooks, std::vector<std::string>{"Miss"});
    ASSERT_EQ(stage.effects.size(), 1u);
    EXPECT_EQ(stage.effects[0].graphic, NameId("effect_bluewave"));
    EXPECT_EQ(stage.effects[0].look.zoom, 2.0);
    EXPECT_EQ(stage.effects[0].look.blendMode, kit::kBlendAdd);
    // The shock wave is asked for at the ship, attached, invisible graphic 0, no power.
    ASSERT_EQ(stage.spawns.size(), 1u);
    EXPECT_EQ(stage.spawns[0].parent, &ship);
    EXPECT_EQ(stage.spawns[0].graphicType, 0);
    EXPECT_EQ(stage.spawns[0].power, 0);
    EXPECT_TRUE(stage.spawns[0].playerShot);

    // Slow is held, but focus only starts in the normal state, so the ship stays unfocused.
    Frames(29, {kKeyRight, kSlow});
    EXPECT_EQ(ship.GetState(), Object_Player::kMissed);
    EXPECT_FALSE(ship.IsFocused());
    // The 31st update after the miss starts the respawn at x 192, below the field's lower limit of
    // 424.
    Frame({kKeyRight, kSlow});  // the respawn starts below the field and moves in without input
    EXPECT_EQ(ship.GetState(), Object_Player::kRespawning);
    EXPECT_EQ(ship.GetX(), 192);
    EXPECT_GT(ship.GetY(), 424);
    Frames(58, {kKeyRight, kSlow});
    EXPECT_EQ(ship.GetState(), Object_Player::kRespawning);
    EXPECT_FALSE(ship.IsFocused());
    Frame({kKeyRight, kSlow});  // the 60th respawning update arrives
    EXPECT_NEAR(ship.GetX(), 192, 1e-9);
    // The 60th respawning update lands the ship on the start position (192, 368).
    EXPECT_NEAR(ship.GetY(), 368, 1e-9);
    EXPECT_TRUE(ship.IsInvincible());
    Frame({kSlow});
    EXPECT_EQ(ship.GetState(), Object_Player::kNormal);
    EXPECT_TRUE(ship.IsFocused());  // focus may start only now
    EXPECT_TRUE(ship.IsInvincible());
    // Invincibility covers the first normal update and 178 more; the next update clears it.
    Frames(178);
    EXPECT_TRUE(ship.IsInvincible());
    Frame();
    EXPECT_FALSE(ship.IsInvincible());
    EXPECT_FALSE(stage.gameOver);
}

TEST_F(PlayerTest, GameOverIsSetWhenTheRespawnStartsNotAtTheMiss) {
    GetPlayStatus().lives = 0;
    GetPlayStatus().power = 10;
    Frame();
    Object_Bullet bullet;
    ship.OnHitByBullet(bullet);
    Frames(9);
    // Lives go from 0 to -1 at the miss, and power 10 minus 20 stops at 0 instead of going
    // negative.
    EXPECT_EQ(GetPlayStatus().lives, -1);
    EXPECT_EQ(GetPlayStatus().power, 0);
    Frames(29);
    EXPECT_FALSE(stage.gameOver);
    Frame();
    // As in the timeline above, the 30th update after the miss starts the respawn, and only then
    // does game over come in, with a full gauge.
    EXPECT_TRUE(stage.gameOver);
    EXPECT_EQ(ship.GetGauge(), Object_Player::kFullGauge);
}

TEST_F(PlayerTest, HitsAreIgnoredWhileInvincibleOrAlreadyDown) {
    // A running second timer makes the ship ignore hits, and Frames(3) runs it out.
    ship.GetSecondTimer().SetMax(3);
    ship.GetSecondTimer().Reset();
    Object_Bullet bullet;
    ship.OnHitByBullet(bullet);
    EXPECT_EQ(ship.GetState(), Object_Player::kNormal);
    Frames(3);
    // A bomb shields the ship, with the second timer run out.
    Frame({kBomb});
    ASSERT_EQ(ship.GetState(), Object_Player::kBombing);
    ship.OnHitByBullet(bullet);
    EXPECT_EQ(ship.GetState(), Object_Player::kBombing);
    // The stage reset returns the ship to normal with nothing protecting it, so the next hit makes
    // it dying.
    ship.ResetForStage();
    ship.OnHitByBullet(bullet);
    EXPECT_EQ(ship.GetState(), Object_Player::kDying);
    Frames(9);
    ASSERT_EQ(ship.GetState(), Object_Player::kMissed);
    // Once the ship has missed, further hits change nothing.
    ship.OnHitByBullet(bullet);
    EXPECT_EQ(ship.GetState(), Object_Player::kMissed);
}

TEST_F(PlayerTest, MovesByTheDirectionButtonsAndStaysInTheField) {
    Frame({kKeyUp, kKeyRight});
    // A diagonal step moves 5 times 0.7071 on each axis from the start (192, 368).
    EXPECT_DOUBLE_EQ(ship.GetX(), 192 + 5 * 0.707099974155426);
    EXPECT_DOUBLE_EQ(ship.GetY(), 368 - 5 * 0.707099974155426);
    Frames(200, {kKeyLeft, kKeyDown});
    // Movement is clamped to x 16 to 368 and y 24 to 424.
    EXPECT_EQ(ship.GetX(), 16);
    EXPECT_EQ(ship.GetY(), 424);
    Frames(200, {kKeyRight, kKeyUp});
    EXPECT_EQ(ship.GetX(), 368);
    EXPECT_EQ(ship.GetY(), 24);
}

TEST_F(PlayerTest, FocusEndsOnReleaseInEveryStateButDying) {
    Frame({kSlow});
    EXPECT_TRUE(ship.IsFocused());
    Frame({kSlow, kBomb});  // a bomb keeps the focus while Slow is held
    ASSERT_EQ(ship.GetState(), Object_Player::kBombing);
    EXPECT_TRUE(ship.IsFocused());
    Frame();
    EXPECT_FALSE(ship.IsFocused());
    Frame({kSlow});
    // FocusEnd came when Slow was released during the bomb. Slow pressed again while bombing
    // starts nothing, so the hooks hold one start and one end.
    EXPECT_FALSE(ship.IsFocused());  // no focus start outside the normal state
    EXPECT_EQ((ship.hooks), (std::vector<std::string>{"FocusStart", "FocusEnd"}));

    ship.ResetForStage();
    Frame({kSlow});
    Object_Bullet bullet;
    ship.OnHitByBullet(bullet);
    Frame();
    // Slow is released on this update, yet the focus survives.
    EXPECT_TRUE(ship.IsFocused());  // the dying update ends before the focus step
}

TEST_F(PlayerTest, MainShotEveryFiveFramesOnlyWhileNormalWithoutTalk) {
    Frame({kShot});
    EXPECT_EQ(ship.mainShots, 1);
    Frames(9, {kShot});
    // Held shots fire on updates 1, 6 and 11, once every five.
    EXPECT_EQ(ship.mainShots, 2);
    Frame({kShot});
    EXPECT_EQ(ship.mainShots, 3);
    Frame();  // released
    // Releasing the key ends shooting on that same update.
    EXPECT_FALSE(ship.IsShooting());
    Frames(10);
    EXPECT_EQ(ship.mainShots, 3);

    stage.talkRunning = true;
    // While a talk runs, holding shot neither fires nor sets shooting.
    Frames(10, {kShot});
    EXPECT_EQ(ship.mainShots, 3);
    EXPECT_FALSE(ship.IsShooting());
    stage.talkRunning = false;
    Frame({kShot});
    EXPECT_TRUE(ship.IsShooting());
    // The first press after the talk fires at once, the fourth shot.
    EXPECT_EQ(ship.mainShots, 4);

    Frame({kShot, kBomb});  // bombing stops the main shot
    EXPECT_EQ(ship.GetState(), Object_Player::kBombing);
    EXPECT_FALSE(ship.IsShooting());
    Frames(50, {kShot});
    // From the bomb on, the held shot fires nothing more for 50 updates.
    EXPECT_EQ(ship.mainShots, 4);
}

TEST_F(PlayerTest, TheBombLastsThreeHundredFramesAndNeedsABombAndNoTalk) {
    stage.talkRunning = true;
    // A running talk blocks the bomb.
    Frame({kBomb});
    EXPECT_EQ(ship.GetState(), Object_Player::kNormal);
    stage.talkRunning = false;
    Frame();
    Frame({kBomb});
    EXPECT_EQ(ship.GetState(), Object_Player::kBombing);
    // A new game gives 2 bombs, and this bomb spends one.
    EXPECT_EQ(GetPlayStatus().bombs, 1);
    // The bomb starts after this update's tick, so 300 more updates stay in it.
    Frames(300);
    EXPECT_EQ(ship.GetState(), Object_Player::kBombing);
    // The 301st update after the bomb started returns the ship to normal.
    Frame();
    EXPECT_EQ(ship.GetState(), Object_Player::kNormal);
    GetPlayStatus().bombs = 0;
    Frame({kBomb});
    // With no bombs, the press leaves the ship normal.
    EXPECT_EQ(ship.GetState(), Object_Player::kNormal);
}

TEST_F(PlayerTest, PowerLevelRiseSoundsAndFallIsSilent) {
    GetPlayStatus().power = 45;
    Frame();
    // Power 45 raises the level on this update and plays POWERUP once; 55 plays it a second time.
    EXPECT_EQ(SoundCount("POWERUP"), 1);
    GetPlayStatus().power = 55;
    Frame();
    EXPECT_EQ(SoundCount("POWERUP"), 2);
    EXPECT_EQ(ship.GetPowerLevel(), 2);
    GetPlayStatus().power = 30;
    Frame();
    // Falling back to power 30 lowers the level to 1 without a sound.
    EXPECT_EQ(SoundCount("POWERUP"), 2);
    EXPECT_EQ(ship.GetPowerLevel(), 1);
    EXPECT_EQ(ship.levelChanges, (std::vector<int32_t>{0, 1, 2}));
    GetPlayStatus().power = 35;  // a change inside the level calls nothing
    Frame();
    EXPECT_EQ(ship.levelChanges.size(), 3u);

    // A stage reset forgets the level, so the next update announces it again.
    ship.ResetForStage();
    EXPECT_EQ(ship.levelChanges.back(), 1);
    // Power is unchanged, yet after the reset this update plays POWERUP a third time.
    Frame();
    EXPECT_EQ(SoundCount("POWERUP"), 3);
}

TEST_F(PlayerTest, StageResetRestoresTheShipAndEndsFocus) {
    // Five updates leave the ship focused, shooting and moved left.
    Frames(5, {kSlow, kShot, kKeyLeft});
    ASSERT_TRUE(ship.IsFocused());
    ship.ResetForStage();
    EXPECT_EQ(ship.GetPosVector(), Object_Player::kStartPosition);
    EXPECT_FALSE(ship.IsFocused());
    EXPECT_FALSE(ship.IsShooting());
    EXPECT_EQ(ship.hooks.back(), std::string("FocusEnd"));
    EXPECT_EQ(ship.GetGauge(), Object_Player::kFullGauge);
    GetPlayStatus().player = 1;
    ship.ResetForStage();
    // For player 1 the reset leaves the gauge at 0, where player 0 got a full gauge.
    EXPECT_EQ(ship.GetGauge(), 0);
}

TEST_F(PlayerTest, OptionsFollowTheShotFlagAndTheBomb) {
    TestOption& live = ship.AddOption(10);
    TestOption& dead = ship.AddOption(10);
    // Only the live option keeps running; the dead one stays registered on the ship.
    dead.SetDead(true);
    live.SetVelocity(1, 0);
    Frames(21, {kShot});
    // Options fire every ten updates while shot is held, and the live one moves 1 per update, to x
    // 21.
    EXPECT_EQ(live.shots, 3);  // frames 1, 11 and 21
    EXPECT_EQ(dead.shots, 0);
    EXPECT_EQ(live.GetX(), 21);
    Frames(30);
    EXPECT_EQ(live.shots, 3);
    Frame({kBomb});
    EXPECT_EQ(live.bombStarts, 1);
    EXPECT_EQ(dead.bombStarts, 1);  // the bomb hooks reach every option
    // After 301 more updates, as in the bomb test, the bomb ends and the end hook reaches the
    // option.
    Frames(301);
    EXPECT_EQ(live.bombEnds, 1);
}
