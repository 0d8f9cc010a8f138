// The enemy's own fields through the enemy module: flags, HP and drops, cannons
// and their shots, sprite settings, gauges, and spawning from a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "core/trig.h"
#include "script/enemy_module_fixture.h"

namespace {

using EnemyModuleEnemy = EnemyModuleTest;

// SetAntiBomb(nil) is read as false.
TEST_F(EnemyModuleEnemy, FlagsHPAndDrops) {
    Object_Enemy* e = Enemy(50, 50);
    Run("SetAntiBullet(true) SetAntiBomb(nil) SetLargeEnemy(true) SetDamageTransRate(0.25)", e);
    EXPECT_TRUE(e->IsAntiBullet());
    EXPECT_FALSE(e->IsAntiBomb());
    EXPECT_TRUE(e->IsLarge());
    EXPECT_EQ(e->GetDamageTransferRate(), 0.25f);
    Run("SetHitR(14)", e);
    EXPECT_EQ(Number("GetHitR()", e), 14);

    // SetHP sets, and does not kill.
    Run("SetHP(-5)", e);
    EXPECT_FALSE(e->IsDead());
    EXPECT_EQ(Number("GetHP()", e), -5);
    Run("SetHP(100) SetMinimumHP(50)", e);
    e->Damage(80);
    EXPECT_EQ(e->GetHP(), 50);

    // The drop counts wrap to one byte: 300 gives 44, -1 gives 255 and 256 gives 0. The arguments
    // to GetItemNum (the 9s) do not change what it returns.
    Run("SetItemNum(300, 0, -1, 256)", e);
    Run("a, b, c, d = GetItemNum(9, 9, 9, 9)", e);
    // Packs the four results into one number so a single check covers them: 44, 0, 255, 0.
    EXPECT_EQ(Number("a * 1000000 + b * 10000 + c * 10 + d"), 44 * 1000000 + 0 + 255 * 10 + 0);
}

TEST_F(EnemyModuleEnemy, CannonSettingsAndIndexesOutOfRangeMeanCannonZero) {
    Object_Enemy* e = Enemy(50, 50);
    // With only cannon 0 present, the out-of-range source 2 is read as cannon 0, and its copy is
    // appended as cannon 1. The call returns the new index.
    EXPECT_EQ(Number("CopyCannon(2)", e), 1) << "source 2 is cannon 0, appended";
    EXPECT_EQ(Number("CreateCannon()", e), 2);
    Run("SetCannonPos(1, 3, 4) SetCannonVector(1, 10, 256) SetCannonDeflection(1, 8)"
        " SetCannonWayOption(1, 100, 6) SetCannonLaserWL(1, 5, 300) SetCannonSpeed(1, 2.5)"
        " SetCannonBulletType(1, Bullet.Homing, 23) SetCannonBulletLife(1, 90)"
        " SetCannonBulletFollowFlag(1, true) SetCannonBulletProofFlag(1, true)"
        " SetCannonBulletExpandDuration(1, 12) SetCannonShotSound(1, 'ENEMY_SHOT1')"
        " SetCannonBulletZ(1, 7) SetCannonHomingOption(1, 200, 9)",
        e);
    const Cannon& c = e->GetCannon(1);
    EXPECT_EQ(std::make_pair(c.offsetX, c.offsetY), std::make_pair(3, 4));
    EXPECT_EQ(std::make_pair(c.muzzleDistance, c.angle), std::make_pair(10, 256));
    EXPECT_EQ(c.deflection, 8);
    EXPECT_EQ(std::make_pair(c.wayAngle, c.speedStep), std::make_pair(100, 6));
    EXPECT_EQ(std::make_pair(c.laserWidth, c.laserLength), std::make_pair(5, 300));
    EXPECT_EQ(c.speed, 2.5);
    EXPECT_EQ(c.kind, CannonBulletKind::Homing);
    EXPECT_EQ(c.graphic, 23);
    EXPECT_EQ(c.life, 90);
    EXPECT_TRUE(c.follow && c.proof);
    EXPECT_EQ(c.expandDuration, 12);
    EXPECT_EQ(c.shotSound, NameId("ENEMY_SHOT1"));
    EXPECT_EQ(c.z, 7);
    EXPECT_EQ(std::make_pair(c.homingWindow, c.homingTurn), std::make_pair(200, 9));
    // With a target given, cannon 1 is copied over cannon 0 and the target index is returned.
    EXPECT_EQ(Number("CopyCannon(1, 0)", e), 0);
    EXPECT_EQ(e->GetCannon(0).graphic, 23);

    // With three cannons, indexes 3, -1 and 7 are each out of range and all land on cannon 0. The
    // last call leaves that cannon's speed at 7.
    Run("SetCannonSpeed(3, 5) SetCannonSpeed(-1, 6) SetCannonSpeed(7, 7)", e);
    EXPECT_EQ(e->GetCannon(0).speed, 7);
    EXPECT_EQ(e->GetCannon(2).speed, 1) << "cannon 2 exists and was not named";

    // Kinds and graphics outside the tables are refused and change nothing.
    EXPECT_TRUE(Names(Try("SetCannonBulletType(2, 3, 1)", e), "SetCannonBulletType", "bullet kind 3 is outside"));
    EXPECT_TRUE(Names(Try("SetCannonBulletType(2, 0, 24)", e), "SetCannonBulletType", "bullet graphic 24"));
    EXPECT_TRUE(Names(Try("SetCannonBulletType(2, 0, -1)", e), "SetCannonBulletType", "bullet graphic -1"));
    EXPECT_EQ(e->GetCannon(2).graphic, 1);
    EXPECT_TRUE(Names(Try("SetCannonSpeed(2, 1 / 0)", e), "SetCannonSpeed", "argument #2 is not a finite"));
}

// The cannon seat is the enemy's position plus the cannon offset: (100 + 50, 100) = (150, 100).
// The muzzle distance of 40 plays no part in the aim. Index 7 is out of range and lands on cannon
// 0.
TEST_F(EnemyModuleEnemy, AimingAtThePlayerFromTheCannonSeat) {
    ship->SetPos(150, 300);
    Object_Enemy* e = Enemy(100, 100);
    Run("SetCannonPos(0, 50, 0) SetCannonVector(0, 40, 0) CannonAimToPlayer(7)", e);
    EXPECT_EQ(e->GetCannon(0).angle, 511) << "straight down from (150, 100), truncated";
    // Cannon 1's seat is (50, 300), and the player at (150, 300) is straight to its right, giving
    // angle 0.
    Run("CreateCannon() SetCannonPos(1, -50, 200) CannonAimToPlayer(1)", e);
    EXPECT_EQ(e->GetCannon(1).angle, 0);
}

// A way angle of 100 around a heading of 512 spreads the five ways to 312, 412, 512, 612 and 712.
TEST_F(EnemyModuleEnemy, ShotsAndTheirSounds) {
    Object_Enemy* e = Enemy(100, 100);
    Run("SetCannonShotSound(0, 'ENEMY_SHOT1') SetCannonWayOption(0, 100, 1) SetCannonVector(0, 0, 512)", e);
    // The shots of many bullets give back no ids.
    EXPECT_EQ(Number("select('#', FireNWayShot(0, 3, 5))", e), 0);
    std::vector<Object_Bullet*> bullets = LiveBullets();
    ASSERT_EQ(bullets.size(), 15u);
    std::set<int> headings;
    for (Object_Bullet* b : bullets) headings.insert(static_cast<int>(std::lround(b->GetVelocityAngle())));
    EXPECT_EQ(headings, (std::set<int>{312, 412, 512, 612, 712})) << "five ways of three";
    // The sound plays once per fire call, not once per bullet. After four more calls (single,
    // straight, sprinkle, laser) the count is 5.
    EXPECT_EQ(SoundCount("ENEMY_SHOT1"), 1);

    const int id = static_cast<int>(Number("FireSingleShot(0)", e));
    Object* single = FindObjectById(id);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single, LiveBullets().back());
    EXPECT_EQ(Number("select('#', FireStraightShot(0, 4)) + select('#', FireSprinkleShot(0, 6))", e), 0);
    // 15 n-way bullets, plus 1 single, 4 straight and 6 sprinkle bullets.
    EXPECT_EQ(LiveBullets().size(), 15u + 1 + 4 + 6);
    Run("SetCannonBulletType(0, Bullet.Laser, 11) SetCannonSpeed(0, 0) laser = FireSuperLaser(0, 10, 10, 5, 20, 5)", e);
    auto* laser = dynamic_cast<Object_Bullet*>(FindObjectById(static_cast<int>(Number("laser"))));
    ASSERT_NE(laser, nullptr);
    EXPECT_TRUE(laser->IsLaser());
    EXPECT_EQ(SoundCount("ENEMY_SHOT1"), 5);

