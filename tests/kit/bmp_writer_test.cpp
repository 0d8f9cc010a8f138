/*
 * Checks the bytes EncodeBmp24 lays out for a small 24-bit image, and the cases WriteBmp24
 * refuses.
 */
#include "kit/bmp_writer.h"

#include <gtest/gtest.h>

namespace {

// Reads a little-endian value of the given byte count, starting from its highest byte.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
}

}  // namespace

TEST(BmpWriter, HeadersAndPaddedBottomUpRows) {
    // 3 x 2, rows top-down: red green blue / white black grey.
    const std::vector<uint8_t> rgb{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128};
    const std::vector<uint8_t> b = kit::EncodeBmp24(3, 2, rgb);
    // 14 bytes of file header, 40 of info header, and two rows of 3 × 3 = 9 bytes each, padded to
    // 12, a multiple of 4.
    ASSERT_EQ(b.size(), 14u + 40u + 2 * 12u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(Le(b, 2, 4), b.size());
    EXPECT_EQ(Le(b, 10, 4), 54u);
    EXPECT_EQ(Le(b, 14, 4), 40u);
    EXPECT_EQ(Le(b, 18, 4), 3u);
    // The positive height 2 means the rows are stored bottom-up.
    EXPECT_EQ(Le(b, 22, 4), 2u);
    EXPECT_EQ(Le(b, 26, 2), 1u);
    EXPECT_EQ(Le(b, 28, 2), 24u);
    EXPECT_EQ(Le(b, 30, 4), 0u);
    EXPECT_EQ(Le(b, 34, 4), 24u);
    // The first stored row is the bottom one, in blue-green-red order, padded with zeros.
    const std::vector<uint8_t> bottom(b.begin() + 54, b.begin() + 66);
    EXPECT_EQ(bottom, (std::vector<uint8_t>{255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0}));
    const std::vector<uint8_t> top(b.begin() + 66, b.end());
    // The top row comes last; red, stored in blue-green-red order, reads 0, 0, 255.
    EXPECT_EQ(top, (std::vector<uint8_t>{0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0}));
}

TEST(BmpWriter, RefusesWhatCannotBeWritten) {
    EXPECT_FALSE(kit::WriteBmp24("/nonexistent-folder/x.bmp", 1, 1, {1, 2, 3}));
    // A zero width is refused, and so is pixel data shorter than width × height × 3 bytes.
    EXPECT_FALSE(kit::WriteBmp24("/tmp/never.bmp", 0, 5, {}));
    EXPECT_FALSE(kit::WriteBmp24("/tmp/never.bmp", 2, 2, {1, 2, 3}));  // too few pixels
}
