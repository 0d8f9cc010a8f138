#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
}

#include "core/play_status.h"
#include "core/script_host.h"
#include "script/script_modules.h"
#include "support/time_bound.h"
#include "world/controlee_stack.h"
#include "world/enemy_fixture.h"
#include "world/object_boss.h"

namespace {

Object_Enemy* TopEnemy() { return dynamic_cast<Object_Enemy*>(GetControleeTop()); }

// Stand-ins for the enemy module's functions that the callbacks below use.
int AddThresholdOnTop(lua_State* L) {
    if (Object_Enemy* e = TopEnemy()) e->AddHPThreshold(luaL_checkint(L, 1));
    return 0;
}
int SetHPOnTop(lua_State* L) {
    if (Object_Enemy* e = TopEnemy()) e->SetHP(luaL_checkint(L, 1));
    return 0;
}
int DieOnTop(lua_State*) {
    if (Object_Enemy* e = TopEnemy()) e->Die(true, true, true, true);
    return 0;
}

// Hooks that log their calls; __callHPCallback runs onHP[t] when there is one.
constexpr char kHooks[] = R"(
log = {}
onHP = {}
local function note(s) log[#log + 1] = s end
function __init_storage(id) note("init_storage") end
function __pop_storage(id) note("pop_storage") end
function __call_initialize(def) note("initialize") end
function __call_main(def) note("main") coroutine.yield() end
function __call_finalize(def) note("finalize") end
function __finalize_storage(id) note("finalize_storage") end
function __callHPCallback(id, t)
  note("hp " .. t)
  if onHP[t] then onHP[t]() end
end
)";

// Enemies with real script threads, over a Lua state holding the logging hooks.
class EnemyLifeTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        ClearControleeStack();
        OpenScriptState();
        L = GetScriptState();
        ASSERT_EQ(luaL_dostring(L, kHooks), 0) << lua_tostring(L, -1);
        lua_register(L, "__SetHPCallback", AddThresholdOnTop);
        lua_register(L, "SetHP", SetHPOnTop);
        lua_register(L, "Die", DieOnTop);
    }
    void TearDown() override {
        enemies.clear();
        CloseScriptState();
        EnemyTest::TearDown();
    }

    template <class T = Object_Enemy>
    T& Make(double x = 100, double y = 50, int32_t hp = 100) {
        enemies.push_back(std::make_unique<T>());
        T& e = static_cast<T&>(*enemies.back());
        Spawn(e, x, y, hp);
        TakeLog();
        return e;
    }
    void Lua(const char* code) { ASSERT_EQ(luaL_dostring(L, code), 0) << lua_tostring(L, -1); }
    // The hook calls since the last look.
    std::vector<std::string> TakeLog() {
        std::vector<std::string> calls;
        lua_getglobal(L, "log");
        for (int i = 1;; ++i) {
            lua_rawgeti(L, -1, i);
            if (lua_isnil(L, -1)) break;
            calls.emplace_back(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        lua_pop(L, 2);
        Lua("log = {}");
        return calls;
    }
    static Object_Bullet& Shot(Object_Bullet& b, int32_t power, bool cancels = false, bool gauge = false) {
        b.RenewId();
        b.Prepare();
        b.SetPower(power);
        b.SetCancelsBullets(cancels);
        b.SetGaugeShot(gauge);
        b.SetDead(false);
        return b;
    }

    lua_State* L = nullptr;
    std::vector<std::unique_ptr<Object_Enemy>> enemies;
    Object_Bullet bullet;
};

using Calls = std::vector<std::string>;
using EnemyThresholdsTest = EnemyTest;

}  // namespace

