// Our system.lua's bosses: one held untouchable by InitializeBoss takes hits
// once its HP gauge is attached, whichever way its script attaches it and
// whatever it does to its movers after, and not before; the frame its gauge
// first shows still shows it whole. One whose script ends before its gauge
// takes hits all the same, and a radius its script sets after its gauge is
// the one it keeps while its script runs. Once its script has ended, nothing
// it left (a shield, a floor on its HP, a way off the field, no radius of its
// type's) keeps it from being shot down; so it is with an enemy its stage
// watches once that one's script has ended, but for its place when it returned.
// What the rule overrules of a later call is said once, at the call's line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "display/graphic_definitions.h"
#include "script/enemy_module_fixture.h"

namespace {

class OurBosses : public EnemyModuleTest {
protected:
    // A fresh world and the boss of a new type, at the middle of the field.
    Object_Boss* NewBoss(const std::string& type, const std::string& code, int hp, int radius) {
        world->Clear();
        scene.gauges.clear();
        DefineType(type, code, hp, radius);
        return world->NewBoss(kX, kY, NameId(type.c_str()), {});
    }
    // One frame with the player's shot held on the boss: a shot that does not hit stays
    // where it is.
    void ShotFrame() {
        PlayerShot(kX, kY, 4);
        Frame();
    }

