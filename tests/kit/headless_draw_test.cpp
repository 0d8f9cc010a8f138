// The headless back end's images, fonts and draw log.
#include <gtest/gtest.h>

#include "kit/headless/headless.h"
#include "support/png_writer.h"
#include "support/test_dirs.h"

// Each test installs the headless back end, requires Init to return 0, writes a 16 by 8 PNG and
// calls End afterwards.
class HeadlessDraw : public ::testing::Test {
protected:
    void SetUp() override {
        kit_ = &kit::headless::Install();
        ASSERT_EQ(kit::Init(), 0);
        dir_.Write("sheet.png", MakePng(16, 8));
    }
    void TearDown() override { kit::End(); }
    ScopedTempDir dir_;
    kit::headless::HeadlessBackend* kit_ = nullptr;
};

// Handles that were deleted behave like ones never issued: the size query fails and sets both
// outputs to zero, which the 9 + 9 start would reveal, and the back end's image and font tables
// end up empty.
TEST_F(HeadlessDraw, InvalidHandlesDoNothing) {
    const int sheet = kit::LoadImage("sheet.png");
    ASSERT_GT(sheet, 0);
    const int font = kit::CreateFont("Impact", 20, 4, 2, false, false);
    ASSERT_EQ(kit::DeleteImage(sheet), 0);
    ASSERT_EQ(kit::DeleteFont(font), 0);
    for (int handle : {-1, 0, sheet, 12345}) {
        int w = 9, h = 9;
        EXPECT_EQ(kit::GetImageSize(handle, &w, &h), -1);
        EXPECT_EQ(w + h, 0);
        EXPECT_EQ(kit::DeriveImage(0, 0, 2, 2, handle), -1);
        EXPECT_EQ(kit::DeleteImage(handle), -1);
    }
    for (int f : {-1, font, 777}) {
        EXPECT_EQ(kit::TextWidth("text", f), 0);
        EXPECT_EQ(kit::DeleteFont(f), -1);
    }
    EXPECT_TRUE(kit_->images().empty());
    EXPECT_TRUE(kit_->fonts().empty());
    // Font handle 0 is the default font and still measures text.
    EXPECT_GT(kit::TextWidth("text", 0), 0) << "the default font is always there";
}

// A cut asked for at (10, 4) with size 100 by 100 is clamped to the sheet, so it is 16 - 10 = 6
// wide and 8 - 4 = 4 high.
TEST_F(HeadlessDraw, HandlesAreNeverZeroNorReusedAndCutsAreClamped) {
    const int a = kit::LoadImage("sheet.png");
    const int cut = kit::DeriveImage(10, 4, 100, 100, a);
    ASSERT_GT(a, 0);
    ASSERT_GT(cut, 0);
    int w = 0, h = 0;
    EXPECT_EQ(kit::GetImageSize(cut, &w, &h), 0);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 4);
    // x = 16 is the sheet's width, so nothing is left inside it.
    EXPECT_EQ(kit::DeriveImage(16, 0, 4, 4, a), -1);                      // wholly outside
    // The two sums would pass INT_MAX; the cut must fail rather than wrap around to a rectangle
    // that looks valid.
    EXPECT_EQ(kit::DeriveImage(2000000000, 0, 2000000000, 4, a), -1);     // no overflow
    kit::DeleteImage(a);
    const int b = kit::LoadImage("sheet.png");
    EXPECT_NE(b, a);
    EXPECT_NE(b, cut);
    EXPECT_EQ(kit::LoadImage("missing.png"), -1);
}

// Each logged call keeps the draw area, blend mode and brightness in effect when it was made; the
// blend value 999 is stored as 255.
TEST_F(HeadlessDraw, DrawsCarryTheirState) {
    const int sheet = kit::LoadImage("sheet.png");
    kit::SetDrawArea(10, 20, 30, 40);
    kit::SetBlendMode(kit::kBlendAdd, 999);
    kit::SetDrawBright(1, 2, 3);
    kit::DrawImage(5, 6, sheet, true);
    const kit::headless::Call& call = kit_->calls.back();
    EXPECT_EQ(call.op, "DrawImage");
    EXPECT_EQ(call.blendMode, kit::kBlendAdd);
    EXPECT_EQ(call.blendValue, 255);
    EXPECT_EQ(call.bright[2], 3);
    EXPECT_EQ(call.area, (kit::Rect{10, 20, 30, 40}));
}
