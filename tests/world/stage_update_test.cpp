// One stage frame: the order of its steps, hits, grazes, cancelling, shots against
// enemies and the boss, pick-up, conversations, exhausted pools and the reset.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

extern "C" {
#include <lauxlib.h>
}

#include "world/object_boss.h"
#include "world/stage_fixture.h"

namespace {

// The fire key; the test ship's main shot comes once every 5 frames while it is held, as the
// exhausted-pool test counts.
constexpr int kShot = kKeyZ;
// The ship's starting position; most placements below are offsets from it.
constexpr double kPx = 192, kPy = 368;  // the player's start

// Dereferences the shot, so the spawn it wraps must have succeeded; it returns the shot unchanged
// so it can wrap a spawn call inline.
Object_Bullet* Cancelling(Object_Bullet* shot) {
    shot->SetCancelsBullets(true);
    return shot;
}

}  // namespace

TEST_F(StageTest, ThePlayersShotMovesInTheFrameItIsFired) {
    Frame({kShot});
    ASSERT_EQ(world->GetPlayerShots().GetLive().size(), 1u);
    const Object_Bullet& shot = *world->GetPlayerShots().GetLive().front();
    // MainShot spawns at offset (0, -16) with velocity (0, -12), so a shot that has already moved
    // sits at 368 - 16 - 12 = 340. The blend value 50 is MainShot's argument.
    EXPECT_EQ(shot.GetPosVector(), (Vec2{kPx, kPy - 16 - 12}));
    EXPECT_EQ(shot.look.blendValue, 50);
}

TEST_F(StageTest, EnemyBulletsHitThePlayerBeforeShotsCancelThem) {
    // A bullet 5 px to the side hits the ship, and the cancelling shot on the ship covers it too.
    // The bullet is gone yet the cancel count stays 0, so the hit took it first.
    EnemyBullet(kPx + 5, kPy);
    Cancelling(PlayerShot(kPx, kPy, 50));
    Frame();
    EXPECT_EQ(ship->GetState(), Object_Player::kDying);
    EXPECT_TRUE(world->GetEnemyBullets().GetLive().empty());
    EXPECT_EQ(GetPlayStatus().cancelledBullets, 0);
}

TEST_F(StageTest, ARoundBulletThatHitsVanishesALaserStays) {
    // Starting 50 px to the left, a laser of length 100 at angle 0 runs through the ship.
    Object_Bullet* laser = EnemyLaser(kPx - 50, kPy, 3, 100, 0);
    Frame();
    EXPECT_EQ(ship->GetState(), Object_Player::kDying);
    EXPECT_TRUE(world->GetEnemyBullets().IsInPlay(laser));
    EXPECT_FALSE(laser->IsDead());

    Object_Bullet* round = EnemyBullet(kPx + 5, kPy);
    Frame();  // the dying player is hit again: the bullet still goes
    EXPECT_FALSE(world->GetEnemyBullets().IsInPlay(round));
}

TEST_F(StageTest, GrazeOncePerBulletThenOnlyHits) {
    // Ten px away grazes, while five px hits further down. The second bullet, 10 px on the other
    // side, is kept from grazing only by its graphic type.
    Object_Bullet* b = EnemyBullet(kPx + 10, kPy);
    EnemyBullet(kPx - 10, kPy, 0);  // graphic type 0 never grazes
    Frame();
    EXPECT_TRUE(b->IsGrazed());
    EXPECT_EQ(GetPlayStatus().grazes, 1);
    // One graze is worth 10 points, with one sound and one spark at the ship's own position.
    EXPECT_EQ(GetPlayStatus().score, 10);
    EXPECT_EQ(SoundCount("GRAZE"), 1);
    ASSERT_EQ(EffectCount("effect_spark"), 1);
    EXPECT_EQ(services.effects[0].x, kPx);
    EXPECT_EQ(services.effects[0].y, kPy);
    // The same bullet, still beside the ship, grazes no more.
    Frame();
    EXPECT_EQ(GetPlayStatus().grazes, 1);
    b->SetPos(kPx + 5, kPy);
    Frame();
    EXPECT_EQ(ship->GetState(), Object_Player::kDying);
}