TEST_F(EnemyLifeTest, SpawnUpdateAndDeathRunTheHooksInOrder) {
    Object_Enemy& e = Make();
    Spawn(e, 10, 20);
    EXPECT_EQ(TakeLog(), (Calls{"init_storage", "pop_storage", "initialize"}));
    e.SetVelocity(1, 2);
    e.Update();
    EXPECT_EQ(TakeLog(), (Calls{"pop_storage", "main"}));
    EXPECT_EQ(e.GetAbsoluteX(), 11);
    EXPECT_EQ(e.GetAbsoluteY(), 22);
    EXPECT_EQ(GetControleeStackSize(), 0u);
    e.Die(false, false, true, false);
    EXPECT_EQ(TakeLog(), (Calls{"pop_storage", "finalize", "finalize_storage"}));
    // Killed earlier in the frame: its script does not run again, and it stays put.
    e.Update();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(e.GetAbsoluteX(), 11);
    e.Die(true, true, true, true);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(EnemyLifeTest, DamageCallsBackTheThresholdsItCrosses) {
    const struct {
        const char* name;
        int32_t hp, minimum, damage;
        std::vector<int32_t> thresholds;
        int32_t hpAfter;
        Calls calls;
        std::vector<int32_t> left;
        bool dead;
    } cases[] = {
        {"one of two", 100, 0, 30, {80, 60}, 70, {"hp 80"}, {60}, false},
        // Registered in neither rising nor falling order.
        {"three at once, in list order", 100, 0, 50, {60, 20, 90, 70}, 50, {"hp 60", "hp 90", "hp 70"}, {20}, false},
        {"landing on it", 100, 0, 30, {70, 100}, 70, {"hp 70"}, {100}, false},
        {"floor", 100, 50, 80, {120, 60, 40}, 50, {"hp 60"}, {120, 40}, false},
        {"kill", 10, 0, 12, {0, 5, -1}, 0, {"hp 0", "hp 5"}, {-1}, true},
        {"heal", 50, 0, -20, {60}, 70, {}, {60}, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Object_Enemy& e = Make(100, 50, tc.hp);
        e.SetMinimumHP(tc.minimum);
        for (int32_t t : tc.thresholds) e.AddHPThreshold(t);
        e.Damage(tc.damage);
        EXPECT_EQ(e.GetHP(), tc.hpAfter);
        Calls calls;
        for (const std::string& c : TakeLog())
            if (c.rfind("hp ", 0) == 0) calls.push_back(c);
        EXPECT_EQ(calls, tc.calls);
        EXPECT_EQ(e.GetHPThresholds(), tc.left);
        EXPECT_EQ(e.IsDead(), tc.dead);
    }
}

// A callback may register the next phase's threshold at a value its hit has already
// gone past: the hit calls it too, after those that were due, in the order registered,
// and also the ones that callback registers in turn. One the hit has not reached waits,
// and so does one registered anew at a value the hit has called: the hit crosses each
// value once.
TEST_F(EnemyLifeTest, ThresholdsAddedByACallbackAreCalledByTheHitThatWentPastThem) {
    // A callback that registers its own value anew, called again by the same hit, would
    // be called for ever.
    const TimeBound bound(std::chrono::seconds(30), "a hit whose callbacks register thresholds");
    Object_Enemy& e = Make();
    for (int32_t t : {80, 40, 70}) e.AddHPThreshold(t);
    // Enough appends to move the list's storage while it is walked.
    Lua(R"(
onHP[80] = function()
  for _, t in ipairs({60, 45, 52, 58, 120, 56, 54, 59, 57, 53}) do __SetHPCallback(t) end
end
onHP[52] = function() __SetHPCallback(51) __SetHPCallback(52) __SetHPCallback(80) end
)");
    e.Damage(50);
    EXPECT_EQ(TakeLog(), (Calls{"hp 80", "hp 70", "hp 60", "hp 52", "hp 58", "hp 56", "hp 54", "hp 59", "hp 57",
                                "hp 53", "hp 51"}));
    EXPECT_EQ(e.GetHPThresholds(), (std::vector<int32_t>{40, 45, 120, 52, 80}));
    // The next hit calls those it crosses, 45 among them.
    e.Damage(12);
    EXPECT_EQ(TakeLog(), (Calls{"hp 40", "hp 45"}));
    EXPECT_EQ(e.GetHPThresholds(), (std::vector<int32_t>{120, 52, 80}));
}

// A script may register any number of thresholds. Crossing them costs about
// n log n, whether one hit crosses many or each hit crosses one: never a walk of
// the whole list for each threshold, which with this many takes from half a
// minute to many. No script is loaded, so the callbacks cost nothing. A single
// hit has no point between to look at a clock, so the whole test is bound, in
// processor time: far above the passes' own (2 s under the sanitizers, however
// loaded the machine), and a walk per threshold fails there by name instead
// of holding the test run.
TEST_F(EnemyThresholdsTest, CrossingManyCostsNoWalkOfTheWholeListForEach) {
    constexpr int32_t kCount = 300000;
    const TimeBound bound(std::chrono::seconds(30), "crossing many thresholds");
    const struct {
        const char* name;
        int32_t hits, damagePerHit;
    } cases[] = {
        {"one hit crosses the upper half", 1, kCount / 2},
        {"each hit crosses one", kCount / 2, 1},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Object_Enemy e;
        Spawn(e, 100, 50, kCount + 1);
        // Registered in a scrambled order; those of the lower half stay, in that order.
        std::vector<int32_t> left;
        for (int32_t i = 0; i < kCount; ++i) {
            const auto t = static_cast<int32_t>(int64_t{i} * 7919 % kCount) + 1;
            e.AddHPThreshold(t);
            if (t <= kCount / 2) left.push_back(t);
        }
        for (int32_t hit = 0; hit < tc.hits; ++hit) e.Damage(tc.damagePerHit);
        EXPECT_EQ(e.GetHP(), kCount / 2 + 1);
        const std::vector<int32_t> thresholds = e.GetHPThresholds();
        EXPECT_EQ(thresholds.size(), left.size());
        EXPECT_TRUE(thresholds == left) << "the thresholds left are not in the order registered";
    }
}

// A callback that refills the hit points saves the enemy from a fatal hit; one that
// kills it ends the pass, and it dies once.
TEST_F(EnemyLifeTest, CallbacksThatSetTheHitPointsOrKill) {
    Object_Enemy& phases = Make();
    for (int32_t t : {80, 60}) phases.AddHPThreshold(t);
    Lua("onHP[80] = function() SetHP(1000) end");
    phases.Damage(150);
    EXPECT_EQ(TakeLog(), (Calls{"hp 80", "hp 60"}));
    EXPECT_EQ(phases.GetHP(), 1000);
    EXPECT_FALSE(phases.IsDead());

    Object_Enemy& suicidal = Make();
    for (int32_t t : {50, 40}) suicidal.AddHPThreshold(t);
    Lua("onHP[50] = function() Die() end");
    const size_t effects = pool.effects.size();
    suicidal.Damage(200);
    EXPECT_TRUE(suicidal.IsDead());
    EXPECT_EQ(TakeLog(), (Calls{"hp 50", "pop_storage", "finalize", "finalize_storage"}));
    EXPECT_EQ(pool.effects.size(), effects + 1);
    EXPECT_EQ(suicidal.GetHPThresholds(), std::vector<int32_t>{40});
}

TEST_F(EnemyLifeTest, DeathDoesWhatItsFlagsAsk) {
    const struct {
        const char* name;
        void (*kill)(Object_Enemy&);
        bool explodes, drops, finalizes, scores;
    } cases[] = {
        {"Kill(false)", [](Object_Enemy& e) { e.Kill(false); }, true, true, true, false},
        {"Kill(true)", [](Object_Enemy& e) { e.Kill(true); }, false, false, false, true},
        {"Die(all)", [](Object_Enemy& e) { e.Die(true, true, true, true); }, true, true, true, true},
        {"Die(none)", [](Object_Enemy& e) { e.Die(false, false, false, false); }, false, false, false, false},
        {"damage", [](Object_Enemy& e) { e.Damage(500); }, true, true, true, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Object_Enemy& e = Make(30, 40);
        e.SetItemDrops({1, 2, 0, 0});
        pool.effects.clear();
        pool.sounds.clear();
        pool.items.clear();
        const int32_t kills = GetPlayStatus().kills;
        tc.kill(e);
        EXPECT_TRUE(e.IsDead());
        ASSERT_EQ(pool.effects.size(), tc.explodes ? 1u : 0u);
        if (tc.explodes) {
            EXPECT_EQ(pool.effects[0].graphic, NameId("effect_explode"));
            EXPECT_EQ(pool.effects[0].x, 30);
            EXPECT_EQ(pool.effects[0].y, 40);
            EXPECT_FALSE(pool.effects[0].randomAngle);
            EXPECT_EQ(pool.effects[0].look.zoom, 1.5);
            EXPECT_EQ(pool.sounds, std::vector<NameId>{NameId("ENEMY_DEAD")});
        }
        EXPECT_EQ(pool.items.size(), tc.drops ? 3u : 0u);
        const Calls log = TakeLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), "finalize"), tc.finalizes ? 1 : 0);
        EXPECT_EQ(log.back(), "finalize_storage");
        EXPECT_EQ(GetPlayStatus().kills, kills + (tc.scores ? 1 : 0));
    }
}