    // The empty key silences the cannon.
    services.sounds.clear();
    Run("SetCannonShotSound(0, '') FireSingleShot(0) FireNWayShot(0, 1, 2)", e);
    EXPECT_TRUE(services.sounds.empty());
}

// With a pool of zero, calls that return an id give 0. The multi-bullet calls must only run
// without raising an error.
TEST_F(EnemyModuleEnemy, AnEmptyBulletPoolGivesNoIds) {
    Remake({.enemyBullets = 0});
    Object_Enemy* e = Enemy(100, 100);
    EXPECT_EQ(Number("FireSingleShot(0)", e), 0);
    EXPECT_EQ(Number("FireSuperLaser(0)", e), 0);
    EXPECT_EQ(Number("CreateBullet(1, 2, 0, 1, 3)", e), 0);
    Run("FireNWayShot(0, 3, 3) FireSprinkleShot(0, 3)", e);
}

TEST_F(EnemyModuleEnemy, PlainBulletsFromAScript) {
    // The arguments are position (30, 40), velocity (0, 3) and graphic 5.
    const int id = static_cast<int>(Number("CreateBullet(30, 40, 0, 3, 5)", Enemy(0, 0)));
    auto* bullet = dynamic_cast<Object_Bullet*>(FindObjectById(id));
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->GetPosVector(), Vec2(30, 40));
    EXPECT_EQ(bullet->GetVelocityVector(), Vec2(0, 3));
    EXPECT_EQ(bullet->GetGraphicType(), 5);
    EXPECT_FALSE(bullet->IsLaser());
    EXPECT_TRUE(Names(Try("CreateBullet(0, 0, 0, 0, 24)"), "CreateBullet", "bullet graphic 24 is outside 0..23"));
    EXPECT_TRUE(Names(Try("CreateBullet(0, 0, 0, 0, 300)"), "CreateBullet", "bullet graphic 300"));
    // Both refused calls add nothing, so only the first bullet is live.
    EXPECT_EQ(LiveBullets().size(), 1u);
}

