// Draws every primitive, blend mode, a 3D quad and text, and keeps the
// screenshot as showcase.png in the build folder for a person to look at.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "draw_fixture.h"

class Showcase : public WindowTest {};

namespace {

// A 32 x 32 sprite: a soft orange disc on transparency with a blue rim.
std::vector<Rgba> Disc() {
    std::vector<Rgba> p;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const double d = std::hypot(x - 15.5, y - 15.5);
            if (d > 15) p.push_back({0, 0, 0, 0});
            else if (d > 12) p.push_back({40, 90, 255, 255});
            else p.push_back({255, static_cast<uint8_t>(120 + 8 * d), 40, static_cast<uint8_t>(255 - 10 * d)});
        }
    return p;
}

std::vector<Rgba> Checker() {
    std::vector<Rgba> p;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool on = ((x / 16) + (y / 16)) % 2;
            p.push_back(on ? Rgba{220, 220, 230, 255} : Rgba{static_cast<uint8_t>(x * 3), 60, static_cast<uint8_t>(y * 3), 255});
        }
    return p;
}

}  // namespace

TEST_F(Showcase, EveryPrimitiveInOneFrame) {
    const int disc = LoadPicture("disc.png", 32, 32, Disc());
    const int checker = LoadPicture("checker.png", 64, 64, Checker());
    ASSERT_GT(disc, 0);
    ASSERT_GT(checker, 0);
    const uint32_t white = kit::ColorCode(255, 255, 255);

    // 3D: a floor in perspective, its texture mirrored four times across.
    kit::SetPerspective(1.0472f);
    kit::SetCameraScreenCenter(320, 240);
    kit::SetTextureAddress(kit::kAddressMirror);
    kit::Vertex3D floor[4];
    const float fx[4] = {-200, 840, -200, 840}, fz[4] = {1500, 1500, 0, 0};
    const float fu[4] = {0, 4, 0, 4}, fv[4] = {0, 0, 3, 3};
    for (int i = 0; i < 4; ++i) {
        floor[i].pos = {fx[i], 60, fz[i]};
        floor[i].u = fu[i];
        floor[i].v = fv[i];
    }
    const uint16_t indices[6] = {0, 1, 2, 3, 2, 1};
    kit::SetBlendMode(kit::kBlendNone, 255);
    kit::SetDrawArea(0, 240, 640, 480);
    kit::DrawIndexed3D(floor, 4, indices, 2, checker, false);
    kit::SetDrawArea(0, 0, 640, 480);
    kit::SetTextureAddress(kit::kAddressClamp);

    // Boxes, circles, lines.
    kit::DrawBox(10, 10, 110, 60, kit::ColorCode(30, 60, 120), true);
    kit::DrawBox(10, 10, 110, 60, white, false);
    kit::DrawCircle(150, 35, 20, kit::ColorCode(200, 40, 40), true);
    kit::DrawCircle(200, 35, 20, kit::ColorCode(40, 200, 40), false);
    kit::DrawLine(230, 15, 300, 55, white, 1);
    kit::DrawLine(240, 55, 310, 15, kit::ColorCode(255, 200, 0), 3);

    // Blend modes over a grey strip: none, alpha, add, sub, mul, each at value 160.
    kit::DrawBox(10, 80, 330, 130, kit::ColorCode(110, 110, 110), true);
    const int modes[5] = {kit::kBlendNone, kit::kBlendAlpha, kit::kBlendAdd, kit::kBlendSub, kit::kBlendMul};
    for (int i = 0; i < 5; ++i) {
        kit::SetBlendMode(modes[i], 160);
        kit::DrawImage(20 + 62 * i, 89, disc, true);
    }
    kit::SetBlendMode(kit::kBlendAlpha, 255);

    // Sprites: rotated and zoomed, turned, stretched, a cut, four corners, a gauge, brightness.
    for (int i = 0; i < 6; ++i)
        kit::DrawRotated(380 + 40 * i, 40, 16, 16, 0.6 + 0.15 * i, i * std::numbers::pi / 8, checker, true, i % 2);
    kit::DrawStretched(360, 80, 460, 110, checker, true);
    kit::DrawRect(480, 80, 16, 16, 32, 32, checker, true, false);
    kit::DrawQuad(530, 80, 600, 90, 620, 130, 540, 120, checker, true);
    kit::DrawCircleGauge(380, 170, 70, checker);
    kit::SetDrawBright(255, 120, 120);
    kit::DrawRotated(460, 170, 16, 16, 2.0, 0.3, disc, true, false);
    kit::SetDrawBright(255, 255, 255);

    // Text in the aliased faces and in Japanese.
    const int impact = kit::CreateFont("Impact", 46, 4, 2, false, false);
    const int trebuchet = kit::CreateFont("Trebuchet MS", 25, 4, 2, false, false);
    const int italic = kit::CreateFont("Trebuchet MS", 18, 8, 2, false, true);
    ASSERT_EQ(kit::LoadFontFile(std::string(ORVENNA_SOURCE_DIR) + "/data/font/lumofont.ttf"), 0);
    const int message = kit::CreateFont("るもフォント", 18, 5, 2, false, false);
    kit::DrawText(10, 140, "SCORE 0012345", kit::ColorCode(255, 220, 0), impact);
    kit::DrawText(10, 195, "Continue  Restart  Exit", white, trebuchet);
    kit::DrawText(300, 200, "Boss: Trebuchet italic", kit::ColorCode(160, 220, 255), italic);
    kit::DrawText(10, 225, "default font 0123 ABC", white);
    kit::DrawText(300, 222, "るもフォントで日本語を表示。", white, message);
    for (int f : {impact, trebuchet, italic, message}) kit::DeleteFont(f);

    kit::DebugPrint("this debug line shows on the window only");
    kit::Flip();
    kit::DebugClear();
    // A screenshot never replaces a file: it is taken under a name of this
    // run's own, then put in place, so that runs side by side do not meet.
    const std::string path = std::string(ORVENNA_BINARY_DIR) + "/showcase.png";
    const std::string taken = path + "." + std::to_string(getpid());
    ASSERT_EQ(kit::SaveScreenPng(0, 0, 640, 480, taken), 0);
    ASSERT_EQ(std::rename(taken.c_str(), path.c_str()), 0);
    const Frame frame = Capture();
    EXPECT_GT(frame.CountLit(0, 300, 640, 400), 640 * 70);  // the floor
    EXPECT_GT(frame.CountLit(10, 140, 300, 190), 500);          // the Impact score
    EXPECT_GT(frame.CountLit(300, 222, 640, 242), 300);         // the Japanese line
    EXPECT_GT(frame.CountLit(360, 80, 460, 110), 2900);         // the stretched sheet
}
