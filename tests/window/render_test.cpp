// Pixels drawn by the OpenGL kit, read back through screenshots.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>

#include "draw_fixture.h"
#include "kit/backend.h"
#include "kit/sdl/sdl_backend.h"
// After gtest (through the fixture): Xlib's None macro would clash with gtest's type.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include "x_window_search.h"

namespace {

// w * h copies of one colour in row order; the count is computed in size_t.
std::vector<Rgba> Solid(int w, int h, Rgba c) { return std::vector<Rgba>(static_cast<size_t>(w) * h, c); }

constexpr Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

// The game's window: the only viewable window of the frame's size on the display.
bool FrameSized(Display* d, Window w) {
    XWindowAttributes a{};
    // XGetWindowAttributes returns zero for a window it cannot read, and the && then rejects that
    // window; otherwise only a viewable window exactly kScreenWidth by kScreenHeight matches.
    return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && a.width == kit::kScreenWidth &&
           a.height == kit::kScreenHeight;
}

Rgb WindowPixel(XImage* image, int x, int y) {
    // The shifts take 8-bit channels at bits 16, 8 and 0, as in a 24-bit TrueColor image: 0xFA1E0A
    // gives (250, 30, 10).
    const unsigned long p = XGetPixel(image, x, y);
    return Rgb{static_cast<int>((p & image->red_mask) >> 16), static_cast<int>((p & image->green_mask) >> 8),
               static_cast<int>(p & image->blue_mask)};
}

}  // namespace

class Render : public WindowTest {};

TEST_F(Render, BlendModesWithValueAndBrightness) {
    const int opaque = LoadPicture("opaque.png", 8, 8, Solid(8, 8, {200, 100, 50, 255}));
    // The same colour as the picture above, but with alpha 128, so blending by the image's own
    // alpha can be told apart from blending by the value.
    const int half = LoadPicture("half.png", 8, 8, Solid(8, 8, {200, 100, 50, 128}));
    ASSERT_GT(opaque, 0);
    ASSERT_GT(half, 0);
    struct Case {
        const char* name;
        int mode, value;
        int bright[3];
        int handle;
        bool trans;
        Rgb expected;  // over a (100, 100, 100) background
    };
    // Worked over a grey of 100. Alpha at value 128 mixes about half and half: 200 * 128 / 255 +
    // 100 * 127 / 255 = 150 for red, and likewise 75 for blue. Add at 128 gives 100 + 200 * 128 /
    // 255 = 200 for red and 100 + 25 = 125 for blue. Mul at 255 gives 100 * 200 / 255 = 78 and 100
    // * 50 / 255 = 20. Mul at 128 lands halfway between the grey and that result: (100 + 78) / 2 =
    // 89. Sub at 255 saturates, so 100 - 200 gives 0.
    const Case cases[] = {
        {"none ignores the value", kit::kBlendNone, 128, {255, 255, 255}, opaque, true, {200, 100, 50}},
        {"alpha by the value", kit::kBlendAlpha, 128, {255, 255, 255}, opaque, true, {150, 100, 75}},
        {"alpha with brightness", kit::kBlendAlpha, 255, {128, 255, 0}, opaque, true, {100, 100, 0}},
        {"alpha by the image", kit::kBlendAlpha, 255, {255, 255, 255}, half, true, {150, 100, 75}},
        {"not transparent ignores the image alpha", kit::kBlendAlpha, 255, {255, 255, 255}, half, false, {200, 100, 50}},
        {"add", kit::kBlendAdd, 128, {255, 255, 255}, opaque, true, {200, 150, 125}},
        {"add with brightness", kit::kBlendAdd, 255, {0, 255, 128}, opaque, true, {100, 200, 125}},
        {"sub saturates", kit::kBlendSub, 255, {255, 255, 255}, opaque, true, {0, 0, 50}},
        {"sub by the value", kit::kBlendSub, 128, {255, 255, 255}, opaque, true, {0, 50, 75}},
        {"mul", kit::kBlendMul, 255, {255, 255, 255}, opaque, true, {78, 39, 20}},
        {"mul by the value", kit::kBlendMul, 128, {255, 255, 255}, opaque, true, {89, 70, 60}},
        {"unknown mode draws as alpha", 7, 128, {255, 255, 255}, opaque, true, {150, 100, 75}},
        {"value above 255 is 255", kit::kBlendAlpha, 300, {255, 255, 255}, opaque, true, {200, 100, 50}},
        {"negative value is 0", kit::kBlendAlpha, -5, {255, 255, 255}, opaque, true, {100, 100, 100}},
    };
    // Each case gets a 10-pixel column. A grey box fills x to x + 9, and the 8 by 8 picture covers
    // x + 1 to x + 8 on rows 1 to 8.
    int x = 0;
    for (const Case& c : cases) {
        // Reset before each grey box, so the background is exactly (100, 100, 100) whatever mode
        // the previous case left set.
        kit::SetBlendMode(kit::kBlendNone, 255);
        kit::SetDrawBright(255, 255, 255);
        kit::DrawBox(x, 0, x + 10, 10, kit::ColorCode(100, 100, 100), true);
        kit::SetBlendMode(c.mode, c.value);
        kit::SetDrawBright(c.bright[0], c.bright[1], c.bright[2]);
        kit::DrawImage(x + 1, 1, c.handle, c.trans);
        x += 10;
    }
    // One capture covers all fourteen columns.
    const Frame frame = Capture();
    x = 0;
    for (const Case& c : cases) {
        // The pixel (x + 4, 4) lies inside the picture. The pixel (x, 0) below lies on the box's
        // edge, outside the picture, so it must keep the plain grey.
        EXPECT_TRUE(Near(frame.At(x + 4, 4), c.expected)) << c.name;
        EXPECT_EQ(frame.At(x, 0), (Rgb{100, 100, 100})) << c.name << ": outside the image";
        x += 10;
    }
}

