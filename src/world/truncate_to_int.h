// Toward zero into 32 bits, held to the range (NaN gives 0), so that a value a
// script or a rate makes too large never becomes an undefined conversion.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

inline int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// The same for a sum of 32-bit values made in 64 bits.
inline int32_t ClampToInt32(int64_t value) {
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}