    static constexpr double kX = 192, kY = 100;
};

struct EntranceCase {
    const char* name;
    const char* code;  // the type's functions
};

TEST_F(OurBosses, TakeHitsFromTheFrameAfterTheirGaugeIsAttachedHoweverTheirScriptGetsThere) {
    const EntranceCase cases[] = {
        {"with EnterAsBoss",
         "initialize = InitializeBoss\n"
         "function main() EnterAsBoss(20, 100, 100, 'BOSS', { 50 }) while true do Wait(0) end end\n"},
        {"after an entrance of its own",
         "initialize = InitializeBoss\n"
         "function main() Wait(20) AttachBossHPGauge(0, 100, 'BOSS') while true do Wait(0) end end\n"},
        {"then its script ends",
         "initialize = InitializeBoss\n"
         "function main() Wait(20) AttachBossHPGauge(0, 100, 'BOSS') end\n"},
        // Stopping an entrance glide by clearing the movers is ordinary boss code.
        {"then clears its movers",
         "initialize = InitializeBoss\n"
         "function main() Wait(20) AttachBossHPGauge(0, 100, 'BOSS') ClearMover() while true do Wait(0) end end\n"},
        {"then clears its movers a frame later",
         "initialize = InitializeBoss\n"
         "function main() Wait(20) AttachBossHPGauge(0, 100, 'BOSS') Wait(0) ClearMover() while true do Wait(0) end "
         "end\n"},
        {"in its initialize",
         "function initialize() InitializeBoss() AttachBossHPGauge(0, 100, 'BOSS') end\n"
         "function main() while true do Wait(0) end end\n"},
    };
    constexpr int kRadius = 20;
    for (const EntranceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Object_Boss* boss = NewBoss("boss" + std::to_string(&c - cases), c.code, 100, kRadius);
        ASSERT_NE(boss, nullptr);
        EXPECT_LE(boss->GetHitRadius(), 0) << "hittable at its spawn";
        // A boss is spawned by the stage's timeline, which runs before the world's
        // update in the same frame: a gauge attached at the spawn first shows
        // after the first update.
        int gaugeFrame = scene.gauges.empty() ? -1 : 1;
        int hitFrame = -1;
        for (int frame = 1; frame <= 40 && hitFrame < 0; ++frame) {
            ShotFrame();
            if (gaugeFrame < 0 && !scene.gauges.empty()) gaugeFrame = frame;
            if (boss->GetHP() < 100) hitFrame = frame;
        }
        ASSERT_GE(gaugeFrame, 0) << "no gauge";
        EXPECT_EQ(hitFrame, gaugeFrame + 1) << "hit first on frame " << hitFrame << ", gauge on frame " << gaugeFrame;
        EXPECT_EQ(boss->GetHitRadius(), kRadius) << "its radius is its own again";
    }
}

// A boss whose script ends before its gauge is attached, by an error (a typo in
// its entrance, as in a modder's first try) or by returning, gets back its
// radius on the frame its script ends: it dies of its hits, and its storage,
// by which the stage watches its boss, goes with it.
TEST_F(OurBosses, TakeHitsFromTheFrameTheirScriptEndsWithoutAGauge) {
    const EntranceCase cases[] = {
        {"fails before its gauge",
         "initialize = InitializeBoss\n"
         "function main() Wait(5) SetSpriteZom(1.2) AttachBossHPGauge(0, 5, 'BOSS') while true do Wait(0) end end\n"},
        {"returns before its gauge", "initialize = InitializeBoss\nfunction main() Wait(5) end\n"},
        {"has no main", "initialize = InitializeBoss\n"},
    };
    constexpr int kHP = 5;
    for (const EntranceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Object_Boss* boss = NewBoss("ended" + std::to_string(&c - cases), c.code, kHP, 20);
        ASSERT_NE(boss, nullptr);
        const std::string phase = "getStorageElem(" + std::to_string(boss->GetId()) + ", 'phase')";
        EXPECT_EQ(Number(phase), 1);
        testing::internal::CaptureStderr();
        int endFrame = -1;
        int hitFrame = -1;
        for (int frame = 1; frame <= 40 && !boss->IsDead(); ++frame) {
            ShotFrame();
            if (endFrame < 0 && boss->IsThreadFinished()) endFrame = frame;
            if (hitFrame < 0 && boss->GetHP() < kHP) hitFrame = frame;
        }
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(scene.gauges.empty());
        ASSERT_GE(endFrame, 0) << "its script never ended";
        EXPECT_EQ(hitFrame, endFrame) << "hit first on frame " << hitFrame << ", script ended on frame " << endFrame;
        EXPECT_TRUE(boss->IsDead());
        EXPECT_EQ(Number(phase + " == nil and 1 or 0"), 1) << "its storage is still there";
        EXPECT_EQ(errors.find("SetSpriteZom") != std::string::npos, &c == cases) << errors;
    }
}

// A boss that shields itself with SetHitR as its fight begins, in the step that
// attaches its gauge or the next, keeps the radius it chose: the one its gauge
// was to give back two steps later does not overrule it.
TEST_F(OurBosses, KeepTheRadiusTheirScriptSetsAfterTheirGauge) {
    const struct {
        const char* name;
        const char* afterGauge;  // the script's code right after the gauge
        int radius;
    } cases[] = {
        {"shielded in the same step", "SetHitR(0)", 0},
        {"shielded in the next step", "Wait(0) SetHitR(0)", 0},
        {"narrowed in the same step", "SetHitR(6)", 6},
        {"narrowed, then its script ends", "SetHitR(6) do return end", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Object_Boss* boss = NewBoss("shield" + std::to_string(&c - cases),
                                    std::string("initialize = InitializeBoss\n"
                                                "function main() Wait(5) AttachBossHPGauge(0, 100, 'BOSS') ") +
                                        c.afterGauge + " while true do Wait(0) end end\n",
                                    100, 20);
        ASSERT_NE(boss, nullptr);
        for (int frame = 1; frame <= 40; ++frame) ShotFrame();
        EXPECT_FALSE(scene.gauges.empty());
        EXPECT_EQ(boss->GetHitRadius(), c.radius);
        if (c.radius == 0) {
            EXPECT_EQ(boss->GetHP(), 100) << "hit through its shield";
        }
    }
}

// A boss whose script ends while it is shielded, floored or immune to shots --
// by one of a modder's ordinary mistakes, or by returning -- or that its HP
// callbacks shield after that, is shot down all the same: it dies, and its
// storage, by which its stage watches it, goes with it. So it is with a mod's
// own older system.lua, which the game asks nothing of when a script ends.
TEST_F(OurBosses, AreShotDownWhateverTheirScriptLeftWhenItEnded) {
    const struct {
        const char* name;
        const char* fight;  // main's code once its gauge is attached
        bool fails;
    } cases[] = {
        // EnemyAlive is a stage script's function: the enemy scripts have no such global.
        {"shielded while its helper lives, then fails",
         "SetHitR(0) local helper = CreateEnemy(100, 100, 'blob') "
         "while EnemyAlive(helper) do Wait(0) end SetHitR(20)",
         true},
        {"shielded, then returns", "SetHitR(0) Wait(3)", false},
        {"floored for its timed last phase, then fails",
         "SetMinimumHP(1) local fan = CreateCannon() SetCannonSpeed(fan, 'fast') Wait(600) SetMinimumHP(0)", true},
        {"floored, then returns", "SetMinimumHP(1)", false},
        {"immune to shots, then fails", "SetAntiBullet(true) SetSpriteZom(1.2)", true},
        {"shielded and floored by a callback after it failed",
         "SetHPCallback(10, function() SetHitR(0) SetMinimumHP(1) end) SetSpriteZom(1.2)", true},
    };
    constexpr int kHP = 30;
    for (const bool olderSystemScript : {false, true}) {
        if (olderSystemScript) Run("__main_ended = nil");
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (olderSystemScript ? ", older system.lua" : ""));
            Object_Boss* boss = NewBoss("ending" + std::to_string(&c - cases) + (olderSystemScript ? "b" : "a"),
                                        std::string("initialize = InitializeBoss\n"
                                                    "function main() Wait(5) AttachBossHPGauge(0, 30, 'BOSS') "
                                                    "Wait(3) ") +
                                            c.fight + " end\n",
                                        kHP, 20);
            ASSERT_NE(boss, nullptr);
            const std::string storage = "getStorageElem(" + std::to_string(boss->GetId()) + ", 'phase')";
            testing::internal::CaptureStderr();
            for (int frame = 1; frame <= 200 && !boss->IsDead(); ++frame) ShotFrame();
            const std::string errors = testing::internal::GetCapturedStderr();
            EXPECT_TRUE(boss->IsDead()) << "HP " << boss->GetHP() << ", radius " << boss->GetHitRadius();
            EXPECT_EQ(Number(storage + " == nil and 1 or 0"), 1) << "its storage is still there";
            // The script's own error, and nothing about the end of its script.
            EXPECT_EQ(errors.find("script error (dropped)") != std::string::npos, c.fails) << errors;
            EXPECT_EQ(errors.find("attempt to call a nil value"), std::string::npos) << errors;
        }
    }
}