TEST_F(Render, BrightnessTintsBoxesCirclesLinesAndText) {
    // Brightness scales each channel by its value out of 255: 200 * 128 / 255 = 100, 200 * 255 /
    // 255 = 200 and 200 * 0 = 0, which gives (100, 200, 0).
    kit::SetDrawBright(128, 255, 0);
    kit::DrawBox(0, 0, 10, 10, kit::ColorCode(200, 200, 200), true);
    kit::DrawCircle(30, 5, 4, kit::ColorCode(200, 200, 200), true);
    kit::DrawLine(50, 5, 70, 5, kit::ColorCode(200, 200, 200), 3);
    const Frame frame = Capture();
    EXPECT_TRUE(Near(frame.At(5, 5), {100, 200, 0}));
    EXPECT_TRUE(Near(frame.At(30, 5), {100, 200, 0}));
    EXPECT_TRUE(Near(frame.At(60, 5), {100, 200, 0}));
}

TEST_F(Render, CircleOfTheLargestRadiusCoversTheScreen) {
    // A bullet's radius comes from its script, which may set any int.
    kit::DrawCircle(320, 240, std::numeric_limits<int>::max(), kit::ColorCode(255, 255, 255), true);
    // Every one of the 640 * 480 = 307200 pixels is lit.
    EXPECT_EQ(Capture().CountLit(0, 0, 640, 480), 640 * 480);
}

