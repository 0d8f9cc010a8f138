// The cost of one stage frame against the number of enemy bullets, with the player's
// graze and hit tests on every bullet, with and without bullet-cancelling shots, and
// with lasers cut by a player beam, and with enemies running the game's own scripts.
// The cost should grow linearly with the bullets.
//
// The world is the game's own: the first ship at full power with its shot held (its
// options and shots move and hit too), and the balance tables read from our data/.
// Bullets that left or were erased are put back between frames, outside the timing,
// so every frame moves the same number. The player is kept invincible so that hits
// are tested but never end the run. "allocs" counts operator new per frame and
// "player_shots" the ship's shots in flight, on average.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>

#include <unistd.h>

#include "core/input.h"
#include "core/play_status.h"
#include "core/script_call_limit.h"
#include "core/script_limit_settings.h"
#include "core/script_watchdog.h"
#include "core/script_host.h"
#include "core/setting_tables.h"
#include "core/trig.h"
#include "kit/headless/headless.h"
#include "script/enemy_definitions.h"
#include "script/script_modules.h"
#include "world/mover.h"
#include "world/object_player_vireth.h"
#include "world/stage.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Kept out of line: inlined into a caller, GCC takes the free for a mismatch with new.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// The stage scene's part: spawns from the stage's pools, every other request dropped.
class BenchServices : public IStageServices {
public:
    Object_Bullet* CreateBullet(double x, double y, int8_t type, bool playerShot, int32_t power,
                                Object* parent) override {
        return world->NewBullet(x, y, type, playerShot, power, parent);
    }
    Object_Bullet* CreateLaser(double x, double y, int8_t type, bool playerShot, int32_t power,
                               Object* parent) override {
        Object_Bullet* b = world->NewBullet(x, y, type, playerShot, power, parent);
        if (b) b->SetLaserFlag(true);
        return b;
    }
    Object_Item* CreateItem(double x, double y, int32_t kind, bool noAttraction) override {
        return world->NewItem(x, y, kind, noAttraction);
    }
    bool CreateEffect(double, double, NameId, bool, const ObjectLook&) override { return true; }
    void PlaySE(NameId) override {}
    Object* GetPlayer() override { return &world->GetPlayer(); }
    Object* GetHomingTarget() override { return world->GetHomingTarget(); }
    void AddPlayerGauge(int32_t) override {}
    int32_t GetPowerLevel() const override { return 0; }
    bool IsTalkRunning() const override { return false; }
    void SetGameOver() override {}

    Stage* world = nullptr;
};

enum Scenario { kRain = 0, kBomb = 1, kLasers = 2, kScripted = 3 };

// The enemies of the scripted scenario: the game's start-up scripts and enemy types.
constexpr int kScriptedEnemies = 100;
constexpr const char* kEnemyTypes[] = {"drone", "spinner", "turret", "lancer"};

class StageBench {
public:
    StageBench(int bullets, Scenario scenario) : bullets_(bullets), scenario_(scenario) {
        static kit::headless::HeadlessBackend& headless = []() -> kit::headless::HeadlessBackend& {
            kit::headless::HeadlessBackend& backend = kit::headless::Install();
            backend.logCalls = false;
            if (chdir(ORVENNA_SOURCE_DIR) != 0) std::perror("cannot enter the game folder");
            InitTrigTables();
            InitInput();
            LoadAllSettingTables();
            OpenScriptState();
            for (const char* file : {"data/script/common.lua", "data/script/system.lua"})
                if (!RunScriptFile(file, GetScriptState())) std::fprintf(stderr, "%s\n", GetLastScriptError().c_str());
            LoadEnemyDefinitions();
            // The game's limits on a script call, as start-up sets them.
            SetScriptCallLimitsFromSettings();
            return backend;
        }();
        kit_ = &headless;
        GetPlayStatus().ResetForNewGame();
        GetPlayStatus().player = 0;
        GetPlayStatus().weapon = Object_Player_Vireth::kShield;
        GetPlayStatus().power = kMaxPower;
        StagePoolSizes sizes;
        sizes.enemyBullets = bullets;
        ship_ = std::make_shared<Object_Player_Vireth>();
        world_ = std::make_unique<Stage>(services_, ship_, sizes);
        services_.world = world_.get();
        SetObjectStageScene(&services_);
        ship_->GetSecondTimer().SetMax(1 << 30);
        ship_->GetSecondTimer().Reset();
        for (auto& carrier : carriers_) {
            carrier.SetDead(false);
            carrier.SetPos(Uniform(0, 384), Uniform(0, 200));
        }
        if (scenario_ == kBomb) {
            // Eleven round cancelling shots of radius 80 across the field, as a bomb makes.
            for (int i = 0; i < 11; ++i) CancellingShot(24 + 34 * i, 100 + 20 * (i % 5), 80);
        }
        if (scenario_ == kLasers) {
            Object_Bullet* beam = CancellingShot(192, 448, 0);
            beam->SetLaser(40, 600, -512);
        }
        Refill();
    }
    ~StageBench() { SetObjectStageScene(nullptr); }

