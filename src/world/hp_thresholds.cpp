#include "world/hp_thresholds.h"

#include <algorithm>
#include <limits>

namespace {

bool RegisteredEarlier(const HpThresholds::Entry& a, const HpThresholds::Entry& b) { return a.order < b.order; }

}  // namespace

void HpThresholds::Add(int32_t hp) {
    const Entry entry{hp, next_++};
    entries_.insert(entry);
    // Its order is the highest yet, so each crossing's list stays in the order registered.
    for (Crossing* c = open_; c; c = c->outer_) {
        if (!c->Ended() && c->Holds(hp)) c->due_.push_back(entry);
    }
}

void HpThresholds::Clear() {
    entries_.clear();
    ++clears_;
}

std::vector<int32_t> HpThresholds::Values() const {
    std::vector<Entry> all(entries_.begin(), entries_.end());
    std::sort(all.begin(), all.end(), RegisteredEarlier);
    std::vector<int32_t> values;
    values.reserve(all.size());
    for (const Entry& e : all) values.push_back(e.hp);
    return values;
}

HpThresholds::Crossing::Crossing(HpThresholds& thresholds, int64_t after, int64_t before)
    : thresholds_(thresholds),
      after_(after),
      before_(before),
      clears_(thresholds.clears_),
      firstJoined_(thresholds.next_),
      outer_(thresholds.open_) {
    thresholds_.open_ = this;
    if (after_ >= before_) return;
    // Every threshold is an int32, so a lower end below that range starts at the first.
    const auto low = static_cast<int32_t>(std::max<int64_t>(after_, std::numeric_limits<int32_t>::min()));
    const std::set<Entry>& entries = thresholds_.entries_;
    for (auto it = entries.lower_bound({low, 0}); it != entries.end() && it->hp < before_; ++it) due_.push_back(*it);
    std::sort(due_.begin(), due_.end(), RegisteredEarlier);
}

HpThresholds::Crossing::~Crossing() { thresholds_.open_ = outer_; }

std::optional<int32_t> HpThresholds::Crossing::Next() {
    while (!Ended() && handed_ < due_.size()) {
        const Entry entry = due_[handed_++];
        // The hit crosses each value once: one registered again during the pass after
        // its value was handed out waits for a later hit, or a callback that registers
        // its own value anew would be called for ever.
        if (entry.order >= firstJoined_ && called_.contains(entry.hp)) continue;
        // Gone when a crossing opened inside this one has handed it out already.
        if (thresholds_.entries_.erase(entry) == 0) continue;
        called_.insert(entry.hp);
        return entry.hp;
    }
    return std::nullopt;
}
