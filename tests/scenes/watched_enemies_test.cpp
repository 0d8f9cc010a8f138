// A stage that holds its timeline while its boss or its mid-boss lives always
// goes on: whatever the enemy's script left when it ended, by an error or by
// returning, a ship that then fires from below it shoots it down, and an enemy
// that dies as its mother does takes its storage along. A mid-boss whose
// script returns is still free to leave the field as it was made to; one that
// then stands still out of reach is brought within it. A watch whose enemy
// lives on without the key it judges by lets the timeline go on, and says so.
#include <gtest/gtest.h>

#include <string>

extern "C" {
#include <lauxlib.h>
}

#include "core/input.h"
#include "core/script_host.h"
#include "core/play_status.h"
#include "scenes/stage_scene_fixture.h"
#include "support/undying_ship.h"
#include "world/object_player.h"
#include "world/stage.h"

namespace {

using Scene::StageScene;

constexpr int kStage = 7;  // a stage with no files of the game's own
// The wards' HP: enough to outlast the frames in which, with nothing to keep
// them in reach, they would still pass through the ship's fire.
constexpr int kHP = 6000;
// Far more than a fight with such an enemy at full power takes.
constexpr int kBudget = 3000;

struct WatchRow {
    const char* name;
    bool boss;          // spawned with SpawnBoss and watched with WatchBoss; else SpawnGuard, WatchGuard
    const char* ward;   // data/enemy/ward.lua
    bool shoot;         // the ship fires from below it once its script has ended
};

void PrintTo(const WatchRow& row, std::ostream* out) { *out << row.name; }

// Helpers the wards spawn: one that never dies and cannot be hit, one that dies by itself.
const char kHelpers[] =
    "setting = { name = 'keeper', graph = 'enemy6', hp = 10, r = 0, item = { 0, 0, 0, 0 } }\n"
    "function main() while true do Wait(0) end end\n";
// One that was to lift a ward's shield (the ward's id is its argument), and
// fails first.
const char kLifter[] =
    "setting = { name = 'lifter', graph = 'enemy6', hp = 10, r = 0, item = { 0, 0, 0, 0 } }\n"
    "function main() Wait(30) SetSpriteZom(1.2) WithObject(Argv(0), function() SetHitR(24) end) end\n";
const char kShortLived[] =
    "setting = { name = 'mayfly', graph = 'enemy6', hp = 10, r = 0, item = { 0, 0, 0, 0 } }\n"
    "function main() Wait(90) Die() end\n";

const WatchRow kRows[] = {
    // The boss sways by its velocity and a typo ends its script mid-sway: it
    // drifts left for good, where the ship cannot follow.
    {"BossFailingMidSway", true,
     "setting = { name = 'ward', graph = 'boss1', hp = 6000, r = 32, item = { 0, 0, 0, 0 } }\n"
     "initialize = InitializeBoss\n"
     "function main()\n"
     "  Storage.alive = 1\n"
     "  EnterAsBoss(60, 100, 6000, 'WARD', {})\n"
     "  SetVelocity(-4, 0)\n"
     "  Wait(30)\n"
     "  SetVelocty(4, 0)\n"
     "end\n",
     true},
    // A type with r = 0 that gives its radius in main, after its gauge.
    {"BossOfNoRadiusFailingBeforeItGivesOne", true,
     "setting = { name = 'ward', graph = 'boss1', hp = 6000, r = 0, item = { 0, 0, 0, 0 } }\n"
     "function main()\n"
     "  Storage.alive = 1\n"
     "  AddMover(Mover.MoveTo, 60, 192, 100, 0.5)\n"
     "  Wait(60)\n"
     "  AttachBossHPGauge(0, 6000, 'WARD')\n"
     "  SetSpriteZom(1.2)\n"
     "  SetHitR(32)\n"
     "  while true do Wait(0) end\n"
     "end\n",
     true},
    // A mover still running carries it down the field.
    {"BossFallingWhenItsScriptFails", true,
     "setting = { name = 'ward', graph = 'boss1', hp = 6000, r = 32, item = { 0, 0, 0, 0 } }\n"
     "initialize = InitializeBoss\n"
     "function main()\n"
     "  Storage.alive = 1\n"
     "  EnterAsBoss(60, 100, 6000, 'WARD', {})\n"
     "  AddMover(Mover.Accelerate, -1, 0, 0.2)\n"
     "  Wait(40)\n"
     "  SetSpriteZom(1.2)\n"
     "end\n",
     true},
    // It rides on a helper that flies off the field.
    {"BossRidingAHelperOffTheField", true,
     "setting = { name = 'ward', graph = 'boss1', hp = 6000, r = 32, item = { 0, 0, 0, 0 } }\n"
     "initialize = InitializeBoss\n"
     "function main()\n"
     "  Storage.alive = 1\n"
     "  EnterAsBoss(60, 100, 6000, 'WARD', {})\n"
     "  local carrier = CreateEnemy(GetX(), GetY(), 'keeper')\n"
     "  WithObject(carrier, function() SetVelocity(0, -6) end)\n"
     "  setFollowee(carrier, true)\n"
     "  SetSpriteZom(1.2)\n"
     "end\n",
     true},
    // An HP callback heals it and registers itself again, and its script has
    // ended: nothing it runs after that may lift its hit points.
    {"BossHealedByItsCallbackAfterItsScriptEnded", true,
     "setting = { name = 'ward', graph = 'boss1', hp = 6000, r = 32, item = { 0, 0, 0, 0 } }\n"
     "initialize = InitializeBoss\n"
     "local function heal() SetHP(6000) SetHPCallback(5800, heal) end\n"
     "function main()\n"
     "  Storage.alive = 1\n"
     "  EnterAsBoss(60, 100, 6000, 'WARD', {})\n"
     "  SetHPCallback(5800, heal)\n"
     "end\n",
     true},
    // Its mother dies: so does it, while its script still runs.
    {"BossDyingWithItsMother", true,
     "setting = { name = 'ward', graph = 'boss1', hp = 6000, r = 32, item = { 0, 0, 0, 0 } }\n"
     "initialize = InitializeBoss\n"
     "function main()\n"
     "  Storage.alive = 1\n"
     "  EnterAsBoss(60, 100, 6000, 'WARD', {})\n"
     "  setMother(CreateEnemy(100, 60, 'mayfly'), false)\n"
     "  while true do Wait(0) end\n"
     "end\n",
     false},
    // It shields itself while a helper lives, and then fails (EnemyAlive is a
    // stage script's function).
    {"MidBossShieldedWhenItsScriptFails", false,
     "setting = { name = 'ward', graph = 'enemy7', hp = 6000, r = 24, item = { 0, 0, 0, 0 } }\n"
     "function main()\n"
     "  Storage.alive = 1\n"
     "  AddMover(Mover.MoveTo, 60, GetX(), 110, 0.5)\n"
     "  Wait(60)\n"
     "  AttachRingHPGauge(0, 6000)\n"
     "  SetHitR(0)\n"
     "  local helper = CreateEnemy(100, 60, 'keeper')\n"
     "  while EnemyAlive(helper) do Wait(0) end\n"
     "  SetHitR(24)\n"
     "end\n",
     true},
    // Its entrance takes it beside the field, where it stops as its script
    // fails: far inside the area, where nothing dies of leaving it.
    {"MidBossStoppedBesideTheFieldWhenItsScriptFails", false,
     "setting = { name = 'ward', graph = 'enemy7', hp = 6000, r = 24, item = { 0, 0, 0, 0 } }\n"
     "function main()\n"
     "  Storage.alive = 1\n"
     "  AddMover(Mover.MoveTo, 60, -60, 110, 0.5)\n"
     "  Wait(60)\n"
     "  SetSpriteZom(1.2)\n"
     "end\n",
     true},
    // Its script shows its gauge, shields it and returns.
    {"MidBossShieldedAsItsScriptReturns", false,
     "setting = { name = 'ward', graph = 'enemy7', hp = 6000, r = 24, item = { 0, 0, 0, 0 } }\n"
     "function main()\n"
     "  Storage.alive = 1\n"
     "  AddMover(Mover.MoveTo, 60, GetX(), 110, 0.5)\n"
     "  Wait(60)\n"
     "  AttachRingHPGauge(0, 6000)\n"
     "  SetHitR(0)\n"
     "end\n",
     true},
    // It leaves lifting its shield to a helper, whose script fails first.
    {"MidBossLeavingItsShieldToAHelperThatFails", false,
     "setting = { name = 'ward', graph = 'enemy7', hp = 6000, r = 24, item = { 0, 0, 0, 0 } }\n"
     "function main()\n"
     "  Storage.alive = 1\n"
     "  AddMover(Mover.MoveTo, 60, GetX(), 110, 0.5)\n"
     "  Wait(60)\n"
     "  AttachRingHPGauge(0, 6000)\n"
     "  SetHitR(0)\n"
     "  CreateEnemyWithParams(100, 60, 'lifter', GetObjectID())\n"
     "end\n",
     true},
    {"MidBossFlooredAsItsScriptReturns", false,
     "setting = { name = 'ward', graph = 'enemy7', hp = 6000, r = 24, item = { 0, 0, 0, 0 } }\n"
     "function main()\n"
     "  Storage.alive = 1\n"
     "  AddMover(Mover.MoveTo, 60, GetX(), 110, 0.5)\n"
     "  Wait(60)\n"
     "  SetMinimumHP(1)\n"
     "end\n",
     true},
    {"MidBossImmuneToShotsAsItsScriptReturns", false,
     "setting = { name = 'ward', graph = 'enemy7', hp = 6000, r = 24, item = { 0, 0, 0, 0 } }\n"
     "function main()\n"
     "  Storage.alive = 1\n"
     "  AddMover(Mover.MoveTo, 60, GetX(), 110, 0.5)\n"
     "  Wait(60)\n"
     "  SetAntiBullet(true)\n"
     "end\n",
     true},
    // An HP callback heals it and registers itself again.
    {"MidBossHealedByItsCallbackAfterItsScriptReturned", false,
     "setting = { name = 'ward', graph = 'enemy7', hp = 6000, r = 24, item = { 0, 0, 0, 0 } }\n"
     "local function heal() SetHP(6000) SetHPCallback(5800, heal) end\n"
     "function main()\n"
     "  Storage.alive = 1\n"
     "  AddMover(Mover.MoveTo, 60, GetX(), 110, 0.5)\n"
     "  Wait(60)\n"
     "  SetHPCallback(5800, heal)\n"
     "end\n",
     true},
    // Its post is beside the field, far inside the area.
    {"MidBossParkedBesideTheFieldAsItsScriptReturns", false,
     "setting = { name = 'ward', graph = 'enemy7', hp = 6000, r = 24, item = { 0, 0, 0, 0 } }\n"
     "function main()\n"
     "  Storage.alive = 1\n"
     "  AddMover(Mover.MoveTo, 60, -60, 110, 0.5)\n"
     "  Wait(60)\n"
     "end\n",
     true},
    // A mover takes it there after its script has returned.
    {"MidBossCarriedBesideTheFieldAfterItsScriptReturns", false,
     "setting = { name = 'ward', graph = 'enemy7', hp = 6000, r = 24, item = { 0, 0, 0, 0 } }\n"
     "function main()\n"
     "  Storage.alive = 1\n"
     "  AddMover(Mover.MoveTo, 60, GetX(), 110, 0.5)\n"
     "  Wait(60)\n"
     "  AddMover(Mover.MoveTo, 20, -60, 110, 0.5)\n"
     "end\n",
     true},
    // It rides a helper that takes it there and stays.
    {"MidBossRidingAHelperThatStopsBesideTheField", false,
     "setting = { name = 'ward', graph = 'enemy7', hp = 6000, r = 24, item = { 0, 0, 0, 0 } }\n"
     "function main()\n"
     "  Storage.alive = 1\n"
     "  AddMover(Mover.MoveTo, 60, GetX(), 110, 0.5)\n"
     "  Wait(60)\n"
     "  local carrier = CreateEnemy(GetX(), GetY(), 'keeper')\n"
     "  WithObject(carrier, function() AddMover(Mover.MoveTo, 20, -60, 110, 0.5) end)\n"
     "  setFollowee(carrier, true)\n"
     "end\n",
     true},
    // Its script returns as it backs off, untouched: it leaves, and so its
    // stage goes on.
    {"MidBossBackingOffAsItsScriptReturns", false,
     "setting = { name = 'ward', graph = 'enemy7', hp = 6000, r = 24, item = { 0, 0, 0, 0 } }\n"
     "function main()\n"
     "  Storage.alive = 1\n"
     "  AddMover(Mover.MoveTo, 60, GetX(), 110, 0.5)\n"
     "  Wait(90)\n"
     "  AddMover(Mover.Accelerate, -1, 0, -0.1)\n"
     "end\n",
     false},
};

class WatchedEnemies : public StageSceneTest, public testing::WithParamInterface<WatchRow> {};

TEST_P(WatchedEnemies, AreShotDownOrGoneAndTheStageGoesOn) {
    const WatchRow& row = GetParam();
    WriteEnemy("ward", row.ward);
    WriteEnemy("keeper", kHelpers);
    WriteEnemy("mayfly", kShortLived);
    WriteEnemy("lifter", kLifter);
    LoadGame();
    const std::string watch = row.boss ? "Boss" : "Guard";
    WriteStage(kStage, "1,CALL,Spawn" + watch + ",ward,192,-40,alive\n" +  //
                           "2,CALL,Watch" + watch + ",100\n" +             //
                           "2,GOTO,1\n" +                                  //
                           "101,CLEAR\n");
    GetPlayStatus().stage = kStage;

    int clearedAt = -1;
    bool firing = false;
    bool hit = false;
    afterUpdate = [&](int u) {
        StageScene* scene = Current();
        if (!scene || clearedAt >= 0) return;
        if (scene->state() == StageScene::kStageClear) {
            clearedAt = u;
            kit().closeAfterPumps = kit().pumps + 1;
            return;
        }
        GetPlayStatus().power = kMaxPower;
        Object_Player& ship = scene->stage().GetPlayer();
        KeepInvincible(ship);
        // Under the ward, as far as the ship can go.
        const Object_Enemy* ward = nullptr;
        if (row.boss) {
            if (scene->stage().bossActive && !scene->stage().GetBoss().IsDead()) ward = &scene->stage().GetBoss();
        } else {
            for (const Object_Enemy* enemy : scene->stage().GetEnemies().GetLive())
                if (enemy->GetDefinitionName() == "ward") ward = enemy;
        }
        if (!ward) return;
        ship.SetPos(ward->GetPosition().x, ship.GetY());
        hit = hit || ward->GetHP() < kHP;
        if (row.shoot && !firing && ward->IsThreadFinished()) {
            firing = true;
            Hold(kKeyZ, u + 1, kBudget);
        }
    };
    testing::internal::CaptureStderr();
    Run(new StageScene(), kBudget);
    const std::string log = testing::internal::GetCapturedStderr();

    ASSERT_GE(clearedAt, 0) << "the stage never went on\n" << log;
    EXPECT_EQ(hit, row.shoot) << log;
}

INSTANTIATE_TEST_SUITE_P(Rows, WatchedEnemies, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<WatchRow>& info) { return info.param.name; });