TEST_F(Render, BoxesAndDrawAreasAreHalfOpen) {
    // A filled box from 5 to 8 lights 5 to 7 only, so the probes at 8 and at 4 stay dark.
    kit::DrawBox(5, 5, 8, 8, kit::ColorCode(255, 255, 255), true);
    // An outline from 30 to 40 lights only columns 30 and 39 and rows 30 and 39.
    kit::DrawBox(30, 30, 40, 40, kit::ColorCode(255, 255, 255), false);
    // The green box is clipped to x 100 to 119 and y 100 to 109.
    kit::SetDrawArea(100, 100, 120, 110);
    kit::DrawBox(0, 0, 640, 480, kit::ColorCode(0, 255, 0), true);
    EXPECT_EQ(kit::GetDrawArea(), (kit::Rect{100, 100, 120, 110}));
    const Frame frame = Capture();
    struct Probe {
        int x, y;
        bool lit;
    };
    for (Probe p : {Probe{5, 5, true}, {7, 7, true}, {8, 7, false}, {7, 8, false}, {4, 5, false},
                    // outline: the outermost ring only
                    {30, 30, true}, {39, 39, true}, {39, 30, true}, {30, 35, true}, {31, 31, false},
                    {35, 35, false}, {40, 40, false}, {40, 35, false},
                    // draw area
                    {100, 100, true}, {119, 109, true}, {120, 105, false}, {110, 110, false}, {99, 105, false},
                    {110, 99, false}}) {
        // A 1 by 1 rectangle, so a count of 1 means that one pixel is lit.
        EXPECT_EQ(frame.CountLit(p.x, p.y, p.x + 1, p.y + 1) == 1, p.lit) << p.x << "," << p.y;
    }
}

TEST_F(Render, ClearIgnoresTheDrawArea) {
    kit::DrawBox(0, 0, 640, 480, kit::ColorCode(255, 255, 255), true);
    // A small draw area that clearing must ignore; the next line widens it back so the capture and
    // later draws are not clipped.
    kit::SetDrawArea(10, 10, 20, 20);
    kit::ClearScreen();
    kit::SetDrawArea(0, 0, 640, 480);
    EXPECT_EQ(Capture().CountLit(0, 0, 640, 480), 0);
}

TEST_F(Render, DrawAreaOutsideTheScreenIsClampedAndClipsEverything) {
    const int picture = LoadPicture("white.png", 16, 16, Solid(16, 16, kWhite));
    // Clamped to the screen this is x 0 to 640 and y 470 to 480, so only the bottom 10 rows take
    // the box: 640 * 10 = 6400.
    kit::SetDrawArea(-50, 470, 700, 900);
    kit::DrawBox(0, 0, 640, 480, kit::ColorCode(255, 255, 255), true);
    // With the area reversed nothing is drawable, so the picture at (250, 250) leaves no pixel.
    kit::SetDrawArea(300, 300, 200, 200);  // reversed: empty
    kit::DrawImage(250, 250, picture, true);
    const Frame frame = Capture();
    EXPECT_EQ(frame.CountLit(0, 0, 640, 470), 0);
    EXPECT_EQ(frame.CountLit(0, 470, 640, 480), 6400);
}

TEST_F(Render, PlainDrawIsPixelExactWithFiltering) {
    std::vector<Rgba> checker;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) checker.push_back((x + y) % 2 ? kRed : kBlue);
    const int picture = LoadPicture("checker.png", 8, 8, checker);
    kit::DrawImage(20, 30, picture, true);
    // At zoom 1 and angle 0 with pivot (0, 0), the picture's corner lands exactly on (50, 60). It
    // must match the plain draw at (20, 30) pixel for pixel, even with bilinear filtering on.
    kit::DrawRotated(50.0, 60.0, 0.0, 0.0, 1.0, 0.0, picture, true, false);
    const Frame frame = Capture();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const Rgb expected = (x + y) % 2 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
            EXPECT_EQ(frame.At(20 + x, 30 + y), expected) << x << "," << y;
            EXPECT_EQ(frame.At(50 + x, 60 + y), expected) << x << "," << y;
        }
}