TEST_F(StageTest, ALaserBesideThePlayerGrazesAgainEverySixFrames) {
    // A laser 10 px above the ship passes beside it without a hit.
    EnemyLaser(kPx - 50, kPy - 10, 3, 100, 0);
    int grazes[8] = {};
    for (int& g : grazes) {
        Frame();
        g = GetPlayStatus().grazes;
    }
    // The counts are taken after each frame: 1 through index 5 and 2 at index 6, so the second
    // graze comes six frames after the first.
    EXPECT_EQ(grazes[0], 1);
    EXPECT_EQ(grazes[5], 1);
    EXPECT_EQ(grazes[6], 2);
    EXPECT_EQ(ship->GetState(), Object_Player::kNormal);
}

TEST_F(StageTest, CancellingErasesBulletsWithEffectsScoreAndGauge) {
    // A shot of radius 40 sits at (100, 100); the homing, plain and cancel-proof bullets lie 10 px
    // from it, and the last lies 200 px away.
    Object_Bullet* shot = Cancelling(PlayerShot(100, 100, 40));
    shot->SetGaugeShot(true);
    Object_Bullet* homing = EnemyBullet(100, 110);
    homing->SetEnemyHoming(100, 10);
    EnemyBullet(110, 100);
    Object_Bullet* proof = EnemyBullet(100, 90);
    proof->SetCancelProof(true);
    Object_Bullet* away = EnemyBullet(300, 100);
    Frame();
    // The homing and plain bullets are erased; the cancel-proof one stays though it is inside, and
    // the far one is out of reach. The two erased bullets give one sound and one spark this frame
    // and 50 gauge each at difficulty 1.
    EXPECT_EQ(GetPlayStatus().cancelledBullets, 2);
    EXPECT_EQ(SoundCount("ENEMY_DEAD"), 1);
    EXPECT_EQ(EffectCount("effect_spark"), 1);
    EXPECT_EQ(services.gauge, 2 * 50);  // difficulty 1
    EXPECT_EQ(world->GetEnemyBullets().GetLive().size(), 2u);
    EXPECT_TRUE(world->GetEnemyBullets().IsInPlay(proof));
    EXPECT_TRUE(world->GetEnemyBullets().IsInPlay(away));

    // The easier the play, the more gauge an erased bullet gives.
    const std::pair<int32_t, int> gaugeByDifficulty[] = {{0, 80}, {1, 50}, {2, 20}};
    // The same shot stays live and erases one new bullet on each pass; the gauge is zeroed first
    // so each pass reads one bullet's worth.
    for (const auto& [difficulty, gauge] : gaugeByDifficulty) {
        GetPlayStatus().difficulty = difficulty;
        services.gauge = 0;
        EnemyBullet(100, 110);
        Frame();
        EXPECT_EQ(services.gauge, gauge) << "difficulty " << difficulty;
    }
}

TEST_F(StageTest, DuringTalkBulletsMoveWithoutHittingButCancellingGoesOn) {
    services.talkRunning = true;
    // Moving 1 px a frame while on the ship, it ends at kPx + 6 without hitting; the second bullet
    // would otherwise graze.
    Object_Bullet* onPlayer = EnemyBullet(kPx + 5, kPy);
    onPlayer->SetVelocity(1, 0);
    EnemyBullet(kPx - 10, kPy);
    Cancelling(PlayerShot(100, 100, 20));
    EnemyBullet(100, 105);
    Frame();
    EXPECT_EQ(ship->GetState(), Object_Player::kNormal);
    EXPECT_EQ(onPlayer->GetX(), kPx + 6);
    EXPECT_EQ(GetPlayStatus().grazes, 0);
    // The shot still erases the bullet 5 px from it, which leaves the two near the ship live.
    EXPECT_EQ(GetPlayStatus().cancelledBullets, 1);
    EXPECT_EQ(world->GetEnemyBullets().GetLive().size(), 2u);
}