struct KeyRow {
    const char* name;
    const char* key;      // the key SpawnBoss is given; null for none
    const char* main;     // the boss's main, after it sets Storage.alive
    const char* said;     // what the watch says, once, at its line; null for nothing
    bool olderCommon = false;  // the global state's common.lua keeps no record of the keys
};

void PrintTo(const KeyRow& row, std::ostream* out) { *out << row.name; }

const KeyRow kKeyRows[] = {
    {"KeyWithATypo", "alvie", "while true do Wait(0) end",
     "data/stage/stage7.csv:2: the watched enemy \"kestrel\" still lives, but its script has never set "
     "Storage.alvie, the key the watch judges it by; the timeline goes on as though it were gone"},
    {"NoKey", nullptr, "while true do Wait(0) end",
     "data/stage/stage7.csv:2: the watched enemy \"kestrel\" still lives, but the watch has no key to judge it "
     "by; the timeline goes on as though it were gone"},
    // A way to end the hold while it lives.
    {"KeyItsScriptClears", "alive", "Storage.alive = nil while true do Wait(0) end", nullptr},
    {"EnemyGone", "alive", "Die()", nullptr},
    // Where the keys it has held are not known, nothing is said.
    {"StorageWithAMetatableOfItsOwn", "alvie", "setmetatable(Storage, {}) while true do Wait(0) end", nullptr},
    {"OlderCommonScript", "alvie", "while true do Wait(0) end", nullptr, true},
};