TEST_F(Render, RotatedZoomedFootprintAndTurn) {
    // 20 x 10, left half red, right half blue.
    std::vector<Rgba> pixels;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) pixels.push_back(x < 10 ? kRed : kBlue);
    const int picture = LoadPicture("halves.png", 20, 10, pixels);
    // A quarter turn clockwise at zoom 2 about the middle: 20 wide, 40 high around (100, 100);
    // the red (left) half ends on top.
    kit::DrawRotated(100.0, 100.0, 10.0, 5.0, 2.0, std::numbers::pi / 2, picture, true, false);
    // Turned, not rotated: blue on the left; the image point (0, 0) of the mirrored picture at (200, 200).
    kit::DrawRotated(200.0, 200.0, 0.0, 0.0, 1.0, 0.0, picture, true, true);
    const Frame frame = Capture();
    EXPECT_EQ(frame.CountLit(80, 70, 120, 130), 20 * 40);
    EXPECT_TRUE(Near(frame.At(95, 85), {255, 0, 0}));
    EXPECT_TRUE(Near(frame.At(105, 115), {0, 0, 255}));
    EXPECT_EQ(frame.At(200, 200), (Rgb{0, 0, 255}));
    EXPECT_EQ(frame.At(219, 209), (Rgb{255, 0, 0}));
    EXPECT_EQ(frame.CountLit(190, 190, 230, 230), 200);
}

TEST_F(Render, SourceRectanglePastTheImageIsClipped) {
    std::vector<Rgba> rows;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) rows.push_back(Rgba{static_cast<uint8_t>(60 * (y + 1)), 0, 0, 255});
    const int picture = LoadPicture("rows.png", 4, 4, rows);
    // The source starts at row 2 and is 4 high, so screen rows 10 and 11 get rows 2 and 3 (180 and
    // 240). The two rows past the image's bottom draw nothing, which leaves y 12 onward dark.
    kit::DrawRect(10, 10, 0, 2, 4, 4, picture, true, false);  // rows 2 and 3, then nothing
    // The source starts 2 columns left of the image and is 4 wide, so screen x 20 and 21 stay
    // dark. Screen x 22 and 23 get image columns 0 and 1 of row 0 (red 60), which makes exactly 2
    // lit pixels on that row.
    kit::DrawRect(20, 10, -2, 0, 4, 1, picture, true, false);  // starts 2 pixels left of the image
    const Frame frame = Capture();
    EXPECT_EQ(frame.At(10, 10), (Rgb{180, 0, 0}));
    EXPECT_EQ(frame.At(13, 11), (Rgb{240, 0, 0}));
    EXPECT_EQ(frame.CountLit(10, 12, 14, 20), 0);
    EXPECT_EQ(frame.CountLit(20, 10, 22, 11), 0);
    EXPECT_EQ(frame.At(22, 10), (Rgb{60, 0, 0}));
    EXPECT_EQ(frame.CountLit(20, 10, 30, 11), 2);
}

TEST_F(Render, StretchedQuadAndGauge) {
    const int picture = LoadPicture("white16.png", 16, 16, Solid(16, 16, kWhite));
    // The picture is stretched over x 10 to 49 and y 10 to 19, which is 40 * 10 = 400 pixels.
    kit::DrawStretched(10, 10, 50, 20, picture, true);
    kit::DrawStretched(60, 10, 60, 20, picture, true);  // no width: nothing
    kit::DrawQuad(100, 10, 140, 10, 150, 30, 110, 30, picture, true);
    // The 16 by 16 picture is centred on the given point, covering 292 to 307 on each axis. 25
    // lights the 8 by 8 top-right quarter, which is 64 pixels.
    kit::DrawCircleGauge(300, 300, 25.0, picture);  // the top-right quarter
    // The right half lights fully, 8 * 16 = 128 pixels. The bottom-left quarter lights only in
    // part, so the test bounds its count between 8 and 56 of its 64 pixels instead of fixing it.
    kit::DrawCircleGauge(400, 300, 62.5, picture);  // all but the top-left quarter and a half of the next
    // Anything above 100 fills the whole picture, 256 pixels.
    kit::DrawCircleGauge(500, 300, 150.0, picture);  // whole
    // A negative amount and NaN each draw nothing; the region 540 to 640 checked below covers
    // both.
    kit::DrawCircleGauge(550, 300, -5.0, picture);
    kit::DrawCircleGauge(600, 300, std::nan(""), picture);
    const Frame frame = Capture();
    EXPECT_EQ(frame.CountLit(0, 0, 60, 40), 40 * 10);
    EXPECT_EQ(frame.CountLit(55, 0, 65, 40), 0);
    EXPECT_EQ(frame.CountLit(95, 5, 160, 35), 40 * 20);  // a parallelogram keeps its area
    EXPECT_EQ(frame.CountLit(300, 292, 308, 300), 64);
    EXPECT_EQ(frame.CountLit(292, 292, 300, 308), 0);
    EXPECT_EQ(frame.CountLit(300, 300, 308, 308), 0);
    EXPECT_EQ(frame.CountLit(400, 292, 408, 308), 128);
    EXPECT_EQ(frame.CountLit(392, 292, 400, 300), 0);
    EXPECT_GT(frame.CountLit(392, 300, 400, 308), 8);
    EXPECT_LT(frame.CountLit(392, 300, 400, 308), 56);
    EXPECT_EQ(frame.CountLit(490, 290, 510, 310), 256);
    EXPECT_EQ(frame.CountLit(540, 290, 640, 310), 0);
}