TEST_F(StageTest, TheFrameCountsOnFromAJumpTarget) {
    // Past 2147483647 the count goes on as the timeline reads it, unsigned.
    for (const auto& [from, to] : {std::pair<int32_t, int32_t>{10, 11}, {INT32_MAX, INT32_MIN}, {-1, 0}}) {
        world->frame = from;
        world->eventJump = true;
        Frame();
        EXPECT_EQ(world->frame, to) << from;
        EXPECT_FALSE(world->eventJump);
    }
}

TEST_F(StageTest, ItemsArePickedUpWithinTheHitRadiusPlusEight) {
    struct PickUp {
        double dx, dy;
        bool collected;
    };
    // Both (12, 12) points, about 17 px away in a straight line, are picked up, while 12.5 px
    // along one axis is not, so the reach is checked per axis and not by distance.
    for (const PickUp& c : {PickUp{12, 12, true}, PickUp{-12, -12, true}, PickUp{12.5, 0, false},
                            PickUp{0, 12.5, false}}) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        // Each case clears the world and zeroes power so that only this item can raise power to 1.
        world->Clear();
        GetPlayStatus().power = 0;
        Object_Item* item = world->NewItem(kPx + c.dx, kPy + c.dy, kItemPower, true);
        ASSERT_NE(item, nullptr);
        // The item is held still so that reach alone decides.
        item->SetVelocity(0, 0);
        Frame();
        EXPECT_EQ(world->GetItems().IsInPlay(item), !c.collected);
        EXPECT_EQ(GetPlayStatus().power, c.collected ? 1 : 0);
    }
}

TEST_F(StageTest, AttractedItemsFlyToThePlayer) {
    // Spawned with the last argument false, 268 px above the ship; it must reach the ship within
    // 120 frames, and the cap ends the loop if it never does.
    Object_Item* item = world->NewItem(kPx, 100, kItemPoint, false);
    ASSERT_NE(item, nullptr);
    int frames = 0;
    while (world->GetItems().IsInPlay(item) && frames < 120) {
        Frame();
        ++frames;
    }
    EXPECT_LT(frames, 120);
    EXPECT_EQ(GetPlayStatus().pointItems, 1);
}

TEST_F(StageTest, AnItemThatLeftTheFieldIsReturnedTheFrameAfter) {
    // Placed far outside the field at x -200 and held there.
    Object_Item* item = world->NewItem(-200, 100, kItemPoint, true);
    item->SetVelocity(0, 0);
    Frame();
    // Out of the field, it is marked dead in one frame but stays in the pool until the next frame
    // returns it.
    EXPECT_TRUE(item->IsDead());
    EXPECT_TRUE(world->GetItems().IsInPlay(item));
    Frame();
    EXPECT_FALSE(world->GetItems().IsInPlay(item));
}

TEST_F(StageTest, ExhaustedPoolsSpawnNothing) {
    // Pool sizes in the order enemies, items, enemy bullets, player shots, as the counts below
    // bear out.
    MakeStage({3, 2, 4, 1});
    for (int i = 0; i < 4; ++i) ASSERT_NE(EnemyBullet(10, 10), nullptr);
    // The fifth bullet finds no free object and comes back null.
    EXPECT_EQ(EnemyBullet(10, 10), nullptr);
    EXPECT_EQ(world->GetEnemyBullets().GetLive().size(), 4u);
    EXPECT_EQ(world->GetEnemyBullets().GetFreeCount(), 0u);
    ASSERT_NE(world->NewItem(10, 10, 0, true), nullptr);
    ASSERT_NE(world->NewItem(10, 10, 0, true), nullptr);
    EXPECT_EQ(world->NewItem(10, 10, 0, true), nullptr);

    // The ship keeps firing into a full shot pool without harm.
    Frame({kShot});
    EXPECT_EQ(world->GetPlayerShots().GetLive().size(), 1u);
    for (int i = 0; i < 10; ++i) Frame({kShot});
    // Eleven frames of firing with the 5-frame timer call MainShot three times, yet the one-shot
    // pool still holds the first shot, so the later calls spawn nothing.
    EXPECT_EQ(ship->mainShots, 3);
    EXPECT_EQ(world->GetPlayerShots().GetLive().size(), 1u);
}

