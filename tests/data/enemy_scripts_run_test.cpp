// Our enemy scripts (data/enemy/*.lua) driving their enemies through the real
// enemy module in a stage world: a wave of every ordinary type, and each boss
// and mid-boss through all its phases on every difficulty, with no script error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "data/saved_script_globals.h"

#include "script/enemy_module_fixture.h"

namespace {

using OurEnemyScripts = EnemyModuleTest;

TEST_F(OurEnemyScripts, RunAWaveAndTheBossWithoutAnError) {
    for (const char* file : {"boss_warden", "carrier", "drone", "lancer", "pod", "spinner", "turret"})
        LoadEnemyDefinition(std::string(ORVENNA_SOURCE_DIR) + "/data/enemy/" + file + ".lua");
    for (const auto& box : kit.boxes) ADD_FAILURE() << box.text;
    ship->SetPos(192, 400);

    testing::internal::CaptureStderr();
    for (double arg : {-1.0, 0.0, 1.0}) Spawn("drone", 192 + arg * 100, 0, {arg});
    Spawn("spinner", 0, 60, {1});
    Spawn("spinner", 384, 90, {-1});
    Spawn("turret", 100, -10);
    Spawn("lancer", -20, 40, {1});
    Spawn("lancer", 404, 70, {-1});
    Object_Enemy* carrier = Spawn("carrier", 280, -10);
    ASSERT_NE(carrier, nullptr);
    Object_Boss* boss = world->NewBoss(192, -40, NameId("boss_warden"), {});
    ASSERT_NE(boss, nullptr);
    size_t mostBullets = 0;
    bool sawLaser = false;
    int32_t lastThreshold = 0;
    for (int frame = 1; frame <= 900; ++frame) {
        // Take the boss into its second and third phases, just past each threshold.
        if (frame == 300 || frame == 550) {
            ASSERT_FALSE(boss->GetHPThresholds().empty());
            lastThreshold = boss->GetHPThresholds().front();
            boss->Damage(boss->GetHP() - lastThreshold + 1);
        }
        Frame();
        EXPECT_EQ(GetControleeStackSize(), 0u) << "frame " << frame;
        if (frame == 30) {
            // The carrier's two pods circle it, each half a turn from the other.
            EXPECT_EQ(world->GetEnemies().GetLive().size(), 11u);
            for (Object_Enemy* e : world->GetEnemies().GetLive()) {
                if (e->GetMother() != carrier) continue;
                const Vec2 pod = e->GetPosition(), mother = carrier->GetPosition();
                EXPECT_NEAR(std::hypot(pod.x - mother.x, pod.y - mother.y), 36, 1e-6);
            }
        }
        // Shot down at last: its pods go with it.
        if (frame == 200) carrier->Damage(1000);
        mostBullets = std::max(mostBullets, world->GetEnemyBullets().GetLive().size());
        for (Object_Bullet* b : LiveBullets()) sawLaser = sawLaser || b->IsLaser();
    }
    // A dropped script error is written out with its traceback (the sound manager's
    // notes on sounds that this world never loaded are not errors).
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.find("stack traceback"), std::string::npos) << errors;

    EXPECT_FALSE(boss->IsDead());
    EXPECT_FALSE(boss->IsThreadFinished()) << "the boss's script runs on";
    EXPECT_EQ(boss->GetHP(), lastThreshold - 1);
    EXPECT_TRUE(boss->GetHPThresholds().empty()) << "both phase changes were called back";
    ASSERT_EQ(scene.gauges.size(), 2u);
    EXPECT_EQ(scene.gauges[0].enemy, carrier);
    EXPECT_TRUE(scene.gauges[0].ring);
    EXPECT_EQ(scene.gauges[1].enemy, boss);
    EXPECT_EQ(scene.gauges[1].label, "WARDEN");
    EXPECT_GT(mostBullets, 20u);
    EXPECT_TRUE(sawLaser) << "the third phase sweeps its lasers";
    EXPECT_GT(SoundCount("ENEMY_SHOT1"), 0);
    EXPECT_GT(SoundCount("ENEMY_LASER"), 0);
    // The ordinary enemies have flown off the field or died; what is left is the arm
    // the boss put out, swinging round with it.
    ASSERT_EQ(world->GetEnemies().GetLive().size(), 1u);
    Object_Enemy* arm = world->GetEnemies().GetLive().front();
    EXPECT_EQ(arm->GetMother(), boss);
    EXPECT_TRUE(arm->UsesRelativeAngle());
    const Vec2 at = arm->GetPosition(), centre = boss->GetPosition();
    EXPECT_NEAR(std::hypot(at.x - centre.x, at.y - centre.y), 56, 1e-6);
    EXPECT_NE(boss->GetAngle(), 0);
}

// Every boss (each data/enemy/boss_*.lua) and the sentinel, made as the stage
// makes them, on every difficulty: once the gauge is up, the boss is hit just
// past each threshold its script registered, highest first, and spends a few
// hundred frames in each phase. The phases are the script's own: each
// threshold crossed takes its Storage.phase one on, and each phase fires.
struct BossCase {
    std::string type;
    std::vector<double> arguments;
    bool boss;  // made as the stage's boss, with the bar gauge; else the HP ring
};