TEST_F(EnemyLifeTest, ItemsDropByCountAndKindAtTheEnemy) {
    Object_Enemy& mother = Make(200, 100);
    Object_Enemy& e = Make(10, 5);
    ASSERT_TRUE(e.SetMother(&mother, 1.0f, true));
    e.SetItemDrops({2, 1, 0, 300});
    EXPECT_EQ(e.GetItemDrops(), (std::array<uint8_t, 4>{2, 1, 0, 44}));
    e.SetItemDrops({2, 1, -255, 3});
    e.DropItems();
    std::vector<int> kinds;
    for (const auto& item : pool.items) {
        kinds.push_back(item.kind);
        EXPECT_EQ(item.x, 210);
        EXPECT_EQ(item.y, 105);
        EXPECT_FALSE(item.noAttraction);
    }
    EXPECT_EQ(kinds, (std::vector<int>{0, 0, 1, 2, 3, 3, 3}));
}

// A gauge-feeding shot feeds the gauge by its power, more for a kill, and the items of
// an enemy it kills fly off without homing on the player.
TEST_F(EnemyLifeTest, GaugeShots) {
    Object_Enemy& e = Make(0, 0, 100);
    e.SetItemDrops({1, 0, 0, 0});
    e.OnHit(Shot(bullet, 45, false, true), 1.0f);
    EXPECT_EQ(pool.gauge, 2);
    e.OnHit(Shot(bullet, 60, false, true), 1.0f);
    EXPECT_EQ(pool.gauge, 2 + 3 + 250);
    ASSERT_EQ(pool.items.size(), 1u);
    EXPECT_TRUE(pool.items[0].noAttraction);

    Object_Enemy& plain = Make(0, 0, 1);
    plain.SetItemDrops({1, 0, 0, 0});
    plain.OnHit(Shot(bullet, 5), 1.0f);
    EXPECT_EQ(pool.gauge, 255);
    ASSERT_EQ(pool.items.size(), 2u);
    EXPECT_FALSE(pool.items[1].noAttraction);
}