TEST_F(EnemyModuleEnemy, SpriteSettings) {
    Object_Enemy* e = Enemy(0, 0);
    // SetSpriteBright holds each channel to 0..255, so 300 becomes 255 and -4 becomes 0. The angle
    // 700 is stored as given.
    Run("SetSpriteZoom(1.5) SetSpriteAngle(700) SetSpriteZ(3) SetSpriteBright(300, 128, -4)"
        " SetSpriteTrun(true) SetSpriteBlendMode(2) SetSpriteAlpha(90)",
        e);
    EXPECT_EQ(e->look.zoom, 1.5);
    EXPECT_EQ(e->GetSpriteAngle(), 700);
    EXPECT_EQ(e->look.z, 3);
    EXPECT_EQ(e->look.brightness, RGBColor(255, 128, 0));
    EXPECT_TRUE(e->look.turn);
    EXPECT_EQ(e->look.blendMode, 2);
    EXPECT_EQ(e->look.blendValue, 90);
}

TEST_F(EnemyModuleEnemy, HPGaugesNeedARange) {
    Object_Enemy* e = Enemy(0, 0);
    // The fixture's scene records the gauges in call order. Only the boss gauge carries a label.
    Run("AttachBossHPGauge(0, 1500, 'WARDEN') AttachRingHPGauge(500, 1000)", e);
    ASSERT_EQ(scene.gauges.size(), 2u);
    EXPECT_EQ(scene.gauges[0].enemy, e);
    EXPECT_EQ(scene.gauges[0].label, "WARDEN");
    EXPECT_EQ(std::make_pair(scene.gauges[1].min, scene.gauges[1].max), std::make_pair(500, 1000));
    EXPECT_TRUE(scene.gauges[1].ring);
    // The minimum must be below the maximum. Both equal values and a reversed range are refused
    // and append nothing.
    EXPECT_TRUE(Names(Try("AttachBossHPGauge(10, 10, 'x')", e), "AttachBossHPGauge", "max above min"));
    EXPECT_TRUE(Names(Try("AttachRingHPGauge(10, 5)", e), "AttachRingHPGauge", "max above min"));
    EXPECT_EQ(scene.gauges.size(), 2u);
}

