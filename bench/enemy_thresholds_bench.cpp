// The cost of one hit that takes an enemy's hit points across all of its n HP
// thresholds, and of n hits that cross one each. Scripts may register any
// number of thresholds; both should grow as n log n, not as n squared. No
// script is loaded, so the callbacks cost nothing and only the thresholds'
// own bookkeeping is timed.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/trig.h"
#include "world/object_enemy.h"

namespace {

enum Crossing { kAllInOneHit, kOnePerHit };

void BM_EnemyThresholdsCrossed(benchmark::State& state) {
    InitTrigTables();
    const auto n = static_cast<int32_t>(state.range(0));
    const bool onePerHit = state.range(1) == kOnePerHit;
    Object_Enemy enemy;
    for (auto _ : state) {
        state.PauseTiming();
        enemy.Reset();
        enemy.SetDead(false);
        enemy.SetHP(n + 1);
        enemy.SetMinimumHP(1);
        // Registered in a scrambled order, as phases added by many calls may be.
        for (int32_t i = 0; i < n; ++i) enemy.AddHPThreshold(static_cast<int32_t>(int64_t{i} * 7919 % n) + 1);
        state.ResumeTiming();
        if (onePerHit) {
            for (int32_t i = 0; i < n; ++i) enemy.Damage(1);
        } else {
            enemy.Damage(n);
        }
        benchmark::DoNotOptimize(enemy.GetHP());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_EnemyThresholdsCrossed)
    ->ArgsProduct({{1000, 10000, 100000}, {kAllInOneHit, kOnePerHit}})
    ->ArgNames({"thresholds", "crossing"})
    ->Unit(benchmark::kMillisecond);