TEST_F(EnemyLifeTest, ImmunitiesAndTheHitPassedToTheMother) {
    const struct {
        bool antiBullet, antiBomb, cancels;
        bool hurt;
    } cases[] = {
        {false, false, false, true}, {false, false, true, true},  {true, false, false, false},
        {true, false, true, true},   {false, true, false, true},  {false, true, true, false},
        {true, true, false, false},  {true, true, true, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.antiBullet << tc.antiBomb << tc.cancels);
        Object_Enemy& mother = Make(0, 0, 100);
        Object_Enemy& child = Make(0, 0, 100);
        ASSERT_TRUE(child.SetMother(&mother, 0.5f, false));
        child.SetAntiBullet(tc.antiBullet);
        child.SetAntiBomb(tc.antiBomb);
        child.OnHit(Shot(bullet, 10, tc.cancels), 1.0f);
        EXPECT_EQ(child.GetHP(), tc.hurt ? 90 : 100);
        // An immune child still passes the hit on.
        EXPECT_EQ(mother.GetHP(), 95);
    }
}

TEST_F(EnemyLifeTest, TransferRatesMultiplyDownAMotherChain) {
    Object_Enemy& grandmother = Make(0, 0, 1000);
    Object_Enemy& mother = Make(0, 0, 1000);
    Object_Enemy& child = Make(0, 0, 1000);
    ASSERT_TRUE(mother.SetMother(&grandmother, 0.25f, false));
    ASSERT_TRUE(child.SetMother(&mother, 0.5f, false));
    child.OnHit(Shot(bullet, 40), 1.0f);
    EXPECT_EQ(child.GetHP(), 960);
    EXPECT_EQ(mother.GetHP(), 980);
    EXPECT_EQ(grandmother.GetHP(), 995);
    // trunc(7 x 0.5) = 3 and trunc(7 x 0.125) = 0
    child.OnHit(Shot(bullet, 7), 1.0f);
    EXPECT_EQ(mother.GetHP(), 977);
    EXPECT_EQ(grandmother.GetHP(), 995);
}

TEST_F(EnemyLifeTest, AMotherKilledThisFrameTakesNoFurtherHits) {
    Object_Enemy& mother = Make(0, 0, 5);
    mother.SetItemDrops({1, 0, 0, 0});
    Object_Enemy& child = Make(0, 0, 1000);
    ASSERT_TRUE(child.SetMother(&mother, 1.0f, true));
    Object_Bullet second;
    child.OnHit(Shot(bullet, 5), 1.0f);
    child.OnHit(Shot(second, 5), 1.0f);
    EXPECT_TRUE(mother.IsDead());
    EXPECT_EQ(mother.GetHP(), 0);
    EXPECT_EQ(child.GetHP(), 990);
    EXPECT_EQ(pool.effects.size(), 1u);
    EXPECT_EQ(pool.items.size(), 1u);
    const Calls log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "finalize"), 1);
    // The child follows its mother on its next update, without a death of its own.
    child.Update();
    EXPECT_TRUE(child.IsDead());
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(EnemyLifeTest, AChildOfAReusedMotherDiesToo) {
    Object_Enemy& mother = Make();
    Object_Enemy& child = Make();
    ASSERT_TRUE(child.SetMother(&mother, 1.0f, false));
    Spawn(mother, 0, 0);
    EXPECT_EQ(child.GetMother(), nullptr);
    child.Update();
    EXPECT_TRUE(child.IsDead());
}