TEST_F(Render, MirroredThreeDQuadUnderTheDefaultCamera) {
    std::vector<Rgba> pixels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) pixels.push_back(x < 2 ? kRed : kBlue);
    const int picture = LoadPicture("halves4.png", 4, 4, pixels);
    // Screen (100, 100)-(300, 200) on the plane z = 0, 3D y = 480 - screen y; u runs to 2.
    auto quad = [&](float top) {
        kit::Vertex3D v[4];
        const float xs[4] = {100, 300, 100, 300}, ys[4] = {top, top, top + 100, top + 100};
        // u runs to 2 across a picture 4 wide with red in its left half. Mirrored, the four
        // 50-pixel quarters read red, blue, blue, red. Clamped, u past 1 keeps the last column, so
        // they read red, blue, blue, blue.
        const float us[4] = {0, 2, 0, 2}, vs[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            v[i].pos = {xs[i], 480 - ys[i], 0};
            v[i].u = us[i];
            v[i].v = vs[i];
        }
        // Two triangles share the edge between vertices 1 and 2, which covers the whole rectangle.
        const uint16_t indices[6] = {0, 1, 2, 3, 2, 1};
        kit::DrawIndexed3D(v, 4, indices, 2, picture, false);
    };
    kit::SetTextureAddress(kit::kAddressMirror);
    quad(100);
    kit::SetTextureAddress(kit::kAddressClamp);
    // The second quad fills screen rows 250 to 349; its quarters are probed on row 300, and the
    // first quad's on row 150.
    quad(250);
    const Frame frame = Capture();
    const Rgb red{255, 0, 0}, blue{0, 0, 255};
    const Rgb mirrored[4] = {red, blue, blue, red}, clamped[4] = {red, blue, blue, blue};
    for (int q = 0; q < 4; ++q) {
        // The probe x values 125, 175, 225 and 275 are the middles of the four 50-pixel quarters.
        EXPECT_TRUE(Near(frame.At(100 + 25 + 50 * q, 150), mirrored[q])) << "mirrored quarter " << q;
        EXPECT_TRUE(Near(frame.At(100 + 25 + 50 * q, 300), clamped[q])) << "clamped quarter " << q;
    }
    // One to one: the footprint is the rectangle given.
    EXPECT_EQ(frame.CountLit(90, 90, 310, 210), 200 * 100);
}

