// The cost of one hit that takes an enemy's hit points across all of its n HP
// thresholds, and of n hits that cross one each. Scripts may register any
// number of thresholds; both should grow as n log n, not as n squared. No
// script is loaded, so the callbacks cost nothing and only the thresholds'
// own bookkeeping is timed. And one hit whose every callback registers the
// next threshold within it, as chained phases do, over n thresholds that the
// hit does not reach: the same bookkeeping, with the scripts' part played by
// the loop.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>

#include "core/trig.h"
#include "world/hp_thresholds.h"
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

void BM_EnemyThresholdsChained(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    HpThresholds thresholds;
    for (auto _ : state) {
        state.PauseTiming();
        thresholds.Clear();
        for (int32_t i = 0; i < n; ++i) thresholds.Add(-static_cast<int32_t>(int64_t{i} * 7919 % n) - 1);
        thresholds.Add(n);
        state.ResumeTiming();
        // The hit takes the hit points from n + 1 to 1.
        HpThresholds::Crossing crossing(thresholds, 1, n + 1);
        for (std::optional<int32_t> t = crossing.Next(); t; t = crossing.Next()) {
            if (*t > 1) thresholds.Add(*t - 1);
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_EnemyThresholdsCrossed)
    ->ArgsProduct({{1000, 10000, 100000}, {kAllInOneHit, kOnePerHit}})
    ->ArgNames({"thresholds", "crossing"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_EnemyThresholdsChained)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgName("thresholds")
    ->Unit(benchmark::kMillisecond);