// Once its script has ended, a boss stops at the edge of the player's reach
// however its velocity, a mover or a parent would take it past, and lets go
// of the parent where it stands; one whose script runs goes where it likes.
TEST_F(OurBosses, StopAtTheEdgeOfThePlayersReachOnceTheirScriptHasEnded) {
    const struct {
        const char* name;
        const char* fight;  // main's code once its gauge is attached
        double x, y;        // where it stands at the end
    } cases[] = {
        {"drifting left when it fails", "SetVelocity(-3, 0) Wait(10) SetVelocty(3, 0)", Object_Enemy::kReachLeft,
         kY},
        {"pushed down by a mover when it returns", "AddMover(Mover.Accelerate, -1, 0, 0.2)", kX,
         Object_Enemy::kReachBottom},
        {"gliding off the top when it fails", "AddMover(Mover.MoveTo, 30, 400, -300, 0) SetSpriteZom(1.2)",
         Object_Enemy::kReachRight, Object_Enemy::kReachTop},
        {"riding an enemy off to the right when it fails",
         "local carrier = CreateEnemy(GetX(), GetY(), 'blob') "
         "WithObject(carrier, function() SetVelocity(5, 0) end) setFollowee(carrier, true) Wait(40) "
         "SetSpriteZom(1.2)",
         Object_Enemy::kReachRight, kY},
        {"drifting left while its script runs", "SetVelocity(-3, 0) while true do Wait(0) end", kX - 3 * 160, kY},
    };
    DefineType("blob", "function main() while true do Wait(0) end end\n", 10, 8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Object_Boss* boss = NewBoss("edge" + std::to_string(&c - cases),
                                    std::string("initialize = InitializeBoss\n"
                                                "function main() Wait(5) AttachBossHPGauge(0, 30, 'BOSS') ") +
                                        c.fight + " end\n",
                                    30, 20);
        ASSERT_NE(boss, nullptr);
        testing::internal::CaptureStderr();
        Frames(6 + 160);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(boss->GetPosition(), (Vec2{c.x, c.y}));
        EXPECT_EQ(boss->GetFollowee(), nullptr);
        if (!boss->IsThreadFinished()) continue;
        for (int frame = 1; frame <= 60 && !boss->IsDead(); ++frame) {
            PlayerShot(boss->GetPosition().x, boss->GetPosition().y, 4);
            Frame();
        }
        EXPECT_TRUE(boss->IsDead());
    }
}

