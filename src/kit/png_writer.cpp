/*
 * Encodes an 8-bit RGB or RGBA picture into PNG bytes in memory through libpng. A write callback
 * appends each chunk that libpng emits to a vector. A long jump handles any libpng error and turns
 * it into an empty result. WriteNewPng encodes an RGB picture, writes it only to a file it creates
 * itself, and deletes that file again if the write or the close fails.
 */
#include "kit/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kit/kit.h"

namespace kit {
namespace {

// This is libpng's write callback. The io pointer is the vector passed to png_set_write_fn, so
// chunks are appended to the output in the order libpng produces them.
void Append(png_structp png, png_bytep data, size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

}  // namespace

// Rejects non-positive sizes, any channel count but 3 or 4, and any buffer shorter than
// width*height*channels (a 2x2 RGB picture needs 12 bytes). Bytes beyond that length are ignored.
std::vector<uint8_t> EncodePng(int width, int height, int channels, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) ||
        pixels.size() < static_cast<size_t>(width) * height * channels)
        return out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // The info struct is requested only when the write struct exists, so a null info stands for
    // either allocation failing.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return out;
    }
    // libpng reports its errors by a long jump back here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        // Partial output is dropped so that a libpng failure looks to the caller just like
        // rejected input: an empty vector.
        out.clear();
        return out;
    }
    png_set_write_fn(png, &out, Append, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are packed with no padding, so row y starts at byte stride*y.
    const size_t stride = static_cast<size_t>(width) * channels;
    for (int y = 0; y < height; ++y) png_write_row(png, pixels.data() + stride * y);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool WriteNewPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbTopDown) {
    const std::vector<uint8_t> bytes = EncodePng(width, height, 3, rgbTopDown);
    if (bytes.empty()) {
        Log("screenshot " + path + ": empty or short picture");
        return false;
    }
    // "x": created here or not at all, so a file that appeared meanwhile is never overwritten.
    FILE* f = std::fopen(path.c_str(), "wbx");
    if (!f) {
        Log("screenshot " + path + ": " + std::strerror(errno));
        return false;
    }
    // Both the write and the close are checked because buffered data may only fail to reach the
    // file when it is closed.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        Log("screenshot " + path + ": write failed");
        // The partial file is removed so that a later attempt can create it again, since the "x"
        // mode refuses a name that already exists.
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace kit