TEST_F(StageTest, ThePoolOfTheGameHoldsFiveHundredEnemyBullets) {
    // The fixture's default stage holds 500 enemy bullets, 150 player shots, 300 items and 100
    // enemies.
    for (int i = 0; i < 500; ++i) ASSERT_NE(EnemyBullet(10, 10), nullptr);
    EXPECT_EQ(EnemyBullet(10, 10), nullptr);
    EXPECT_EQ(world->GetEnemyBullets().GetSize(), 500);
    EXPECT_EQ(world->GetPlayerShots().GetSize(), 150);
    EXPECT_EQ(world->GetItems().GetSize(), 300);
    EXPECT_EQ(world->GetEnemies().GetSize(), 100);
}

TEST_F(StageTest, PoolsHandTheirObjectsOutInRotation) {
    // With three enemy bullets, the dead first one is returned during the frame, and the free list
    // hands out the two unused ones before it comes round again, so a returned object goes to the
    // back.
    MakeStage({1, 1, 3, 1});
    Object_Bullet* first = EnemyBullet(10, 10);
    first->SetDead(true);
    Frame();
    Object_Bullet* second = EnemyBullet(10, 10);
    Object_Bullet* third = EnemyBullet(10, 10);
    Object_Bullet* again = EnemyBullet(10, 10);
    EXPECT_NE(second, first);
    EXPECT_NE(third, first);
    EXPECT_EQ(again, first);
    // A reused object gets a nonzero id again.
    EXPECT_NE(again->GetId(), 0);
    world->GetEnemyBullets().Release(first);
    world->GetEnemyBullets().Release(first);  // a second return changes nothing
    // With two of the three live, the one free object is counted only once.
    EXPECT_EQ(world->GetEnemyBullets().GetFreeCount(), 1u);
}

TEST_F(StageTest, TheShockWaveOfAMissClearsBulletsAroundTheShip) {
    // Angles from 0 to 1792 in steps of 256 place eight bullets around the ship, with one more 200
    // px away.
    for (int a = 0; a < 2048; a += 256) {
        EnemyBullet(kPx + 100 * FastCos(a), kPy + 100 * FastSin(a));
    }
    Object_Bullet* far = EnemyBullet(kPx + 200, kPy);
    Object_Bullet bullet;
    // A hit by a default bullet starts the miss directly.
    ship->OnHitByBullet(bullet);
    for (int i = 0; i < 9; ++i) Frame();
    // After nine frames the ship has missed and the one live player shot is the wave, while all
    // nine bullets remain; 27 frames later the eight near ones are gone and the far one is still
    // there.
    ASSERT_EQ(ship->GetState(), Object_Player::kMissed);
    EXPECT_EQ(world->GetPlayerShots().GetLive().size(), 1u);
    EXPECT_EQ(world->GetEnemyBullets().GetLive().size(), 9u);
    for (int i = 0; i < 27; ++i) Frame();
    EXPECT_EQ(world->GetEnemyBullets().GetLive().size(), 1u);
    EXPECT_TRUE(world->GetEnemyBullets().IsInPlay(far));
    EXPECT_TRUE(world->GetPlayerShots().GetLive().empty());  // the wave has gone
}

