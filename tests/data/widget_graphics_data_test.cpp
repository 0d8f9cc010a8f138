// Our pictures for the stage windows, the gauges and the title logo, checked
// against the layout the widgets draw them in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "kit/headless/headless.h"
#include "kit/image_decode.h"

namespace fs = std::filesystem;

namespace {

class WidgetGraphicsData : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        fs::current_path(ORVENNA_SOURCE_DIR);
        kit::headless::Install();
    }
    void TearDown() override { fs::current_path(previous_); }

    static kit::DecodedImage Load(const std::string& path) {
        kit::DecodedImage image;
        EXPECT_TRUE(kit::DecodeImageFile(path, image)) << path;
        return image;
    }
    static int Alpha(const kit::DecodedImage& image, int x, int y) {
        return image.rgba[(static_cast<size_t>(y) * image.w + x) * 4 + 3];
    }

private:
    fs::path previous_;
};

TEST_F(WidgetGraphicsData, WindowAndGaugePicturesFitTheirPlaces) {
    struct Expect {
        const char* path;
        int w, h;
    };
    for (const Expect& e : {Expect{"data/graph/stageframe/conversation_message.png", 640, 90},
                            Expect{"data/graph/stageframe/conversation_speaker_left.png", 200, 40},
                            Expect{"data/graph/hp_bar.png", 368, 10}, Expect{"data/graph/hpring.png", 128, 128},
                            Expect{"data/graph/hpring_frame.png", 128, 128},
                            Expect{"data/graph/charge_frame.png", 120, 20},
                            Expect{"data/graph/charge_back.png", 114, 12}, Expect{"data/graph/charge_bar.png", 100, 8}}) {
        const auto image = Load(e.path);
        EXPECT_EQ(image.w, e.w) << e.path;
        EXPECT_EQ(image.h, e.h) << e.path;
    }
    // The frame lies over the bar: open wherever the bar can show.
    const auto frame = Load("data/graph/charge_frame.png");
    for (int y = 6; y < 14; ++y) {
        for (int x = 9; x < 109; ++x) ASSERT_EQ(Alpha(frame, x, y), 0) << x << "," << y;
    }
    // The ring stays inside the circle the window's clip leaves whole.
    const auto ring = Load("data/graph/hpring.png");
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            if ((x - 63.5) * (x - 63.5) + (y - 63.5) * (y - 63.5) > 63 * 63) {
                ASSERT_EQ(Alpha(ring, x, y), 0) << x << "," << y;
            }
        }
    }
}

TEST_F(WidgetGraphicsData, LogoStaysClearOfTheTitleMenu) {
    const char* const files[] = {"logo-earth-blue.png", "logo-earth-green.png", "logo-earth-effect.png",
                                 "logo-small-gear.png", "logo-large-gear.png",  "logo-2-base.png",
                                 "logo-wing-violet.png", "logo-wing-frame.png", "logo-wing-light.png",
                                 "logo-2-over.png",     "logo-maintitle.png",  "logo-subtitle.png"};
    for (const char* file : files) {
        const auto image = Load(std::string("data/graph/logo/") + file);
        // Placed from row 0 of the logo at screen row 25, or centred no lower than row 154.
        EXPECT_LE(image.h, 300) << file;
        EXPECT_LE(image.w, 640) << file;
    }
}

// The pictures laid over the whole logo's width (the wings, the titles) keep a
// margin on both sides of the screen where the title shows the logo, 15 px left
// of the screen's edge.
TEST_F(WidgetGraphicsData, LogoKeepsClearOfTheScreenSides) {
    constexpr int kLogoX = -15;
    constexpr int kMargin = 30;
    for (const char* file : {"logo-wing-violet.png", "logo-wing-frame.png", "logo-wing-light.png",
                             "logo-maintitle.png", "logo-subtitle.png"}) {
        const auto image = Load(std::string("data/graph/logo/") + file);
        int left = image.w, right = -1;
        for (int y = 0; y < image.h; ++y) {
            for (int x = 0; x < image.w; ++x) {
                if (Alpha(image, x, y) == 0) continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        ASSERT_GE(right, 0) << file << " is empty";
        EXPECT_GE(kLogoX + left, kMargin) << file;
        EXPECT_LT(kLogoX + right, 640 - kMargin) << file;
    }
}

}  // namespace
