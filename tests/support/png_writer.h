// Small PNG pictures for tests, made with the kit's own PNG encoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytes of a w x h RGBA PNG filled with one colour.
std::string MakePng(int w, int h, uint32_t rgba = 0xFFFFFFFFu);
// The bytes of a w x h RGBA PNG with the given pixels, 0xRRGGBBAA, rows top-down.
std::string MakePng(int w, int h, const std::vector<uint32_t>& pixels);