    void Refill() {
        while (static_cast<int>(world_->GetEnemyBullets().GetLive().size()) < bullets_) SpawnBullet();
        if (scenario_ != kScripted) return;
        for (int n = static_cast<int>(world_->GetEnemies().GetLive().size()); n < kScriptedEnemies; ++n) {
            const double argument = Percent() % 3 - 1;
            world_->NewEnemy(Uniform(20, 364), Uniform(0, 150), NameId(kEnemyTypes[Percent() % 4]), {&argument, 1});
        }
    }
    // The shot key held, as in play.
    void ReadInput() {
        kit_->keys[kKeyZ] = 1;
        UpdateInput();
    }
    // One frame of play, and so one frame for the watchdog, which holds the
    // scripts to the time limit frame by frame.
    void Frame() {
        AdvanceScriptWatchdogFrame();
        world_->Update();
    }
    // The ship's own shots in flight, to show that it fires.
    int PlayerShots() const { return static_cast<int>(world_->GetPlayerShots().GetLive().size()); }

private:
    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
    int Percent() { return std::uniform_int_distribution<int>(0, 99)(random_); }

    Object_Bullet* CancellingShot(double x, double y, int32_t radius) {
        Object_Bullet* shot = world_->NewBullet(x, y, 0, true, 1, nullptr);
        shot->SetHitRadius(radius);
        shot->SetStaysInArea(true);
        shot->SetCancelsBullets(true);
        shot->SetCancelProof(true);
        return shot;
    }

    void SpawnBullet() {
        static constexpr int8_t kTypes[] = {1, 3, 4};
        const int roll = Percent();
        const Vec2 player = world_->GetPlayer().GetPosition();
        Vec2 at{Uniform(0, 384), Uniform(0, 448)};
        if (roll < 10) at = {player.x + Uniform(-18, 18), player.y + Uniform(-18, 18)};
        const bool laser = scenario_ == kLasers && Percent() < 10;
        Object* parent = (!laser && roll >= 10 && roll < 20) ? &carriers_[Percent() % 20] : nullptr;
        if (parent) at = {Uniform(-30, 30), Uniform(-30, 30)};
        Object_Bullet* b = world_->NewBullet(at.x, at.y, kTypes[Percent() % 3], false, 1, parent);
        b->SetVelocity(Uniform(-2, 2), Uniform(-2, 2));
        if (laser) {
            b->SetLaser(4, 200, std::uniform_int_distribution<int>(-1024, 1023)(random_));
            // Some beams run parallel to the player's beam.
            if (Percent() < 30) b->SetLaserAngle(512);
        } else if (roll >= 20 && roll < 50) {
            b->AddMover(std::make_unique<Mover_Accelerate>(-1, Uniform(-0.02, 0.02), Uniform(-0.02, 0.02)));
        } else if (roll >= 50 && roll < 55) {
            b->SetEnemyHoming(256, 4);
        }
    }

    int bullets_;
    Scenario scenario_;
    std::mt19937 random_{2026};
    BenchServices services_;
    kit::headless::HeadlessBackend* kit_ = nullptr;
    std::shared_ptr<Object_Player_Vireth> ship_;
    std::unique_ptr<Stage> world_;
    Object_Enemy carriers_[20];
};

void BM_StageUpdate(benchmark::State& state) {
    const int bullets = static_cast<int>(state.range(0));
    StageBench bench(bullets, static_cast<Scenario>(state.range(1)));
    long allocations = 0, playerShots = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Refill();
        bench.ReadInput();
        const long before = g_allocations.load();
        state.ResumeTiming();
        bench.Frame();
        allocations += g_allocations.load() - before;
        playerShots += bench.PlayerShots();
    }
    state.counters["per_bullet"] =
        benchmark::Counter(bullets, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["player_shots"] =
        benchmark::Counter(static_cast<double>(playerShots), benchmark::Counter::kAvgIterations);
}

}  // namespace

// Arguments: enemy bullets; 0 rain, 1 rain under eleven bomb circles, 2 rain with
// lasers cut by a player beam, 3 rain with 100 scripted enemies.
BENCHMARK(BM_StageUpdate)
    ->ArgsProduct({{500, 5000, 20000}, {kRain, kBomb, kLasers, kScripted}})
    ->ArgNames({"bullets", "scenario"})
    ->Unit(benchmark::kMicrosecond);