TEST_F(StageEnemyTest, ShotsHurtEnemiesUntilTheyDie) {
    GetPlayStatus().highScore = 1;  // a new game keeps the best score of earlier ones
    Object_Enemy* enemy = Enemy(100, 100);
    ASSERT_NE(enemy, nullptr);
    // Three shots of power 2 lie in a column 1 px apart over an enemy of HP 3.
    for (int i = 0; i < 3; ++i) world->NewBullet(100, 100 + i, 4, true, 2, nullptr);
    Frame();
    // Two hits deal 4 against HP 3, so the enemy dies on the second hit.
    EXPECT_TRUE(enemy->IsDead());
    EXPECT_FALSE(world->GetEnemies().IsInPlay(enemy));
    EXPECT_EQ(world->GetPlayerShots().GetLive().size(), 1u);  // the third never touched a live enemy
    EXPECT_EQ(SoundCount("ENEMY_HIT1"), 2);
    EXPECT_EQ(EffectCount("effect_spark"), 2);
    EXPECT_EQ(GetPlayStatus().score, 2);
    // The high score follows the score up from 1 to 2.
    EXPECT_EQ(GetPlayStatus().highScore, 2);
    // Its item was dropped in the enemy step and moved in the item step of the same frame.
    ASSERT_EQ(world->GetItems().GetLive().size(), 1u);
    EXPECT_NE(world->GetItems().GetLive().front()->GetPosVector(), (Vec2{100, 100}));
}

TEST_F(StageEnemyTest, LaserAndCancelProofShotsStayAndSoundTheSecondHit) {
    Object_Enemy* enemy = Enemy(100, 100);
    // The cancel-proof shot sits on the enemy; the beam from (100, 300), with length 600 and angle
    // -512, reaches it from below.
    Object_Bullet* proof = world->NewBullet(100, 100, 4, true, 1, nullptr);
    proof->SetCancelProof(true);
    Object_Bullet* beam = world->NewBullet(100, 300, 10, true, 1, nullptr);
    beam->SetLaser(5, 600, -512);
    Frame();
    // HP 3, less one for each shot, leaves 1; both shots stay live after hitting.
    EXPECT_EQ(enemy->GetHP(), 1);
    EXPECT_EQ(SoundCount("ENEMY_HIT2"), 2);
    EXPECT_EQ(EffectCount("effect_redwave"), 1);
    EXPECT_EQ(world->GetPlayerShots().GetLive().size(), 2u);
}

TEST_F(StageEnemyTest, BodyContactUnlessInvincibleAndTheNearestEnemy) {
    Object_Enemy* farEnemy = Enemy(kPx + 100, kPy);
    // With the second timer set to 2 and reset, enemy bodies are not tested in the first frame.
    ship->GetSecondTimer().SetMax(2);
    ship->GetSecondTimer().Reset();
    Object_Enemy* onPlayer = Enemy(kPx, kPy);
    Frame();
    EXPECT_EQ(ship->GetState(), Object_Player::kNormal);
    EXPECT_EQ(world->GetHomingTarget(), nullptr);  // not tested while invincible
    Frame();
    // In the second frame the enemy on the ship kills it and is recorded as the nearest enemy at
    // distance 0, ahead of the one 100 px away.
    EXPECT_EQ(ship->GetState(), Object_Player::kDying);
    EXPECT_EQ(world->GetHomingTarget(), onPlayer);
    EXPECT_EQ(world->nearestDistance, 0);

    // The record stays when the enemy dies, until the object is reused.
    onPlayer->Kill(true);
    Frame();
    EXPECT_EQ(world->GetHomingTarget(), onPlayer);
    EXPECT_TRUE(onPlayer->IsDead());
    (void)farEnemy;
}

TEST_F(StageEnemyTest, DuringTalkEnemiesMoveButTakeNoHitsAndTouchNoOne) {
    services.talkRunning = true;
    Object_Enemy* enemy = Enemy(kPx, kPy);
    enemy->SetVelocity(0, 1);
    world->NewBullet(kPx, kPy, 4, true, 2, nullptr);
    Frame();
    // The enemy moves 1 px in the talk frame; it keeps HP 3, the ship stays normal and the shot on
    // it stays live.
    EXPECT_EQ(enemy->GetY(), kPy + 1);
    EXPECT_EQ(enemy->GetHP(), 3);
    EXPECT_EQ(ship->GetState(), Object_Player::kNormal);
    EXPECT_EQ(world->GetPlayerShots().GetLive().size(), 1u);
}

