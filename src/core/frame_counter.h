// A down-counting frame timer with a reset value. A new counter is expired.
#pragma once

#include <cstdint>

class FrameCounter {
public:
    explicit FrameCounter(int32_t max = 0) : max_(max) {}
    void Tick() { --count_; }
    void Reset() { count_ = max_; }
    void SetMax(int32_t max) { max_ = max; }
    int32_t GetCount() const { return count_; }
    int32_t GetMax() const { return max_; }
    bool IsExpired() const { return count_ <= 0; }

private:
    int32_t count_ = 0;
    int32_t max_;
};