// Loads every enemy type of ours; the bosses among them.
std::vector<BossCase> LoadOurBosses() {
    std::vector<BossCase> cases = {{"sentinel", {0}, false}, {"sentinel", {1}, false}};
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ORVENNA_SOURCE_DIR) + "/data/enemy")) {
        LoadEnemyDefinition(entry.path().string());
        const std::string type = entry.path().stem().string();
        if (type.starts_with("boss_")) cases.push_back({type, {}, true});
    }
    return cases;
}

TEST_F(OurEnemyScripts, EveryBossRunsEachPhaseInOrderOnEveryDifficulty) {
    const SavedScriptGlobals saved;
    const std::vector<BossCase> cases = LoadOurBosses();
    ASSERT_GE(cases.size(), 5u) << "the sentinel's two kinds and our three bosses at least";
    for (const auto& box : kit.boxes) ADD_FAILURE() << box.text;
    ship->SetPos(192, 400);
    constexpr int kFramesPerPhase = 420;
    for (const BossCase& c : cases) {
        for (int difficulty = 0; difficulty < 3; ++difficulty) {
            SCOPED_TRACE(c.type + " difficulty " + std::to_string(difficulty));
            SetScriptDifficulty(difficulty);
            world->Clear();
            scene.gauges.clear();
            testing::internal::CaptureStderr();
            const NameId type(c.type.c_str());
            Object_Enemy* enemy = c.boss ? world->NewBoss(192, -40, type, {}) : Spawn(c.type, 192, -40, c.arguments);
            ASSERT_NE(enemy, nullptr);
            const std::string phase = "getStorageElem(" + std::to_string(enemy->GetId()) + ", 'phase') or 0";
            // Its entrance, up to the gauge that starts the fight.
            int frame = 0;
            while (scene.gauges.empty() && frame < kFramesPerPhase) {
                Frame();
                ++frame;
            }
            ASSERT_EQ(scene.gauges.size(), 1u);
            EXPECT_EQ(scene.gauges[0].enemy, enemy);
            EXPECT_EQ(scene.gauges[0].max, enemy->GetHP()) << "the gauge starts full";
            EXPECT_EQ(scene.gauges[0].ring, !c.boss);
            EXPECT_EQ(scene.gauges[0].label.empty(), !c.boss) << "a boss's bar names it";
            auto thresholds = enemy->GetHPThresholds();
            std::sort(thresholds.rbegin(), thresholds.rend());
            if (c.boss) {
                EXPECT_GE(thresholds.size(), 2u) << "a boss has three phases at least";
            }
            for (size_t k = 0; k <= thresholds.size(); ++k) {
                SCOPED_TRACE("phase " + std::to_string(k + 1));
                if (k > 0) {
                    ASSERT_GT(enemy->GetHP(), thresholds[k - 1]);
                    enemy->Damage(enemy->GetHP() - thresholds[k - 1] + 1);
                }
                std::set<ObjectId> fired;
                for (int n = 0; n < kFramesPerPhase; ++n) {
                    Frame();
                    EXPECT_EQ(GetControleeStackSize(), 0u) << "frame " << n;
                    for (Object_Bullet* b : LiveBullets()) fired.insert(b->GetId());
                }
                if (c.boss) {
                    EXPECT_EQ(Number(phase), static_cast<double>(k + 1));
                }
                EXPECT_GT(fired.size(), 20u) << "the phase fires";
            }
            const std::string errors = testing::internal::GetCapturedStderr();
            EXPECT_EQ(errors.find("stack traceback"), std::string::npos) << errors;
            EXPECT_FALSE(enemy->IsDead());
            EXPECT_FALSE(enemy->IsThreadFinished()) << "its script runs on";
            EXPECT_TRUE(enemy->GetHPThresholds().empty()) << "every phase change was called back";
        }
    }
}