TEST_F(Render, CameraMovesThePicture) {
    // Saved so the camera can be put back for the tests that follow, which share this kit.
    const kit::Matrix saved = kit::GetViewMatrix();
    const int picture = LoadPicture("white8.png", 8, 8, Solid(8, 8, kWhite));
    kit::Vertex3D v[4];
    const float xs[4] = {300, 340, 300, 340}, ys[4] = {220, 220, 260, 260};
    // A 40 by 40 square at screen x 300 to 339 and y 220 to 259.
    for (int i = 0; i < 4; ++i) v[i].pos = {xs[i], 480 - ys[i], 0};
    const uint16_t indices[6] = {0, 1, 2, 3, 2, 1};
    // The camera 100 to the right: the picture moves 100 to the left.
    kit::SetCameraPosTarget({420, 240, -415.692f}, {420, 240, 0});
    kit::DrawIndexed3D(v, 4, indices, 2, picture, false);
    // The draw above has already used the moved camera. Restoring the view must give back exactly
    // the saved matrix.
    kit::SetViewMatrix(saved);
    EXPECT_EQ(kit::GetViewMatrix(), saved);
    const Frame frame = Capture();
    // Moved 100 to the left, the square covers 200 to 239, so 1600 pixels fall inside 190..250 and
    // none at its old place.
    EXPECT_EQ(frame.CountLit(190, 210, 250, 270), 40 * 40);
    EXPECT_EQ(frame.CountLit(290, 210, 350, 270), 0);
}

TEST_F(Render, ScreenshotIsAPngOfTheRectangleInANewFile) {
    // Single pixels at (10, 10) and (12, 11). They are the corners of the 3 by 2 capture below, so
    // (11, 10) between them stays black.
    kit::DrawBox(10, 10, 11, 11, kit::ColorCode(10, 20, 30), true);
    kit::DrawBox(12, 11, 13, 12, kit::ColorCode(40, 50, 60), true);
    const Frame whole = Capture();
    EXPECT_EQ(whole.w, 640);
    EXPECT_EQ(whole.h, 480);
    const Frame part = Capture({10, 10, 13, 12});
    ASSERT_EQ(part.w, 3);
    ASSERT_EQ(part.h, 2);
    EXPECT_EQ(part.At(0, 0), (Rgb{10, 20, 30}));
    EXPECT_EQ(part.At(2, 1), (Rgb{40, 50, 60}));
    EXPECT_EQ(part.At(1, 0), (Rgb{0, 0, 0}));
    // An empty rectangle (x1 == x2) fails and writes no file.
    EXPECT_EQ(kit::SaveScreenPng(10, 10, 10, 20, Path("empty.png")), -1);
    EXPECT_FALSE(std::filesystem::exists(Path("empty.png")));
    EXPECT_EQ(kit::SaveScreenPng(0, 0, 10, 10, Path("no/such/folder.png")), -1);
    // A file already there stays as it was.
    {
        // The block closes the stream, so "mine" is on disk before the save is tried.
        std::ofstream(Path("taken.png")) << "mine";
    }
    EXPECT_EQ(kit::SaveScreenPng(0, 0, 10, 10, Path("taken.png")), -1);
    std::ifstream taken(Path("taken.png"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(taken), {}), "mine");
}

TEST_F(Render, FlipKeepsTheFrameWithoutTheDebugText) {
    kit::DrawBox(300, 300, 310, 310, kit::ColorCode(255, 255, 255), true);
    // Debug text is drawn only on the shown image. The capture after Flip must have the box but
    // nothing in the top-left 200 by 40.
    kit::DebugPrint("FPS 60.00 %s %d");
    kit::Flip();
    const Frame frame = Capture();
    EXPECT_EQ(frame.CountLit(300, 300, 310, 310), 100);
    EXPECT_EQ(frame.CountLit(0, 0, 200, 40), 0);
    // Cleared so the text does not show up in later tests of the suite.
    kit::DebugClear();
}

