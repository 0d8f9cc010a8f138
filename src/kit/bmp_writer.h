// Writing 24-bit Windows BMP files: the screenshot format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// The whole file image: a 14-byte file header, a 40-byte info header and
// the rows bottom-up, each padded to a multiple of 4 bytes. rgbTopDown holds
// width * height * 3 bytes, r, g, b, rows top-down.
std::vector<uint8_t> EncodeBmp24(int width, int height, const std::vector<uint8_t>& rgbTopDown);

// Writes the file image to path, replacing a file of that name. false (with
// the reason on the log) when it cannot be written.
bool WriteBmp24(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbTopDown);

}  // namespace kit
