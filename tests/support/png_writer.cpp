/*
 * Builds RGBA PNG bytes by unpacking each 0xRRGGBBAA pixel into four bytes for the kit's encoder.
 */
#include "support/png_writer.h"

#include "kit/png_writer.h"

std::string MakePng(int w, int h, uint32_t rgba) {
    return MakePng(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, rgba));
}

std::string MakePng(int w, int h, const std::vector<uint32_t>& pixels) {
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels.size() * 4);
    // Shifts 24, 16, 8, 0 give R, G, B, A: 0x11223344 becomes 11 22 33 44.
    for (uint32_t p : pixels)
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(p >> shift));
    const std::vector<uint8_t> png = kit::EncodePng(w, h, 4, bytes);
    return std::string(png.begin(), png.end());
}
