// Decoding PNG and JPEG files into RGBA pixels, for both back ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

struct DecodedImage {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;  // w * h * 4 bytes, rows top-down
};

// Reads the file through the kit's file layer and decodes it. false (with
// the reason on the log) when it cannot be read or is no PNG or JPEG.
bool DecodeImageFile(const std::string& path, DecodedImage& out);

}  // namespace kit
