// The tools' whole-number flags: the whole text a decimal number in low..high.
#pragma once

#include <cstdlib>

inline bool ReadNumberFlag(const char* text, long low, long high, long* value) {
    char* end = nullptr;
    *value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && *value >= low && *value <= high;
}