TEST_F(StageEnemyTest, WhatEnemiesSpawnJoinsTheFrameInOrder) {
    Object_Enemy* parent = Enemy(100, 100);
    Object_Enemy* child = nullptr;
    Object_Bullet* bullet = nullptr;
    // This mover runs during the parent's update, in the enemy step.
    parent->AddMover(std::make_unique<CallOnce>([&](Object_Movable&) {
        child = Enemy(200, 100);
        child->SetVelocity(0, 2);
        bullet = world->NewBullet(300, 100, 2, false, 1, nullptr);
        bullet->SetVelocity(0, 3);
    }));
    Frame();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetY(), 102);   // an enemy spawned by an enemy moves in the same frame
    EXPECT_EQ(bullet->GetY(), 100);  // a bullet fired in the enemy step moves next frame
    Frame();
    // The bullet reads 100 and then 103, so its first step of 3 comes one frame late.
    EXPECT_EQ(bullet->GetY(), 103);
}

TEST_F(StageEnemyTest, TheEnemyPoolRunsOutAndUnknownTypesSpawnNothing) {
    // With two enemy slots, the third spawn gets null. Unknown names give null for both enemies
    // and bosses, and a failed boss leaves bossActive unset.
    MakeStage({2, 1, 1, 1});
    ASSERT_NE(Enemy(1, 1), nullptr);
    ASSERT_NE(Enemy(1, 1), nullptr);
    EXPECT_EQ(Enemy(1, 1), nullptr);
    EXPECT_EQ(world->NewEnemy(1, 1, NameId("nobody"), {}), nullptr);
    EXPECT_EQ(world->NewBoss(1, 1, NameId("nobody"), {}), nullptr);
    EXPECT_FALSE(world->bossActive);
}

TEST_F(StageEnemyTest, TheBossTakesOneHitPerBulletPerFrameThroughItsChildren) {
    Object_Boss* boss = world->NewBoss(100, 100, NameId("blob"), {});
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(world->bossActive);
    Object_Enemy* child = Enemy(100, 100);
    // The child takes the boss as its mother with a factor of 1.0.
    ASSERT_TRUE(child->SetMother(boss, 1.0f, false));
    Object_Bullet* proof = world->NewBullet(100, 100, 4, true, 1, nullptr);
    proof->SetCancelProof(true);
    // One cancel-proof shot of power 1 lies over both, yet each frame the boss loses 1, not 2,
    // though the shot touches both boss and child.
    Frame();
    EXPECT_EQ(boss->GetHP(), 2);
    EXPECT_EQ(child->GetHP(), 2);
    Frame();
    EXPECT_EQ(boss->GetHP(), 1);
}

TEST_F(StageEnemyTest, ABossThatEndsItselfTakesNoHitsThatFrame) {
    Object_Boss* boss = world->NewBoss(kPx, kPy, NameId("blob"), {});
    // As in the body-contact test, the second timer keeps enemy bodies untested in the first
    // frame.
    ship->GetSecondTimer().SetMax(2);
    ship->GetSecondTimer().Reset();
    // Mover_Disappear(1) leaves the boss alive after the first frame and ends it in the second.
    boss->AddMover(std::make_unique<Mover_Disappear>(1));
    Frame();
    ASSERT_FALSE(boss->IsDead());
    world->NewBullet(kPx, kPy, 4, true, 1, nullptr);
    Frame();  // the boss disappears in its own update
    EXPECT_TRUE(boss->IsDead());
    // The shot placed on the boss makes no hit sound and stays, and the ship is untouched.
    EXPECT_EQ(SoundCount("ENEMY_HIT1"), 0);
    EXPECT_EQ(world->GetPlayerShots().GetLive().size(), 1u);
    EXPECT_EQ(ship->GetState(), Object_Player::kNormal);
}

