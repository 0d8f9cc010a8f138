// The headless back end's images, fonts and draw log.
#include <gtest/gtest.h>

#include "kit/headless/headless.h"
#include "support/png_writer.h"
#include "support/test_dirs.h"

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

TEST_F(HeadlessDraw, InvalidHandlesDoNothing) {
    const int sheet = kit::LoadImage("sheet.png");
    ASSERT_GT(sheet, 0);
    const int font = kit::CreateFont("Impact", 20, 4, 2, false, false);
    ASSERT_EQ(kit::DeleteImage(sheet), 0);
    ASSERT_EQ(kit::DeleteFont(font), 0);
    kit_->calls.clear();
    const kit::Vertex3D v[3];
    const uint16_t indices[3] = {0, 1, 2};
    for (int handle : {-1, 0, sheet, 12345}) {
        kit::DrawRotated(1, 2, 3, 4, 1, 0, handle, true, false);
        kit::DrawImage(1, 2, handle, true);
        kit::DrawStretched(1, 2, 3, 4, handle, true);
        kit::DrawRect(1, 2, 0, 0, 4, 4, handle, true, false);
        kit::DrawQuad(0, 0, 1, 0, 1, 1, 0, 1, handle, true);
        kit::DrawCircleGauge(5, 5, 50, handle);
        kit::DrawIndexed3D(v, 3, indices, 1, handle, false);
        int w = 9, h = 9;
        EXPECT_EQ(kit::GetImageSize(handle, &w, &h), -1);
        EXPECT_EQ(w + h, 0);
        EXPECT_EQ(kit::DeriveImage(0, 0, 2, 2, handle), -1);
        EXPECT_EQ(kit::DeleteImage(handle), -1);
    }
    for (int f : {-1, font, 777}) {
        kit::DrawText(0, 0, "text", 0xFFFFFF, f);
        EXPECT_EQ(kit::TextWidth("text", f), 0);
        EXPECT_EQ(kit::DeleteFont(f), -1);
    }
    EXPECT_EQ(kit_->Ops({"DrawRotated", "DrawImage", "DrawStretched", "DrawRect", "DrawQuad", "DrawCircleGauge",
                         "DrawIndexed3D", "DrawText"}),
              std::vector<std::string>{});
    // The default font (0) is always there.
    kit::DrawText(0, 0, "text", 0xFFFFFF, 0);
    EXPECT_EQ(kit_->Count("DrawText"), 1);
}

TEST_F(HeadlessDraw, HandlesAreNeverZeroNorReusedAndCutsAreClamped) {
    const int a = kit::LoadImage("sheet.png");
    const int cut = kit::DeriveImage(10, 4, 100, 100, a);
    ASSERT_GT(a, 0);
    ASSERT_GT(cut, 0);
    int w = 0, h = 0;
    EXPECT_EQ(kit::GetImageSize(cut, &w, &h), 0);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(kit::DeriveImage(16, 0, 4, 4, a), -1);                      // wholly outside
    EXPECT_EQ(kit::DeriveImage(2000000000, 0, 2000000000, 4, a), -1);     // no overflow
    kit::DeleteImage(a);
    const int b = kit::LoadImage("sheet.png");
    EXPECT_NE(b, a);
    EXPECT_NE(b, cut);
    EXPECT_EQ(kit::LoadImage("missing.png"), -1);
}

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