TEST_F(EnemyLifeTest, MotherLinksThatWouldLoopAreRefused) {
    Object_Enemy& a = Make();
    Object_Enemy& b = Make();
    Object_Enemy& c = Make();
    EXPECT_FALSE(a.SetMother(nullptr, 1.0f, false));
    EXPECT_FALSE(a.SetMother(&a, 1.0f, false));
    ASSERT_TRUE(b.SetMother(&a, 0.5f, false));
    ASSERT_TRUE(c.SetMother(&b, 0.5f, false));
    EXPECT_FALSE(a.SetMother(&c, 1.0f, false));
    EXPECT_FALSE(a.HasMother());
    // A mother link that would close a loop of parents is refused whole.
    ASSERT_TRUE(a.SetFollowee(&c, false));
    EXPECT_FALSE(c.SetMother(&a, 1.0f, true));
    EXPECT_EQ(c.GetMother(), &b);
    EXPECT_EQ(c.GetDamageTransferRate(), 0.5f);
    c.OnHit(Shot(bullet, 8), 1.0f);
    EXPECT_EQ(a.GetHP(), 98);
}

TEST_F(EnemyLifeTest, AnEnemyWithAMotherAsksHerWhetherItIsOut) {
    Object_Enemy& mother = Make(100, 100);
    Object_Enemy& child = Make(900, 100);
    EXPECT_TRUE(child.IsOutOfArea());
    ASSERT_TRUE(child.SetMother(&mother, 1.0f, false));
    EXPECT_FALSE(child.IsOutOfArea());
    child.Update();
    EXPECT_FALSE(child.IsDead());
    mother.SetPos(-200, 0);
    EXPECT_TRUE(child.IsOutOfArea());
}

TEST_F(EnemyLifeTest, RelativeAnglesFollowEnemyParentsOnly) {
    Object_Enemy& parent = Make(100, 50);
    parent.SetAngle(512);
    Object_Enemy& child = Make(30, 40);
    ASSERT_TRUE(child.SetFollowee(&parent, false));
    child.SetAngle(100);
    EXPECT_EQ(child.GetAbsoluteX(), 130);
    EXPECT_EQ(child.GetAbsoluteAngle(), 100);
    child.SetRelativeAngle(true);
    EXPECT_DOUBLE_EQ(child.GetAbsoluteX(), 100 + 50 * FastCos(512));
    EXPECT_DOUBLE_EQ(child.GetAbsoluteY(), 50 + 50 * FastSin(512));
    EXPECT_EQ(child.GetAbsoluteAngle(), 612);

    Object_Enemy& grandchild = Make(10, 0);
    ASSERT_TRUE(grandchild.SetFollowee(&child, false));
    grandchild.SetRelativeAngle(true);
    EXPECT_EQ(grandchild.GetAbsoluteAngle(), 612);
    EXPECT_DOUBLE_EQ(grandchild.GetAbsoluteX(), child.GetAbsoluteX() + 10 * FastCos(612));
    EXPECT_EQ(grandchild.GetSpriteAngle(), 0);
    grandchild.SetSyncSpriteAngle(true);
    EXPECT_EQ(grandchild.GetSpriteAngle(), 612);

    // A parent that is not an enemy counts as angle 0.
    Body plain;
    plain.SetPos(100, 50);
    ASSERT_TRUE(child.SetFollowee(&plain, false));
    EXPECT_DOUBLE_EQ(child.GetAbsoluteX(), 150);
    EXPECT_DOUBLE_EQ(child.GetAbsoluteY(), 50);
    EXPECT_EQ(child.GetAbsoluteAngle(), 100);
    EXPECT_FALSE(child.IsBoss());
}

