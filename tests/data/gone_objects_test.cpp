// What our common.lua's WithObject and the summoner show a script of an
// object that has gone. A dead enemy or bullet keeps its id until its pool
// slot is handed out again, so WithObject still runs its function on it and
// returns true; only then does it return false. Inside, Storage tells an
// enemy that lives (its table) from one that has gone (nil): the sure test
// that the script reference gives, which is run here as it stands there.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "script/enemy_module_fixture.h"
#include "support/source_tree.h"

namespace {

// The script reference's test of whether the enemy with the id lives: the
// Lua lines that leave the answer in alive.
std::string ReferenceAliveTest() {
    const std::string reference = ReadSourceFile("data/script/README.md");
    const std::string opening = "```lua\n  local alive = false\n";
    const size_t start = reference.find(opening);
    if (start == std::string::npos) return "";
    const size_t code = start + 7;
    return reference.substr(code, reference.find("```", code) - code);
}

class GoneObjects : public EnemyModuleTest {
protected:
    // The reference's test, run on the id.
    bool Alive(int32_t id) {
        static const std::string test = ReferenceAliveTest();
        EXPECT_FALSE(test.empty()) << "the reference has no such test";
        return Number("(function(id)\n" + test + "return alive and 1 or 0 end)(" + std::to_string(id) + ")") == 1;
    }
    // What WithObject(id, ...) finds now: "false" (it did not run), or
    // "true" with what the function saw: the id it acts on, and whether
    // Storage was there.
    std::string Seen(int32_t id) {
        const std::string code = "(function() local seen = 'nothing' local found = WithObject(" + std::to_string(id) +
                                 ", function() seen = GetObjectID() .. ' ' .. (Storage ~= nil and 'alive' or "
                                 "'gone') end) return tostring(found) .. ' ' .. seen end)()";
        Run("seenText = " + code);
        lua_getglobal(L, "seenText");
        std::string text = lua_tostring(L, -1);
        lua_pop(L, 1);
        return text;
    }
    // Hands enemies out of the pool, and takes them back, until the object
    // comes out again (under a new id).
    bool ReuseSlotOf(const Object* object) {
        for (int i = 0; i < 10; ++i) {
            Object_Enemy* next = Enemy(300, 300);
            if (next == object) return true;
            if (next) next->SetDead(true);
            Frame();
        }
        return false;
    }
};

TEST_F(GoneObjects, WithObjectReachesAGoneEnemyUntilItsSlotIsReusedAndStorageTellsItIsGone) {
    const struct {
        const char* name;
        std::function<void(Object_Enemy&)> end;
    } ways[] = {
        {"Die()", [this](Object_Enemy& e) { Run("Die()", &e); }},
        {"Die() with nothing", [this](Object_Enemy& e) { Run("Die(false, false, false, false)", &e); }},
        {"Disappear()", [this](Object_Enemy& e) { Run("Disappear()", &e); }},
        {"killed by damage", [](Object_Enemy& e) { e.Damage(1000); }},
        {"out of the area", [](Object_Enemy& e) { e.SetPos(-300, 100); }},
        {"gone with its mother",
         [this](Object_Enemy& e) {
             Object_Enemy* mother = Enemy(50, 50);
             ASSERT_NE(mother, nullptr);
             ASSERT_TRUE(e.SetMother(mother, 1, true));
             Run("Die()", mother);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        Remake({.enemies = 3});
        Object_Enemy* enemy = Enemy(100, 100);
        ASSERT_NE(enemy, nullptr);
        const int32_t id = enemy->GetId();
        const std::string self = std::to_string(id);
        EXPECT_EQ(Seen(id), "true " + self + " alive");
        EXPECT_TRUE(Alive(id));
        way.end(*enemy);
        Frames(2);
        ASSERT_TRUE(enemy->IsDead());
        EXPECT_EQ(Seen(id), "true " + self + " gone");
        EXPECT_FALSE(Alive(id));
        ASSERT_TRUE(ReuseSlotOf(enemy));
        EXPECT_EQ(Seen(id), "false nothing");
        EXPECT_FALSE(Alive(id));
    }
}

TEST_F(GoneObjects, WithObjectReachesABulletWhoseLifeRanOutUntilItsSlotIsReused) {
    Remake({.enemies = 3, .enemyBullets = 1});
    Object_Enemy* enemy = Enemy(100, 100);
    ASSERT_NE(enemy, nullptr);
    const int32_t id = static_cast<int32_t>(Number("(function() SetCannonBulletLife(0, 5) return FireSingleShot(0) end)()",
                                                   enemy));
    ASSERT_NE(id, 0);
    const std::string self = std::to_string(id);
    EXPECT_EQ(Seen(id), "true " + self + " gone") << "a bullet has no storage";
    Frames(10);
    ASSERT_TRUE(LiveBullets().empty());
    EXPECT_EQ(Seen(id), "true " + self + " gone");
    EXPECT_NE(Number("FireSingleShot(0)", enemy), 0) << "the one slot is handed out again";
    EXPECT_EQ(Seen(id), "false nothing");
}

// The summoner's id outlives the summoner, as WithObject does: Storage tells.
TEST_F(GoneObjects, TheSummonersIdStaysUntilItsSlotIsReused) {
    Remake({.enemies = 3});
    Object_Enemy* summoner = Enemy(100, 100);
    ASSERT_NE(summoner, nullptr);
    const int32_t summonerId = summoner->GetId();
    auto* child = dynamic_cast<Object_Enemy*>(
        FindObjectById(static_cast<int32_t>(Number("CreateEnemy(0, 0, 'blob')", summoner))));
    ASSERT_NE(child, nullptr);
    Run("Die()", summoner);
    Frames(2);
    EXPECT_EQ(Number("GetSummonerID()", child), summonerId);
    EXPECT_EQ(Number("(function() local alive = 'no call' WithObject(GetSummonerID(), function() alive = Storage ~= "
                     "nil end) return alive == false and 1 or 0 end)()",
                     child),
              1);
    ASSERT_TRUE(ReuseSlotOf(summoner));
    EXPECT_EQ(Number("GetSummonerID()", child), 0);
}

// The enemy functions in an HP callback act on the enemy whose HP crossed
// the threshold, also when the hit came from a child, which passes its hits
// on at its own rate (for CreateEnemyAsChild, the rate its initialize left)
// to its mother whatever her radius: her shield stops only the shots that
// would touch her.
TEST_F(GoneObjects, HitsOnAChildReachItsShieldedMotherWhoseCallbackActsOnHer) {
    DefineType("keeper",
               "function initialize() SetHPCallback(90, function() seen = GetObjectID() SetHitR(0) end) end\n", 100, 8);
    DefineType("shieldling", "function initialize() SetDamageTransRate(0.5) end\n", 100000, 8);
    Object_Enemy* mother = Spawn("keeper", 100, 100);
    ASSERT_NE(mother, nullptr);
    auto* child = dynamic_cast<Object_Enemy*>(
        FindObjectById(static_cast<int32_t>(Number("CreateEnemyAsChild(0, 60, 'shieldling')", mother))));
    ASSERT_NE(child, nullptr);
    const auto shotAt = [&](const Object& target) {
        const Vec2 at = target.GetPosition();
        Object_Bullet* shot = world->NewBullet(at.x, at.y, 4, true, 10, nullptr);
        ASSERT_NE(shot, nullptr);
        shot->SetHitRadius(4);
        Frame();
    };
    shotAt(*child);
    shotAt(*child);
    EXPECT_EQ(mother->GetHP(), 90) << "two hits of 10, passed on at half";
    EXPECT_EQ(Number("seen"), mother->GetId());
    EXPECT_EQ(mother->GetHitRadius(), 0);
    shotAt(*mother);
    EXPECT_EQ(mother->GetHP(), 90) << "a shot at her misses";
    shotAt(*child);
    EXPECT_EQ(mother->GetHP(), 85) << "a hit on her child reaches her";
    Run("SetDamageTransRate(1)", child);
    shotAt(*child);
    EXPECT_EQ(mother->GetHP(), 75);
    // What does hold the hits off: her own immunity, and a rate of 0.
    Run("SetAntiBullet(true)", mother);
    shotAt(*child);
    EXPECT_EQ(mother->GetHP(), 75);
    Run("SetAntiBullet(false)", mother);
    Run("SetDamageTransRate(0)", child);
    shotAt(*child);
    EXPECT_EQ(mother->GetHP(), 75);
    Run("SetDamageTransRate(1)", child);
    shotAt(*child);
    EXPECT_EQ(mother->GetHP(), 65);
}

}  // namespace
