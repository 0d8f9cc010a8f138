#include "world/hp_thresholds.h"

#include <algorithm>
#include <limits>

namespace {

bool RegisteredEarlier(const HpThresholds::Entry& a, const HpThresholds::Entry& b) { return a.order < b.order; }

}  // namespace

std::vector<HpThresholds::Entry> HpThresholds::Crossed(int64_t after, int64_t before) const {
    std::vector<Entry> crossed;
    if (after >= before) return crossed;
    // Every threshold is an int32, so a lower end below that range starts at the first.
    const auto low = static_cast<int32_t>(std::max<int64_t>(after, std::numeric_limits<int32_t>::min()));
    for (auto it = entries_.lower_bound({low, 0}); it != entries_.end() && it->hp < before; ++it) crossed.push_back(*it);
    std::sort(crossed.begin(), crossed.end(), RegisteredEarlier);
    return crossed;
}

std::vector<int32_t> HpThresholds::Values() const {
    std::vector<Entry> all(entries_.begin(), entries_.end());
    std::sort(all.begin(), all.end(), RegisteredEarlier);
    std::vector<int32_t> values;
    values.reserve(all.size());
    for (const Entry& e : all) values.push_back(e.hp);
    return values;
}
