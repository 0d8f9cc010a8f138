// Writes small PNG files for tests: images of a chosen size, with no encoder
// library (stored deflate blocks).
#pragma once

#include <cstdint>
#include <string>

// The bytes of a w x h RGBA PNG filled with one colour.
std::string MakePng(int w, int h, uint32_t rgba = 0xFFFFFFFFu);