TEST_F(Render, FlipShowsTheFramePixelForPixelInAWindowOfItsSize) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) GTEST_SKIP() << "no X display: the window cannot be read back";
    // The window is picked by its size alone; there is none when the kit runs full screen, and the
    // test then skips.
    const Window window = FindWindow(display, FrameSized);
    if (!window) {
        XCloseDisplay(display);
        GTEST_SKIP() << "no 640x480 window on the display";
    }
    // One-pixel stripes, which any filtering or offset would blur or shift, and
    // the four corners, which bars or scaling would move.
    for (int x = 0; x < 8; ++x)
        kit::DrawBox(100 + x, 100, 101 + x, 108, x % 2 ? kit::ColorCode(250, 30 * x, 10) : kit::ColorCode(0, 0, 90), true);
    const int corners[4][2] = {{0, 0}, {639, 0}, {0, 479}, {639, 479}};
    for (const auto& c : corners) kit::DrawBox(c[0], c[1], c[0] + 1, c[1] + 1, kit::ColorCode(255, 255, 255), true);
    kit::Flip();
    // The kit's own frame is the reference: the window's pixels must equal it exactly.
    const Frame frame = Capture();
    // The swap reaches the X server through the driver's own connection: wait
    // for it, as long as a loaded machine may take.
    XImage* image = nullptr;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (image) XDestroyImage(image);
        image = XGetImage(display, window, 0, 0, kit::kScreenWidth, kit::kScreenHeight, AllPlanes, ZPixmap);
        // (101, 100) is an odd stripe, coloured (250, 30, 10). Its arrival shows this frame's swap
        // has reached the X server, not an older frame's.
        if (image && WindowPixel(image, 101, 100) == frame.At(101, 100)) break;
        usleep(20000);
    }
    ASSERT_NE(image, nullptr);
    // Columns 98 to 109 and rows 99 and 108 include pixels just outside the stripes, so a
    // one-pixel shift in either direction shows.
    for (int x = 98; x < 110; ++x)
        for (int y : {99, 100, 107, 108}) EXPECT_EQ(WindowPixel(image, x, y), frame.At(x, y)) << x << ", " << y;
    for (const auto& c : corners) {
        EXPECT_EQ(WindowPixel(image, c[0], c[1]), (Rgb{255, 255, 255})) << c[0] << ", " << c[1];
        // The neighbour inside the window: x 1 beside the left corners and x 638 beside the right
        // ones.
        const int inX = c[0] ? c[0] - 1 : 1;
        EXPECT_EQ(WindowPixel(image, inX, c[1]), (Rgb{0, 0, 0})) << "beside " << c[0] << ", " << c[1];
    }
    XDestroyImage(image);
    XCloseDisplay(display);
}

TEST_F(Render, InvalidHandlesDrawNothing) {
    const int picture = LoadPicture("gone.png", 8, 8, Solid(8, 8, kWhite));
    // The cut is the picture's 4 by 4 middle, taken before the picture is deleted.
    const int cut = kit::DeriveImage(2, 2, 4, 4, picture);
    ASSERT_GT(cut, 0);
    EXPECT_EQ(kit::DeleteImage(picture), 0);
    // A second delete of the same handle fails.
    EXPECT_EQ(kit::DeleteImage(picture), -1);
    // Handles that never existed (-1, 0, 999999) and one just deleted must all draw nothing.
    for (int handle : {-1, 0, picture, 999999}) {
        kit::DrawImage(10, 10, handle, true);
        kit::DrawRotated(50, 50, 4, 4, 1, 0.5, handle, true, false);
        kit::DrawCircleGauge(80, 80, 50, handle);
        kit::DrawText(100, 100, "text", kit::ColorCode(255, 255, 255), handle == 0 ? -1 : handle);
        // Preset to 7 to show that a failed query writes 0 to both outputs.
        int w = 7, h = 7;
        EXPECT_EQ(kit::GetImageSize(handle, &w, &h), -1);
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        EXPECT_EQ(kit::DeriveImage(0, 0, 1, 1, handle), -1);
    }
    EXPECT_EQ(Capture().CountLit(0, 0, 640, 480), 0);
    // The cut keeps its parent's pixels alive.
    int w = 0, h = 0;
    EXPECT_EQ(kit::GetImageSize(cut, &w, &h), 0);
    EXPECT_EQ(w, 4);
    kit::DrawImage(10, 10, cut, true);
    // The cut's 4 * 4 = 16 pixels still draw after its parent is gone.
    EXPECT_EQ(Capture().CountLit(0, 0, 640, 480), 16);
    EXPECT_EQ(kit::LoadImage(Path("missing.png")), -1);
}

// A suite of its own, so a kit of its own: the paths, textures and glyph
// pages of the tests run before it would otherwise count in the first uses.
class PrepareDrawing : public WindowTest {};