TEST_F(EnemyModuleEnemy, SpawnFromAScript) {
    DefineType("child", "function initialize()\n"
                        "  Storage.who = 'child'\n"
                        "  seenSummoner = GetSummonerID()\n"
                        "  seenX, seenY = GetAbsolutePos()\n"
                        "end\n");
    Object_Enemy* mother = Enemy(100, 50);
    // The child's initialize writes 'child' into Storage, yet the mother still reads 'mother'
    // after each spawn, so that write does not reach the mother's Storage. An unknown type returns
    // 0 and runs no initialize.
    Run("Storage.who = 'mother'\n"
        "plain = CreateEnemyWithParams(10, 20, 'child', 4, 5)\n"
        "afterPlain = Storage.who\n"
        "kid = CreateEnemyAsChild(0, 0, 'child')\n"
        "none = CreateEnemy(0, 0, 'nobody')\n"
        "afterNone = Storage.who",
        mother);
    // As the last spawn (the child at (0, 0)) saw it.
    EXPECT_EQ(Number("seenSummoner"), 0) << "the summoner is recorded after the initialise";
    EXPECT_EQ(Number("seenX * 1000 + seenY"), 0) << "the mother link is made after the initialise";
    EXPECT_EQ(Number("afterPlain == 'mother' and afterNone == 'mother' and 1 or 0"), 1);
    EXPECT_EQ(Number("none"), 0);

    // The plain spawn keeps its extra arguments and records the summoner, but it is not linked to
    // the mother.
    auto* plain = dynamic_cast<Object_Enemy*>(FindObjectById(static_cast<int>(Number("plain"))));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetArguments(), (std::vector<double>{4, 5}));
    EXPECT_EQ(Number("GetSummonerID()", plain), mother->GetId());
    EXPECT_FALSE(plain->HasMother());

    auto* kid = dynamic_cast<Object_Enemy*>(FindObjectById(static_cast<int>(Number("kid"))));
    ASSERT_NE(kid, nullptr);
    EXPECT_EQ(kid->GetMother(), mother);
    // The child's (0, 0) is taken from the mother, so it starts at her position. After 5 frames at
    // a velocity of 2 it has moved 10 pixels with her.
    EXPECT_EQ(kid->GetPosition(), Vec2(100, 50));
    mother->SetVelocity(2, 0);
    Frames(5);
    EXPECT_EQ(kid->GetPosition(), Vec2(110, 50)) << "the child moves with its mother";

    // A full pool spawns nothing.
    Remake({.enemies = 1});
    Object_Enemy* first = Enemy(10, 10);
    // The spawner holds the only slot in the pool, so the spawn returns 0.
    const int spawned = static_cast<int>(Number("CreateEnemy(0, 0, 'blob')", first));
    EXPECT_EQ(spawned, 0) << "the pool of one holds the spawner";
}

// An enemy type or a sound that does not exist: the script goes on (0 from a
// spawn), and each name is said once at the enemy script's own line, past
// the module's wrappers (CreateEnemyAsChild and its kin are Lua functions).
TEST_F(EnemyModuleEnemy, UnknownNamesAreSaidOnceAtTheScriptsLine) {
    DefineType("summoner", "function initialize()\n"
                           "  for i = 1, 3 do got = CreateEnemyAsChild(0, 0, 'mod_imp') end\n"
                           "  CreateEnemyWithParams(0, 0, 'mod_imp', 1)\n"
                           "  CreateEnemy(0, 0, 'mod_ghoul')\n"
                           "  PlaySE('MOD_HOWL')\n"
                           "  SetCannonShotSound(CreateCannon(), 'MOD_HOWL')\n"
                           "  SetCannonShotSound(0, 'MOD_CLANG')\n"
                           "  done = true\n"
                           "end\n");
    testing::internal::CaptureStderr();
    ASSERT_NE(Spawn("summoner", 10, 10), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string spawn = " (data/enemy/*.lua); nothing is spawned and the call returns 0\n";
    const std::string sound = "\"; it plays nothing\n";
    EXPECT_EQ(said, "data/enemy/summoner.lua:3: no enemy type is named \"mod_imp\"" + spawn +
                        "data/enemy/summoner.lua:5: no enemy type is named \"mod_ghoul\"" + spawn +
                        "data/enemy/summoner.lua:6: no sound effect in data/se/se.tsv is named \"MOD_HOWL" + sound +
                        "data/enemy/summoner.lua:8: no sound effect in data/se/se.tsv is named \"MOD_CLANG" + sound);
    EXPECT_EQ(Number("done and got or -1"), 0);
}

TEST_F(EnemyModuleEnemy, ASummonerReusedSinceIsNoLongerTheSummoner) {
    // With a pool of two, the summoner and its child fill it. After the summoner disappears and a
    // frame passes, its slot is handed out again.
    Remake({.enemies = 2});
    Object_Enemy* summoner = Enemy(10, 10);
    auto* child =
        dynamic_cast<Object_Enemy*>(FindObjectById(static_cast<int>(Number("CreateEnemy(0, 0, 'blob')", summoner))));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(Number("GetSummonerID()", child), summoner->GetId());
    Run("Disappear()", summoner);
    Frame();
    Object_Enemy* reused = Enemy(20, 20);
    ASSERT_EQ(reused, summoner) << "the pool hands the same object out again";
    // The child's summoner is not found by the reused object, so the query answers 0 rather than
    // the new occupant's id.
    EXPECT_EQ(Number("GetSummonerID()", child), 0);
}

}  // namespace