// A beam hits an object of radius 0 that lies across it, so only the boss's own
// radius keeps a boss without one out of reach.
TEST_F(StageEnemyTest, ABossWithoutAHitRadiusTakesNoHitsEvenFromABeam) {
    // Its script runs on: a boss whose script has ended is kept within reach.
    dir.Write("data/enemy/shielded.lua",
              "setting = { name = 'shielded', hp = 3, r = 8 }\nfunction main() while true do Wait(0) end end\n");
    LoadEnemyDefinition("data/enemy/shielded.lua");
    Object_Boss* boss = world->NewBoss(100, 100, NameId("shielded"), {});
    ASSERT_NE(boss, nullptr);
    // The radius is set to 0 after creation, on a boss whose definition gives r = 8.
    boss->SetHitRadius(0);
    Object_Bullet* beam = world->NewBullet(100, 300, 10, true, 1, nullptr);
    beam->SetLaser(5, 600, -512);
    Frame();
    // The beam runs over it, yet HP stays 3 and no hit sound plays.
    EXPECT_EQ(boss->GetHP(), 3);
    EXPECT_EQ(SoundCount("ENEMY_HIT2"), 0);
}

// The storage of an object's life goes before the object starts again under
// a new id, however that life ended: a boss killed, or replaced by the next
// while it lives (which nothing else ends).
TEST_F(StageEnemyTest, ABossStartedAgainTakesTheStorageOfItsLastLifeAlong) {
    lua_State* L = GetScriptState();
    // Reads the 'mark' entry of the given id's storage as a string, or "nil" when it is absent,
    // and pops the one result so the Lua stack stays level between calls.
    const auto markOf = [L](int32_t id) {
        const std::string code = "return getStorageElem(" + std::to_string(id) + ", 'mark')";
        EXPECT_EQ(luaL_dostring(L, code.c_str()), 0) << lua_tostring(L, -1);
        const std::string mark = lua_isnil(L, -1) ? "nil" : lua_tostring(L, -1);
        lua_pop(L, 1);
        return mark;
    };
    const struct {
        const char* name;
        bool killed;
    } ways[] = {{"killed, then a new boss", true}, {"replaced while it lives", false}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        Object_Boss* boss = world->NewBoss(100, 100, NameId("blob"), {});
        ASSERT_NE(boss, nullptr);
        const int32_t id = boss->GetId();
        // Opens the boss's storage by its id and sets mark there.
        const std::string mark = "__pop_storage(" + std::to_string(id) + ") Storage.mark = 'set'";
        ASSERT_EQ(luaL_dostring(L, mark.c_str()), 0) << lua_tostring(L, -1);
        ASSERT_EQ(markOf(id), "set");
        // Only the first way kills the boss; the second makes the next boss while this one still
        // lives.
        if (way.killed) boss->SetDead(true);
        // There is one boss object, so NewBoss hands back the same one under a new id, and the old
        // id's mark is gone.
        ASSERT_EQ(world->NewBoss(100, 100, NameId("blob"), {}), boss);
        EXPECT_NE(boss->GetId(), id);
        EXPECT_EQ(markOf(id), "nil");
    }
}

TEST_F(StageEnemyTest, ClearEmptiesEveryPoolAndTheControleeStack) {
    Enemy(100, 100);
    world->NewBoss(100, 100, NameId("blob"), {});
    EnemyBullet(10, 10);
    PlayerShot(10, 10, 3);
    world->NewItem(10, 10, 0, true);
    Frame();
    // Pushes the boss onto the controlee stack so Clear has something to empty.
    RegistObject(&world->GetBoss());
    world->Clear();
    // Clear puts the frame back to 0, ends the boss and returns every object, so the free counts
    // match the default pool sizes.
    EXPECT_EQ(world->frame, 0);
    EXPECT_FALSE(world->bossActive);
    EXPECT_TRUE(world->GetBoss().IsDead());
    EXPECT_EQ(GetControleeStackSize(), 0u);
    EXPECT_EQ(world->GetEnemies().GetFreeCount(), 100u);
    EXPECT_EQ(world->GetItems().GetFreeCount(), 300u);
    EXPECT_EQ(world->GetEnemyBullets().GetFreeCount(), 500u);
    EXPECT_EQ(world->GetPlayerShots().GetFreeCount(), 150u);
    EXPECT_TRUE(world->GetEnemies().GetLive().empty());
}
