// Writing PNG files through libpng: the screenshot format, and the test
// pictures the tests write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// The whole file image of a width x height picture with 3 (r, g, b) or 4
// (r, g, b, a) bytes a pixel, rows top-down; empty when the picture is empty
// or short.
std::vector<uint8_t> EncodePng(int width, int height, int channels, const std::vector<uint8_t>& pixels);

// Writes an r, g, b picture as a new file: a file of that name already there
// is left as it is and the write fails. false (with the reason on the log)
// when nothing was written.
bool WriteNewPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbTopDown);

}  // namespace kit