TEST_F(EnemyLifeTest, TheBossTakesEachBulletOncePerFrame) {
    auto& boss = Make<Object_Boss>(100, 100, 1000);
    Object_Enemy& left = Make(-20, 0);
    Object_Enemy& right = Make(20, 0);
    Object_Enemy& far = Make(0, 0);
    for (Object_Enemy* child : {&left, &right}) ASSERT_TRUE(child->SetMother(&boss, 1.0f, true));
    ASSERT_TRUE(far.SetFollowee(&left, false));
    EXPECT_TRUE(boss.IsBoss());
    EXPECT_TRUE(far.IsBoss());
    EXPECT_FALSE(far.HasMother());

    Shot(bullet, 10);
    left.OnHit(bullet, 1.0f);
    right.OnHit(bullet, 1.0f);
    boss.OnHit(bullet, 1.0f);
    EXPECT_EQ(boss.GetHP(), 990);
    Object_Bullet other;
    right.OnHit(Shot(other, 10), 1.0f);
    EXPECT_EQ(boss.GetHP(), 980);
    boss.Update();
    left.OnHit(bullet, 1.0f);
    EXPECT_EQ(boss.GetHP(), 970);
    EXPECT_EQ(left.GetHP(), 80);

    boss.SetPos(-5000, -5000);
    EXPECT_FALSE(boss.IsOutOfArea());
    // Dead after its own update, it takes no more hits.
    boss.Die(false, false, false, false);
    boss.Update();
    right.OnHit(bullet, 1.0f);
    EXPECT_EQ(boss.GetHP(), 970);
}

// The sprite movers act on enemies but not on the boss.
TEST_F(EnemyLifeTest, SpriteMoversRampTheEnemysLook) {
    Object_Enemy& e = Make();
    auto& boss = Make<Object_Boss>();
    for (Object_Enemy* o : {&e, static_cast<Object_Enemy*>(&boss)}) {
        o->AddMover(std::make_unique<Mover_SetSpriteZoom>(2, 2.0));
        o->AddMover(std::make_unique<Mover_SetSpriteBlendParam>(5, 0));
        o->UpdateMovers();
        o->UpdateMovers();
    }
    EXPECT_EQ(e.look.zoom, 2.0);
    EXPECT_EQ(e.look.blendValue, 153);
    EXPECT_EQ(boss.look.zoom, 1.0);
    EXPECT_EQ(boss.look.blendValue, 255);
}

TEST_F(EnemyLifeTest, ResetMakesAPoolEnemyNew) {
    Object_Enemy& mother = Make();
    Object_Enemy& e = Make();
    e.SetMother(&mother, 0.5f, true);
    e.SetSummoner(&mother);
    e.SetAntiBomb(true);
    e.SetRelativeAngle(true);
    e.SetMinimumHP(7);
    e.AddHPThreshold(3);
    e.SetItemDrops({1, 1, 1, 1});
    e.look.zoom = 3.0;
    e.SetVelocity(2, 2);
    e.AddMover(std::make_unique<Mover_Accelerate>(-1, 1, 1));
    const double args[] = {1.5, -2};
    e.SetArguments(args);
    EXPECT_EQ(e.GetArguments(), (std::vector<double>{1.5, -2}));
    EXPECT_EQ(e.GetSummoner(), &mother);

    e.Reset();
    EXPECT_FALSE(e.HasMother());
    EXPECT_EQ(e.GetFollowee(), nullptr);
    EXPECT_EQ(e.GetSummoner(), nullptr);
    EXPECT_FALSE(e.IsAntiBomb());
    EXPECT_FALSE(e.UsesRelativeAngle());
    EXPECT_EQ(e.GetMinimumHP(), 0);
    EXPECT_EQ(e.GetHP(), 1);
    EXPECT_EQ(e.GetHitRadius(), 0);
    EXPECT_TRUE(e.GetHPThresholds().empty());
    EXPECT_TRUE(e.GetArguments().empty());
    EXPECT_EQ(e.GetItemDrops(), (std::array<uint8_t, 4>{}));
    EXPECT_EQ(e.GetDamageTransferRate(), 1.0f);
    EXPECT_EQ(e.look.zoom, 1.0);
    EXPECT_EQ(e.GetVX(), 0.0);
    EXPECT_EQ(e.GetMoverCount(), 0u);
}

TEST_F(EnemyLifeTest, AnUnknownTypeLeavesTheEnemyDead) {
    Object_Enemy& e = Make();
    e.ApplyDefinition(NameId("no such enemy"));
    EXPECT_TRUE(e.IsDead());
    EXPECT_TRUE(e.GetDefinitionName().empty());
}
