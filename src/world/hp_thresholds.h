// An enemy's HP thresholds: the hit points at which its script asked to be
// called back, each called once, in the order they were registered. A script
// may register any number of them, so they are kept sorted by value as well:
// a hit finds the ones it fell across without walking the rest, and takes
// them out without moving the rest.
#pragma once

#include <compare>
#include <cstdint>
#include <set>
#include <vector>

class HpThresholds {
public:
    // One registration: its value and when it was made, which orders the calls.
    struct Entry {
        int32_t hp;
        uint64_t order;
        auto operator<=>(const Entry&) const = default;
    };

    void Add(int32_t hp) { entries_.insert({hp, next_++}); }
    void Clear() { entries_.clear(); }

    // The thresholds t with after <= t < before, in the order they were registered.
    std::vector<Entry> Crossed(int64_t after, int64_t before) const;
    // Takes one out; false when it is no longer there.
    bool Take(const Entry& entry) { return entries_.erase(entry) != 0; }
    // The values, in the order they were registered.
    std::vector<int32_t> Values() const;

private:
    std::set<Entry> entries_;  // by value, then by order
    uint64_t next_ = 0;
};
