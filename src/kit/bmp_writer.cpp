/*
 * Encodes a top-down RGB pixel buffer as a 24-bit BMP file image in memory: the two headers, then
 * the rows bottom-up in blue, green, red order. WriteBmp24 checks the size first, encodes, then
 * writes the bytes with stdio and logs any failure. EncodeBmp24 does no checking of its own.
 */
#include "kit/bmp_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kit/kit.h"

namespace kit {
namespace {

// Little-endian: low byte first. Put32 writes the low half, then the high half.
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    Put16(out, at, v & 0xFFFF);
    Put16(out, at + 2, v >> 16);
}

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;

}  // namespace

std::vector<uint8_t> EncodeBmp24(int width, int height, const std::vector<uint8_t>& rgbTopDown) {
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    // Rows pad to 4 bytes. E.g. width 5 gives 15 bytes, and (15 + 3) & ~3 = 16; width 4 stays at
    // 12.
    const size_t stride = (w * 3 + 3) & ~size_t{3};
    const size_t offset = kFileHeaderSize + kInfoHeaderSize;
    // Zero-filled, so the padding and the header fields not written here, such as the reserved
    // bytes at 6 to 9, are 0.
    std::vector<uint8_t> out(offset + stride * h, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, static_cast<uint32_t>(out.size()));
    // Pixels start right after the headers, at byte 54.
    Put32(out, 10, static_cast<uint32_t>(offset));
    Put32(out, 14, kInfoHeaderSize);
    Put32(out, 18, static_cast<uint32_t>(width));
    Put32(out, 22, static_cast<uint32_t>(height));  // positive: rows run bottom-up
    Put16(out, 26, 1);                               // planes
    Put16(out, 28, 24);                              // bits per pixel
    Put32(out, 30, 0);                               // no compression
    Put32(out, 34, static_cast<uint32_t>(stride * h));
    Put32(out, 38, 2835);  // 72 dpi, as pixels per metre
    Put32(out, 42, 2835);
    for (size_t y = 0; y < h; ++y) {
        // File row y comes from source row h - 1 - y. E.g. with h = 3, the first row in the file
        // is the bottom source row.
        const uint8_t* src = rgbTopDown.data() + (h - 1 - y) * w * 3;
        uint8_t* dst = out.data() + offset + y * stride;
        for (size_t x = 0; x < w; ++x) {
            // BMP stores each pixel as blue, green, red, so red and blue swap.
            dst[x * 3] = src[x * 3 + 2];
            dst[x * 3 + 1] = src[x * 3 + 1];
            dst[x * 3 + 2] = src[x * 3];
        }
    }
    return out;
}

bool WriteBmp24(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbTopDown) {
    // Guards EncodeBmp24, which would read past a short buffer.
    if (width <= 0 || height <= 0 || rgbTopDown.size() < static_cast<size_t>(width) * height * 3) {
        Log("screenshot " + path + ": empty or short picture");
        return false;
    }
    const std::vector<uint8_t> bytes = EncodeBmp24(width, height, rgbTopDown);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        Log("screenshot " + path + ": " + std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closes even after a short write, and a failed close also counts as failure, since buffered
    // bytes may not have reached the file.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        Log("screenshot " + path + ": write failed");
        return false;
    }
    return true;
}

}  // namespace kit