// On every difficulty the Gardener's vines leave a lane round the laser it
// aims at the ship, so that a ship beside the beam has room to stay under the
// boss: grown all round, they swept the ship off to a side in every turn.
// Each vine bullet fired in the first turn of the pattern is seen from the
// boss and measured against the laser's heading, in 2048ths of a turn.
TEST_F(OurEnemyScripts, TheGardenersVinesLeaveALaneRoundItsLaserOnEveryDifficulty) {
    const SavedScriptGlobals saved;
    LoadEnemyDefinition(std::string(ORVENNA_SOURCE_DIR) + "/data/enemy/boss_gardener.lua");
    for (const auto& box : kit.boxes) ADD_FAILURE() << box.text;
    // Off to a side, so that the laser does not simply point straight down.
    ship->SetPos(120, 400);
    const auto apart = [](double a, double b) {
        const double d = std::fmod(std::fmod(a - b, 2048.0) + 2048.0, 2048.0);
        return std::min(d, 2048.0 - d);
    };
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        SCOPED_TRACE("difficulty " + std::to_string(difficulty));
        SetScriptDifficulty(difficulty);
        world->Clear();
        testing::internal::CaptureStderr();
        Object_Boss* boss = world->NewBoss(192, -40, NameId("boss_gardener"), {});
        ASSERT_NE(boss, nullptr);
        // Past its entrance, then into the vines, which start once the blossom running ends.
        Frames(150);
        ASSERT_FALSE(boss->GetHPThresholds().empty());
        boss->Damage(boss->GetHP() - boss->GetHPThresholds().front() + 1);
        const Object_Bullet* laser = nullptr;
        std::set<ObjectId> before;
        for (int frame = 0; frame < 600 && !laser; ++frame) {
            for (Object_Bullet* b : LiveBullets()) {
                if (b->IsLaser()) laser = b;
                before.insert(b->GetId());
            }
            if (!laser) Frame();
        }
        ASSERT_NE(laser, nullptr) << "the vines fired no laser";
        const double heading = laser->GetLaserAngle();
        double nearest = 1024;
        int vines = 0;
        // The turn's other 44 shots, one every 4 frames; the 180th frame starts
        // the next turn, aimed anew at wherever the laser left the ship.
        for (int frame = 0; frame < 179; ++frame) {
            Frame();
            const Vec2 centre = boss->GetPosition();
            for (Object_Bullet* b : LiveBullets()) {
                if (b->IsLaser() || !before.insert(b->GetId()).second) continue;
                const Vec2 at = b->GetPosition();
                const double bearing = std::atan2(at.y - centre.y, at.x - centre.x) * 1024 / std::numbers::pi;
                nearest = std::min(nearest, apart(bearing, heading));
                ++vines;
            }
        }
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors.find("stack traceback"), std::string::npos) << errors;
        EXPECT_GT(vines, 200);
        // The lane reaches 100 either side of the laser.
        EXPECT_GT(nearest, 90) << "a vine grew in the lane round the laser";
    }
}

// The Leviathan opens with two spirals turning against each other, their arms
// crossing into cells that a ship rides down through. Zavrel turns them
// faster than Normal but gives each no more arms than Normal's four: with
// more, the cells grow too small to ride, and a ship that dodges is swept from
// side to side of the field, far from the boss. Counted frame by frame, the
// bullets each shot adds are the two spirals' arms.
TEST_F(OurEnemyScripts, TheLeviathansCurrentsKeepFourArmsAndComeFasterOnZavrel) {
    const SavedScriptGlobals saved;
    LoadEnemyDefinition(std::string(ORVENNA_SOURCE_DIR) + "/data/enemy/boss_leviathan.lua");
    for (const auto& box : kit.boxes) ADD_FAILURE() << box.text;
    ship->SetPos(192, 400);
    const int arms[] = {3, 4, 4};
    int fired[3] = {};
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        SCOPED_TRACE("difficulty " + std::to_string(difficulty));
        SetScriptDifficulty(difficulty);
        world->Clear();
        testing::internal::CaptureStderr();
        ASSERT_NE(world->NewBoss(192, -40, NameId("boss_leviathan"), {}), nullptr);
        std::set<ObjectId> seen;
        int mostInAFrame = 0;
        // Its entrance, then the first turn of the currents.
        for (int frame = 0; frame < 100 + 360; ++frame) {
            Frame();
            int added = 0;
            for (Object_Bullet* b : LiveBullets()) added += seen.insert(b->GetId()).second;
            mostInAFrame = std::max(mostInAFrame, added);
            fired[difficulty] += added;
        }
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors.find("stack traceback"), std::string::npos) << errors;
        EXPECT_EQ(mostInAFrame, 2 * arms[difficulty]);
    }
    EXPECT_LT(fired[0], fired[1]);
    EXPECT_LT(fired[1], fired[2]) << "Zavrel's currents come no faster than Normal's";
}

// The stage holds its timeline while the sentinel's "age" is in its storage.
// Left standing, it backs off the field after forty seconds, and its storage
// goes with it, so the stage goes on.
TEST_F(OurEnemyScripts, TheSentinelLetsTheStageGoOnWhenItLeaves) {
    LoadEnemyDefinition(std::string(ORVENNA_SOURCE_DIR) + "/data/enemy/sentinel.lua");
    ship->SetPos(192, 400);
    Object_Enemy* sentinel = Spawn("sentinel", 192, -40, {0});
    ASSERT_NE(sentinel, nullptr);
    const std::string age = "getStorageElem(" + std::to_string(sentinel->GetId()) + ", 'age') or -1";
    testing::internal::CaptureStderr();
    Frames(600);
    EXPECT_GT(Number(age), 0);
    int frames = 600;
    while (Number(age) >= 0 && frames < 4000) {
        Frame();
        ++frames;
    }
    EXPECT_GE(frames, 2400) << "it stands for forty seconds";
    EXPECT_LT(frames, 4000);
    Frames(300);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(sentinel->IsDead()) << "and then it is off the field";
}

}  // namespace
