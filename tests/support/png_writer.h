// Test pictures: RGBA pixels written as a PNG file the kit can load.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
    uint8_t r, g, b, a;
};

// Writes a w x h RGBA picture (rows top-down) as a PNG file, uncompressed.
void WritePng(const std::string& path, int w, int h, const std::vector<Rgba>& pixels);
