/*
 * Tests the PNG encoder by decoding what it writes with the kit's image decoder: RGB pixels come
 * back with full alpha, RGBA keeps its alpha, and bad input yields no bytes. WriteNewPng must
 * fail, leaving the file as it was, when the path is already taken or its folder is missing.
 */
#include "kit/png_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "kit/image_decode.h"

namespace fs = std::filesystem;

namespace {

// The process id keeps test runs in parallel from sharing a file.
fs::path TempPath(const std::string& name) {
    return fs::temp_directory_path() / ("orvenna-png-" + std::to_string(getpid()) + "-" + name);
}

}  // namespace

TEST(PngWriter, NewFileDecodesToThePixelsWritten) {
    // 3 x 2, rows top-down: red green blue / white black grey.
    const std::vector<uint8_t> rgb{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128};
    const fs::path path = TempPath("a.png");
    fs::remove(path);
    ASSERT_TRUE(kit::WriteNewPng(path.string(), 3, 2, rgb));
    kit::DecodedImage image;
    ASSERT_TRUE(kit::DecodeImageFile(path.string(), image));
    fs::remove(path);
    ASSERT_EQ(image.w, 3);
    ASSERT_EQ(image.h, 2);
    // The decoder always gives four bytes a pixel, so pixel i is at i * 4 there and at i * 3 in
    // the RGB input.
    for (size_t i = 0; i < 6; ++i) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(image.rgba[i * 4 + k], rgb[i * 3 + k]) << "pixel " << i;
        EXPECT_EQ(image.rgba[i * 4 + 3], 255);
    }
}

TEST(PngWriter, RgbaKeepsItsAlpha) {
    const std::vector<uint8_t> rgba{10, 20, 30, 0, 40, 50, 60, 200};
    const std::vector<uint8_t> bytes = kit::EncodePng(2, 1, 4, rgba);
    const fs::path path = TempPath("alpha.png");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    kit::DecodedImage image;
    ASSERT_TRUE(kit::DecodeImageFile(path.string(), image));
    fs::remove(path);
    // Alpha 0 comes back with its colour bytes unchanged, as well as alpha 200.
    EXPECT_EQ(image.rgba, rgba);
}

TEST(PngWriter, RefusesBadPicturesAndNeverReplacesAFile) {
    // Zero width, 3 bytes where 2 by 2 RGB needs 12, and 2 channels each yield no bytes.
    EXPECT_TRUE(kit::EncodePng(0, 5, 3, {}).empty());
    EXPECT_TRUE(kit::EncodePng(2, 2, 3, {1, 2, 3}).empty());  // too few pixels
    EXPECT_TRUE(kit::EncodePng(1, 1, 2, {1, 2}).empty());     // no such layout
    EXPECT_FALSE(kit::WriteNewPng("/nonexistent-folder/x.png", 1, 1, {1, 2, 3}));

    const fs::path path = TempPath("taken.png");
    std::ofstream(path) << "mine";
    // The path already holds "mine"; the write fails and the file keeps its content.
    EXPECT_FALSE(kit::WriteNewPng(path.string(), 1, 1, {1, 2, 3}));
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "mine");
    in.close();
    fs::remove(path);
}