// A boss shielded until its main gives it a radius takes, once its main has
// failed before that, its type's r; for a type with r = 0, a third of the
// smaller side of its standing picture; with no picture, the radius an enemy
// is built with.
TEST_F(OurBosses, TakeTheirTypesRadiusElseTheirPictures) {
    const struct {
        const char* name;
        const char* key;  // the graphic's animation; null: the type names no graphic
        int w, h;
        int typeR;
        int radius;
    } cases[] = {
        {"standing picture", "MoveStop", 90, 60, 0, 20},
        {"a single picture", "Main", 48, 51, 0, 16},
        {"no picture", nullptr, 0, 0, 0, Object_Enemy::kBuiltHitRadius},
        {"a type's r beside its picture", "MoveStop", 90, 60, 14, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicRegistry::Instance().Clear();
        GraphicFrame frame;
        frame.w = c.w;
        frame.h = c.h;
        frame.duration = 1;
        if (c.key) GraphicRegistry::Instance().AddFrame("look", c.key, frame);
        const std::string type = "bare" + std::to_string(&c - cases);
        dir.Write("data/enemy/" + type + ".lua",
                  "setting = { name = '" + type + "', " + (c.key ? "graph = 'look', " : "") +
                      "hp = 30, r = " + std::to_string(c.typeR) +
                      ", item = { 0, 0, 0, 0 } }\n"
                      "function main() SetHitR(0) Wait(5) AttachBossHPGauge(0, 30, 'BOSS') SetSpriteZom(1.2) "
                      "SetHitR(25) end\n");
        LoadEnemyDefinition("data/enemy/" + type + ".lua");
        world->Clear();
        Object_Boss* boss = world->NewBoss(kX, kY, NameId(type.c_str()), {});
        ASSERT_NE(boss, nullptr);
        testing::internal::CaptureStderr();
        for (int frame = 1; frame <= 40 && !boss->IsDead(); ++frame) {
            ShotFrame();
            if (!boss->IsThreadFinished()) {
                EXPECT_EQ(boss->GetHitRadius(), 0);
            } else if (!boss->IsDead()) {
                EXPECT_EQ(boss->GetHitRadius(), c.radius);
            }
        }
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(boss->IsDead());
    }
    GraphicRegistry::Instance().Clear();
}

// An ordinary enemy whose script fails goes on with its velocity and leaves
// the area; one its stage watches stops at the edge of the player's reach.
TEST_F(OurBosses, LeaveOrdinaryEnemiesWhoseScriptFailsToDriftAway) {
    DefineType("drifter", "function main() SetVelocity(-5, 0) Wait(3) SetVelocty(0, 0) end\n", 30, 12);
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "watched" : "not watched");
        world->Clear();
        Object_Enemy* enemy = Spawn("drifter", kX, kY);
        ASSERT_NE(enemy, nullptr);
        if (watched) enemy->MarkWatched();
        testing::internal::CaptureStderr();
        Frames(200);
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(enemy->HasThreadFailed());
        EXPECT_EQ(world->GetEnemies().IsInPlay(enemy), watched);
        if (watched) {
            EXPECT_EQ(enemy->GetPosition(), (Vec2{Object_Enemy::kReachLeft, kY}));
        }
    }
}