TEST_F(PrepareDrawing, LeavesNoPathForPlayToBuildAndTheFrameAsItWas) {
    // Null when the installed back end is not the SDL one; DrawingFirstUses is read from it below.
    auto* backend = dynamic_cast<kit::sdl::SdlBackend*>(&kit::ActiveBackend());
    ASSERT_NE(backend, nullptr);
    const auto drawEverything = [](const std::vector<int>& pictures) {
        kit::Vertex3D quad[4];
        // A 64 by 64 square in the plane z = 0.
        for (int k = 0; k < 4; ++k) quad[k].pos = {k % 2 ? 64.0f : 0.0f, k / 2 ? 64.0f : 0.0f, 0.0f};
        const uint16_t indices[6] = {0, 1, 2, 3, 2, 1};
        // Each picture, with each blend mode (7 included), opaque and transparent, is drawn
        // clipped and rotated, plain, in 3D with both addressings, and as a box and as text. Those
        // are the paths a frame of play may take.
        for (int picture : pictures)
            for (int blend : {int{kit::kBlendNone}, int{kit::kBlendAlpha}, int{kit::kBlendAdd}, int{kit::kBlendSub},
                              int{kit::kBlendMul}, 7})
                for (bool trans : {false, true}) {
                    kit::SetBlendMode(blend, 128);
                    kit::SetDrawArea(100, 100, 200, 200);
                    kit::DrawRotated(150, 150, 4, 4, 2.0, 0.5, picture, trans, true);
                    kit::SetDrawArea(0, 0, 640, 480);
                    kit::DrawImage(300, 300, picture, trans);
                    for (int address : {kit::kAddressClamp, kit::kAddressMirror}) {
                        kit::SetTextureAddress(address);
                        kit::DrawIndexed3D(quad, 4, indices, 2, picture, trans);
                    }
                    kit::DrawBox(10, 10, 20, 20, kit::ColorCode(1, 2, 3), true);
                    kit::DrawText(10, 400, "Score 0123456789", kit::ColorCode(255, 255, 255));
                }
        kit::SetBlendMode(kit::kBlendNone, 255);
        kit::SetTextureAddress(kit::kAddressClamp);
        kit::DebugPrint("FPS 59.94 ");
        kit::Flip();
        kit::DebugClear();
    };
    const std::vector<int> pictures = {LoadPicture("prepare-a.png", 8, 8, Solid(8, 8, {200, 100, 50, 255})),
                                       LoadPicture("prepare-b.png", 16, 5, Solid(16, 5, {20, 100, 250, 128}))};
    // Drawn once so the default font's page exists before the counter is read, and then cleared
    // away.
    kit::DrawText(0, 0, "x", kit::ColorCode(255, 255, 255));  // the default font has a page
    kit::ClearScreen();
    // The only pixel above 5 on the frame. Any drawing done while preparing would raise the count
    // or change this pixel.
    kit::DrawBox(30, 40, 31, 41, kit::ColorCode(10, 20, 30), true);

    kit::PrepareDrawing();
    EXPECT_EQ(Capture().CountLit(0, 0, 640, 480, 5), 1) << "preparing drew onto the frame";
    EXPECT_EQ(Capture({30, 40, 31, 41}).At(0, 0), (Rgb{10, 20, 30}));
    // Snapshot taken after preparing; every draw that follows must reuse what preparing built.
    const uint64_t prepared = backend->DrawingFirstUses();
    drawEverything(pictures);
    EXPECT_EQ(backend->DrawingFirstUses(), prepared) << "a frame built a path of its own";

    // Without preparing, the same draws of a new picture are first uses.
    const int late = LoadPicture("prepare-late.png", 4, 4, Solid(4, 4, {9, 9, 9, 255}));
    // A picture loaded after preparing: its draws count as first uses, which shows that the
    // counter sees them.
    drawEverything({late});
    EXPECT_GT(backend->DrawingFirstUses(), prepared);
}
