// An enemy's HP thresholds: the hit points at which its script asked to be
// called back, each called once, in the order they were registered. A script
// may register any number of them, so they are kept sorted by value as well:
// a hit finds the ones it fell across without walking the rest, and takes
// them out without moving the rest.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <unordered_set>
#include <vector>

class HpThresholds {
public:
    // One registration: its value and when it was made, which orders the calls.
    struct Entry {
        int32_t hp;
        uint64_t order;
        auto operator<=>(const Entry&) const = default;
    };
    class Crossing;

    // One that falls in the range of a crossing still open joins that crossing's end.
    void Add(int32_t hp);
    // Also ends every crossing still open.
    void Clear();
    // The values, in the order they were registered.
    std::vector<int32_t> Values() const;

private:
    std::set<Entry> entries_;  // by value, then by order
    uint64_t next_ = 0;
    uint64_t clears_ = 0;
    // The innermost crossing still open (each links the one it opened inside); null when none is.
    Crossing* open_ = nullptr;
};

// One hit's pass over the thresholds t it fell across (after <= t < before):
// hands them out one at a time in the order they were registered, taking each
// out as it goes. A threshold registered while the pass is open, in its range,
// is handed out after those already due, in its turn: the callback of one
// phase may register the next, and a hit that has gone past it still calls it.
// But the hit crosses each value once: one registered during the pass at a
// value already handed out waits for a later hit. Clearing the set (the enemy
// made new) ends the pass.
class HpThresholds::Crossing {
public:
    Crossing(HpThresholds& thresholds, int64_t after, int64_t before);
    ~Crossing();
    Crossing(const Crossing&) = delete;
    Crossing& operator=(const Crossing&) = delete;

    // The next one's value; none once the pass is over.
    std::optional<int32_t> Next();

private:
    friend class HpThresholds;

    bool Holds(int32_t hp) const { return after_ <= hp && hp < before_; }
    bool Ended() const { return thresholds_.clears_ != clears_; }

    HpThresholds& thresholds_;
    const int64_t after_;
    const int64_t before_;
    const uint64_t clears_;       // the set's count of clears when the pass began
    const uint64_t firstJoined_;  // the order of the first one registered during the pass
    std::vector<Entry> due_;      // in the order registered
    size_t handed_ = 0;
    std::unordered_set<int32_t> called_;  // the values handed out
    Crossing* const outer_;
};