class WatchKeys : public StageSceneTest, public testing::WithParamInterface<KeyRow> {};

// Two watches one after the other, each let go at once: the second finds the
// same mistake, already said.
TEST_P(WatchKeys, SayOnceAtTheWatchsLineWhenTheirEnemyLivesWithTheKeyNeverSet) {
    const KeyRow& row = GetParam();
    WriteEnemy("kestrel", std::string("setting = { name = 'kestrel', graph = 'boss1', hp = 100, r = 32, "
                                      "item = { 0, 0, 0, 0 } }\n"
                                      "function main()\n  Storage.alive = 1\n  ") +
                              row.main + "\nend\n");
    LoadGame();
    if (row.olderCommon) {
        ASSERT_EQ(luaL_dostring(GetScriptState(), "storageNeverHeld = nil"), 0);
    }
    WriteStage(kStage, std::string("1,CALL,SpawnBoss,kestrel,192,110") + (row.key ? std::string(",") + row.key : "") +
                           "\n2,CALL,WatchBoss,10\n2,GOTO,1\n11,CALL,WatchBoss,20\n11,GOTO,10\n21,CLEAR\n");
    GetPlayStatus().stage = kStage;
    bool cleared = false;
    afterUpdate = [&](int) {
        StageScene* scene = Current();
        if (!scene || cleared || scene->state() != StageScene::kStageClear) return;
        cleared = true;
        kit().closeAfterPumps = kit().pumps + 1;
    };
    testing::internal::CaptureStderr();
    Run(new StageScene(), 120);
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(cleared) << "the watches held the timeline\n" << log;
    if (row.said) {
        const size_t at = log.find(row.said);
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.find("the watched enemy", at + std::string(row.said).size()), std::string::npos)
            << "said twice\n" << log;
    } else {
        EXPECT_EQ(log.find("the watched enemy"), std::string::npos) << log;
        EXPECT_EQ(log.find("script error"), std::string::npos) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, WatchKeys, testing::ValuesIn(kKeyRows),
                         [](const testing::TestParamInfo<KeyRow>& info) { return info.param.name; });

}  // namespace