// A call that the rule overrules once a boss's main has ended is said once on
// standard error, at the script's line -- a helper's that acts on the boss
// every frame, or the boss's own HP callback -- with the reference's section;
// nothing is said of a call that the rule leaves as it is.
TEST_F(OurBosses, SayOnceAtTheScriptsLineWhatTheRuleOverrulesOnceTheirMainHasEnded) {
    const struct {
        const char* name;
        const char* helper;    // the call the helper makes on the boss every frame; null: no helper
        const char* callback;  // the boss's HP callback, registered again each time; null: none
        const char* said;      // "file:line: call", or null for nothing said
    } cases[] = {
        {"a helper heals it", "SetHP(GetHP() + 1)", nullptr, "meddler0.lua:4: SetHP on the enemy \"said0\""},
        {"a helper shields it", "SetHitR(0)", nullptr, "meddler1.lua:4: SetHitR on the enemy \"said1\""},
        {"a helper floors its HP", "SetMinimumHP(5)", nullptr, "meddler2.lua:4: SetMinimumHP on the enemy"},
        {"a helper makes it immune", "SetAntiBullet(true)", nullptr, "meddler3.lua:4: SetAntiBullet on the enemy"},
        {"a helper moves it beside the field", "SetPos(-60, 100)", nullptr, "meddler4.lua:4: SetPos on the enemy"},
        {"a helper gives it a parent", "setFollowee(me, true)", nullptr,
         "meddler5.lua:4: setFollowee on the enemy"},
        {"its callback refills its gauge", nullptr, "SetHP(3000)", "said6.lua:4: SetHP on the enemy"},
        {"calls it leaves as they are",
         "SetHP(GetHP()) SetHitR(12) SetMinimumHP(0) SetAntiBullet(false) SetPos(100, 150)", nullptr, nullptr},
        {"a callback that hurts it", nullptr, "SetHP(GetHP() - 1)", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string n = std::to_string(&c - cases);
        // The helper's call on its line 4 (its setting line is line 1); me is the helper.
        if (c.helper) {
            DefineType("meddler" + n,
                       std::string("function main() local me = GetObjectID()\n  while true do\n    WithObject(Argv(0), function() ") + c.helper +
                           " end)\n    Wait(0)\n  end\nend\n");
        }
        // The boss's callback on its line 4.
        const std::string callback =
            c.callback ? std::string("local function phase()\n  ") + c.callback + " SetHPCallback(GetHP() - 4, phase)\n" +
                             "end\n"
                       : "local function phase() end\n\n\n";
        Object_Boss* boss =
            NewBoss("said" + n,
                    "initialize = InitializeBoss\n" + callback +
                        "function main() Wait(5) AttachBossHPGauge(0, 3000, 'BOSS') SetHPCallback(2996, phase) " +
                        (c.helper ? "CreateEnemyWithParams(100, 150, 'meddler" + n + "', GetObjectID()) " : "") + "end\n",
                    3000, 20);
        ASSERT_NE(boss, nullptr);
        testing::internal::CaptureStderr();
        for (int frame = 1; frame <= 40; ++frame) ShotFrame();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(boss->IsKeptKillable());
        if (c.callback) {
            EXPECT_LT(boss->GetHP(), 2990) << "no hits to call its callback back";
        }
        if (!c.said) {
            EXPECT_EQ(log.find("overruled"), std::string::npos) << log;
            continue;
        }
        const size_t at = log.find(c.said);
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_NE(log.find("(see \"Once main has ended\" under \"Bosses\" in data/script/README.md)", at),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("overruled", at + std::string(c.said).size() + 20), std::string::npos) << "said again\n" << log;
    }
}

// A watched enemy whose main has returned may still leave as it was made to,
// and is brought within the player's reach, letting go of its parent, only
// once it stands still out of it: not while a mover turns it around there, nor
// while it rides a parent that moves; and a velocity of a rounding error left
// by the mover that took it there does not count as moving. One kept out of
// reach for good, by a mover that never ends or a parent that never stops,
// is brought in once it has been out there longer than any way off takes.
TEST_F(OurBosses, BringWatchedEnemiesWhoseMainReturnedWithinReachOnlyWhenTheyStandStillOutOfIt) {
    const struct {
        const char* name;
        const char* main;
        bool leaves;       // it leaves the area; else it ends at (x, y)
        double x, y;
        bool rides;        // it still follows its parent at the end
    } cases[] = {
        // Up past the reach's top, where its velocity is 0 for one step, then down and away.
        {"turned around above the reach by a mover", "SetVelocity(0, -4) AddMover(Mover.Accelerate, -1, 0, 0.0625)",
         true, 0, 0, false},
        {"backing off the top", "AddMover(Mover.Accelerate, -1, 0, -0.04)", true, 0, 0, false},
        {"parked beside the field by a mover", "AddMover(Mover.MoveTo, 30, -60, 100, 0.5) Wait(40)", false,
         Object_Enemy::kReachLeft, kY, false},
        {"creeping beside the field", "SetPos(-60, 100) SetVelocity(0, 1e-9)", false, Object_Enemy::kReachLeft,
         kY, false},
        {"riding a helper that stops beside the field",
         "local carrier = CreateEnemy(GetX(), GetY(), 'blob') "
         "WithObject(carrier, function() AddMover(Mover.MoveTo, 30, -60, 100, 0.5) end) setFollowee(carrier, true)",
         false, Object_Enemy::kReachLeft, kY, false},
        {"riding a helper that stands within reach",
         "local carrier = CreateEnemy(100, 150, 'blob') setFollowee(carrier, true)", false, kX, kY, true},
        {"parked beside the field with a mover that never ends",
         "SetPos(-60, 100) AddMover(Mover.SetVelocity, -1, 0, 0)", false, Object_Enemy::kReachLeft, kY, false},
        {"riding a helper that paces beside the field for ever",
         "SetPos(-60, 100) local carrier = CreateEnemy(GetX(), GetY(), 'pacer') setFollowee(carrier, true)", false,
         Object_Enemy::kReachLeft, std::nan(""), false},
    };
    DefineType("blob", "function main() while true do Wait(0) end end\n", 10, 8);
    DefineType("pacer",
               "function main() while true do SetVelocity(0, 1) Wait(29) SetVelocity(0, -1) Wait(29) end end\n", 10,
               8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string type = "leaving" + std::to_string(&c - cases);
        DefineType(type, std::string("function main() ") + c.main + " end\n", 30, 20);
        world->Clear();
        Object_Enemy* enemy = Spawn(type, kX, kY);
        ASSERT_NE(enemy, nullptr);
        enemy->MarkWatched();
        double longestStep = 0;
        for (int frame = 1; frame <= Object_Enemy::kWayOffFrames + 200 && world->GetEnemies().IsInPlay(enemy);
             ++frame) {
            const Vec2 from = enemy->GetPosition();
            Frame();
            longestStep = std::max(longestStep, std::hypot(enemy->GetX() - from.x, enemy->GetY() - from.y));
        }
        EXPECT_TRUE(enemy->IsThreadFinished());
        EXPECT_EQ(!world->GetEnemies().IsInPlay(enemy), c.leaves);
        if (c.leaves) {
            EXPECT_LT(longestStep, 10) << "brought back on its way";
            continue;
        }
        EXPECT_NEAR(enemy->GetPosition().x, c.x, 1e-3);
        if (std::isnan(c.y))
            EXPECT_TRUE(enemy->IsWithinReach());
        else
            EXPECT_NEAR(enemy->GetPosition().y, c.y, 1e-3);
        EXPECT_EQ(enemy->GetFollowee() != nullptr, c.rides);
    }
}

// The radius InitializeBoss holds back is kept where no script's own Storage
// key meets it: an enemy with a hitR of its own in Storage keeps that and its
// radius, when it attaches a bar gauge (a mid-boss) and when its script ends.
TEST_F(OurBosses, LeaveTheStorageOfOtherEnemiesAlone) {
    DefineType("midboss",
               "function initialize() Storage.hitR = 50 end\n"
               "function main() Wait(2) AttachBossHPGauge(0, 100, 'MID') Wait(5) end\n",
               100, 12);
    Object_Enemy* enemy = Spawn("midboss", 100, 100);
    ASSERT_NE(enemy, nullptr);
    Frames(20);
    EXPECT_TRUE(enemy->IsThreadFinished());
    EXPECT_FALSE(scene.gauges.empty());
    EXPECT_EQ(enemy->GetHitRadius(), 12);
    EXPECT_EQ(Number("getStorageElem(" + std::to_string(enemy->GetId()) + ", 'hitR')"), 50);
}

}  // namespace
