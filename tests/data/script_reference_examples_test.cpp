// The example enemies of the modders' script reference, data/script/README.md,
// loaded from the reference itself as a modder would copy them into
// data/enemy/, do what the reference says: the boss written by hand shields
// itself in its HP callback, within the hit that crosses its threshold, and
// is shot down once its shield is down (where a shield raised in main on
// seeing the new phase comes too late for a bomb); the turner's shots change
// course toward the player through WithObject.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/trig.h"
#include "script/common_module.h"
#include "script/enemy_module_fixture.h"
#include "script/fake_stage_scene.h"
#include "support/source_tree.h"

namespace {

// The reference's Lua example whose first line is that comment line.
std::string Example(const std::string& firstLine) {
    const std::string reference = ReadSourceFile("data/script/README.md");
    const std::string opening = "```lua\n" + firstLine;
    const size_t start = reference.find(opening);
    if (start == std::string::npos) return "";
    const size_t code = start + 7;
    return reference.substr(code, reference.find("\n```", code) + 1 - code);
}

class ReferenceExamples : public EnemyModuleTest {
protected:
    void SetUp() override {
        EnemyModuleTest::SetUp();
        SetCommonScriptScene(&stage);
    }
    void TearDown() override {
        SetCommonScriptScene(nullptr);
        EnemyModuleTest::TearDown();
    }
    // The enemy type of the file's code, loaded as the game loads data/enemy/*.lua.
    void Load(const std::string& name, const std::string& code) {
        ASSERT_FALSE(code.empty()) << name << ": no such example in the reference";
        const std::string file = "data/enemy/" + name + ".lua";
        dir.Write(file, code);
        LoadEnemyDefinition(file);
        ASSERT_TRUE(EnemyTypeExists(NameId(name.c_str()))) << name;
    }
    // A frame with count player shots of that power on the target; the
    // shots that did not hit go after it.
    void ShotFrame(const Object& target, int count, int power) {
        const Vec2 at = target.GetPosition();
        for (int i = 0; i < count; ++i) {
            Object_Bullet* shot = world->NewBullet(at.x, at.y, 4, true, power, nullptr);
            ASSERT_NE(shot, nullptr);
            shot->SetHitRadius(4);
        }
        Frame();
        for (Object_Bullet* shot : world->GetPlayerShots().GetLive()) shot->SetDead(true);
    }

    // The common module's view of the stage: where the player is.
    FakeStageScene stage;
};

// The bomb: in one frame, hits that take the boss across half its HP and
// would go on to kill it.
constexpr int kBombShots = 5;
constexpr int kBombPower = 300;

// The reference's boss with its shield raised in main instead: the same HP,
// threshold and shield, main polling its phase as the reference's does.
constexpr char kShieldInMain[] = R"(
local HP, R = 2000, 28
setting = { name = "boss_late", graph = "boss2", hp = HP, r = R, item = { 0, 0, 0, 0 } }
initialize = InitializeBoss
function main()
  AddMover(Mover.MoveTo, 60, 192, 100, 0.5)
  Wait(60)
  AttachBossHPGauge(0, HP, "LATE")
  SetHPCallback(HP / 2, function() Storage.phase = 2 end)
  while true do
    if Storage.phase == 2 then
      SetHitR(0)
      WaitFlashing(180)
      SetHitR(R)
      Storage.phase = 3
    end
    Wait(0)
  end
end
)";

TEST_F(ReferenceExamples, TheBossByHandShieldsInItsCallbackAndIsShotDown) {
    const struct {
        const char* name;
        std::string code;
        bool survivesTheBomb;
    } bosses[] = {
        {"boss_keeper", Example("-- data/enemy/boss_keeper.lua"), true},
        {"boss_late", kShieldInMain, false},
    };
    for (const auto& b : bosses) {
        SCOPED_TRACE(b.name);
        world->Clear();
        Load(b.name, b.code);
        testing::internal::CaptureStderr();  // the test's world has no sound table
        Object_Boss* boss = world->NewBoss(192, 100, NameId(b.name), {});
        ASSERT_NE(boss, nullptr);
        // Its entrance: hittable once its gauge has given its radius back.
        for (int frame = 0; frame < 120 && boss->GetHitRadius() == 0; ++frame) Frame();
        ASSERT_EQ(boss->GetHitRadius(), 28);
        // Worn down to just above its threshold, 1000.
        while (boss->GetHP() > 1040) ShotFrame(*boss, 1, 40);
        ASSERT_EQ(boss->GetHP(), 1040);
        ShotFrame(*boss, kBombShots, kBombPower);
        if (!b.survivesTheBomb) {
            EXPECT_TRUE(boss->IsDead()) << "HP " << boss->GetHP();
            testing::internal::GetCapturedStderr();
            continue;
        }
        ASSERT_FALSE(boss->IsDead());
        EXPECT_EQ(boss->GetHP(), 1040 - kBombPower) << "one hit, then the shield";
        EXPECT_EQ(boss->GetHitRadius(), 0);
        // Behind its shield for a while, whatever the player does.
        for (int frame = 0; frame < 120; ++frame) ShotFrame(*boss, 1, 40);
        EXPECT_EQ(boss->GetHP(), 1040 - kBombPower);
        // Then it comes down under the player's shots.
        const std::string storage = "getStorageElem(" + std::to_string(boss->GetId()) + ", 'phase')";
        for (int frame = 0; frame < 400 && !boss->IsDead(); ++frame) ShotFrame(*boss, 1, 40);
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(boss->IsDead()) << "HP " << boss->GetHP() << ", radius " << boss->GetHitRadius();
        EXPECT_EQ(Number(storage + " == nil and 1 or 0"), 1) << "its storage, which its stage watches, is gone";
    }
}

