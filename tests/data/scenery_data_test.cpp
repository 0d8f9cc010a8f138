// Our own scenery and HUD pictures, checked against what the backgrounds and
// the HUD do with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "kit/headless/headless.h"
#include "kit/image_decode.h"

namespace {

const std::string kGraph = ORVENNA_SOURCE_DIR "/data/graph/";

kit::DecodedImage Decode(const std::string& name) {
    kit::DecodedImage image;
    EXPECT_TRUE(kit::DecodeImageFile(kGraph + name, image)) << name;
    return image;
}

uint8_t Alpha(const kit::DecodedImage& image, int x, int y) {
    return image.rgba[(static_cast<size_t>(y) * image.w + x) * 4 + 3];
}

class SceneryDataTest : public ::testing::Test {
protected:
    void SetUp() override { kit::headless::Install(); }
};

TEST_F(SceneryDataTest, PicturesHaveTheSizesTheirUseNeeds) {
    struct Case {
        const char* name;
        int w, h;
    };
    for (Case c : {Case{"stage1-1.jpg", 384, 648}, Case{"stage1-2.jpg", 384, 648}, Case{"stage1-4.jpg", 256, 256},
                   Case{"stage1-5.jpg", 384, 2048 + 448}, Case{"stage2-1.png", 256, 256},
                   Case{"stage2-2.png", 256, 256}, Case{"stage1_ring.png", 256, 256},
                   Case{"stage3-1.jpg", 384, 2048 + 448}, Case{"stage3-2.jpg", 384, 3200 + 448},
                   Case{"stage3-3.png", 384, 448}, Case{"stageframe/window_vireth.png", 640, 480},
                   Case{"stageframe/window_mikoto.png", 640, 480}}) {
        const kit::DecodedImage image = Decode(c.name);
        EXPECT_EQ(image.w, c.w) << c.name;
        EXPECT_EQ(image.h, c.h) << c.name;
    }
    // Weapon windows fit the right column between the bomb rows and the difficulty label.
    for (const char* name : {"window_charge_shield.png", "window_charge_laser.png", "window_partner_garm.png",
                             "window_partner_elle.png", "window_partner_kongou.png"}) {
        const kit::DecodedImage image = Decode(std::string("stageframe/") + name);
        EXPECT_LE(image.w, 108) << name;
        EXPECT_LE(image.h, 115) << name;
        EXPECT_GT(image.w * image.h, 0) << name;
    }
}

// A scroll shows 448 rows from any source row below its period: the rows past
// the period repeat the first ones, so the wrap shows no seam.
TEST_F(SceneryDataTest, ScrollTailsRepeatTheirFirstRows) {
    struct Case {
        const char* name;
        int period;
    };
    for (Case c : {Case{"stage1-5.jpg", 2048}, Case{"stage3-1.jpg", 2048}, Case{"stage3-2.jpg", 3200}}) {
        const kit::DecodedImage image = Decode(c.name);
        ASSERT_EQ(image.h, c.period + 448) << c.name;
        int worst = 0;
        const size_t row = static_cast<size_t>(image.w) * 4;
        for (size_t i = 0; i < row * 448; ++i) {
            worst = std::max(worst, std::abs(image.rgba[i] - image.rgba[row * c.period + i]));
        }
        EXPECT_LE(worst, 2) << c.name;
    }
}

TEST_F(SceneryDataTest, TexturesAreOpaqueAndRingsCutOut) {
    for (const char* name : {"stage1-4.jpg", "stage2-1.png"}) {
        const kit::DecodedImage image = Decode(name);
        for (int y = 0; y < image.h; ++y)
            for (int x = 0; x < image.w; ++x) ASSERT_EQ(Alpha(image, x, y), 255) << name;
    }
    for (const char* name : {"stage2-2.png", "stage1_ring.png"}) {
        const kit::DecodedImage image = Decode(name);
        EXPECT_EQ(Alpha(image, 0, 0), 0) << name << ": clear corners";
        EXPECT_EQ(Alpha(image, 128, 128), 0) << name << ": clear centre";
        uint8_t rim = 0;
        for (int r = 100; r < 126; ++r) rim = std::max(rim, Alpha(image, 128 + r, 128));
        EXPECT_GT(rim, 128) << name << ": a ring between radius 100 and 126";
    }
    // The descending picture hangs by its bottom edge: its bottom row is drawn on.
    const kit::DecodedImage fortress = Decode("stage3-3.png");
    EXPECT_GT(Alpha(fortress, 192, 447), 128);
    EXPECT_EQ(Alpha(fortress, 0, 447), 0);
}

// Bullets must stand out on what lies under them: the gold ring spins over
// much of stage 1's fire and the tunnel wall is behind all of stage 2's, so
// no pixel of either is brighter than half on any channel.
TEST_F(SceneryDataTest, SceneryUnderFireStaysBelowHalfBrightness) {
    for (const char* name : {"stage1_ring.png", "stage2-1.png"}) {
        const kit::DecodedImage image = Decode(name);
        int brightest = 0;
        for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
            if (image.rgba[i + 3] == 0) continue;
            brightest = std::max({brightest, int{image.rgba[i]}, int{image.rgba[i + 1]}, int{image.rgba[i + 2]}});
        }
        EXPECT_LE(brightest, 127) << name;
        EXPECT_GE(brightest, 80) << name << ": still drawn, not blacked out";
    }
}

}  // namespace
