// What the charge gauge reads from the ship besides its position. The player
// ships provide it next to their Object base.
#pragma once

#include <cstdint>

class IChargeGaugeSource {
public:
    // 0 .. 10000.
    virtual int32_t GetGauge() const = 0;

protected:
    ~IChargeGaugeSource() = default;
};
