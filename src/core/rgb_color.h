// Three colour bytes and their conversion to the kit's colour code.
#pragma once

#include <cstdint>

#include "kit/kit.h"

struct RGBColor {
    uint8_t r = 0, g = 0, b = 0;
    RGBColor() = default;
    RGBColor(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    void Set(uint8_t r_, uint8_t g_, uint8_t b_) {
        r = r_;
        g = g_;
        b = b_;
    }
    uint32_t ToColorCode() const { return kit::ColorCode(r, g, b); }
    bool operator==(const RGBColor&) const = default;
};