// The reference's mid-boss takes no hit while it comes in, and its gauge and
// callback are set before the first one; the same type with its radius taken
// in main's first line instead is as safe, and without it, it is shot at once.
TEST_F(ReferenceExamples, TheMidBossTakesNoHitsUntilItsGaugeAndCallbackAreSet) {
    const std::string example = Example("-- data/enemy/guardian.lua");
    const std::string shield = "function initialize()\n  SetHitR(0)";
    const size_t at = example.find(shield);
    ASSERT_NE(at, std::string::npos) << example;
    const size_t end = example.find("end\n", at) + 4;
    std::string inMain = example, none = example;
    inMain.erase(at, end - at);
    inMain.replace(inMain.find("function main()\n"), 16, "function main()\n  SetHitR(0)\n");
    none.erase(at, end - at);
    const struct {
        const char* name;
        std::string code;
        bool shieldedOnEntry;
    } guards[] = {{"as the reference has it", example, true},
                  {"its radius taken in main", inMain, true},
                  {"no radius taken", none, false}};
    for (const auto& g : guards) {
        SCOPED_TRACE(g.name);
        world->Clear();
        scene.gauges.clear();
        Load("guardian", g.code);
        testing::internal::CaptureStderr();  // the test's world has no sound table
        Object_Enemy* guard = Spawn("guardian", 192, -30);
        ASSERT_NE(guard, nullptr);
        // Shot at every frame, from the first, until the frame its gauge shows in.
        int hpBeforeGauge = guard->GetHP();
        for (int frame = 0; frame < 120 && !guard->IsDead(); ++frame) {
            ShotFrame(*guard, 1, 40);
            if (!scene.gauges.empty()) break;
            hpBeforeGauge = guard->GetHP();
        }
        if (!g.shieldedOnEntry) {
            EXPECT_LT(hpBeforeGauge, 600) << "hit while it came in";
            testing::internal::GetCapturedStderr();
            continue;
        }
        ASSERT_EQ(scene.gauges.size(), 1u);
        EXPECT_TRUE(scene.gauges[0].ring);
        EXPECT_EQ(hpBeforeGauge, 600) << "untouched while it came in";
        // Then hit, and its second phase comes at half its HP.
        const std::string phase = "getStorageElem(" + std::to_string(guard->GetId()) + ", 'phase')";
        while (!guard->IsDead() && guard->GetHP() > 300) ShotFrame(*guard, 1, 40);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(guard->GetHP(), 280);
        EXPECT_EQ(Number(phase + " or 0"), 2);
    }
}

TEST_F(ReferenceExamples, TheTurnersShotsTurnTowardThePlayer) {
    Load("turner", Example("-- data/enemy/turner.lua"));
    stage.player = {300, 400};
    Object_Enemy* turner = Spawn("turner", 192, 60);
    ASSERT_NE(turner, nullptr);
    Frame();
    const std::vector<Object_Bullet*> shots = LiveBullets();
    ASSERT_EQ(shots.size(), 1u);
    Object_Bullet& shot = *shots[0];
    EXPECT_EQ(shot.GetVelocityVector(), Vec2(0, 2)) << "down";
    int frame = 1;  // the frame it was fired in
    while (frame < 60 && shot.GetVelocityVector() == Vec2(0, 2)) {
        Frame();
        ++frame;
    }
    EXPECT_EQ(frame, 1 + 30) << "turned 30 frames after it was fired";
    const Vec2 v = shot.GetVelocityVector();
    const Vec2 at = shot.GetPosition();
    const double toPlayer = std::atan2(400 - at.y, 300 - at.x);
    EXPECT_NEAR(std::hypot(v.x, v.y), 4, 1e-9);
    EXPECT_NEAR(std::atan2(v.y, v.x), toPlayer, 0.01) << "toward the player";
}

}  // namespace
