// Full screen on a desktop larger than the frame: the whole 640x480 frame is
// seen on the screen, scaled with its aspect kept, black bars beside it.
#include "draw_fixture.h"

#include <chrono>
// After gtest (through the fixture): Xlib's None macro would clash with gtest's type.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

namespace {

Rgb ScreenPixel(XImage* image, int x, int y) {
    const unsigned long p = XGetPixel(image, x, y);
    return Rgb{static_cast<int>((p & image->red_mask) >> 16), static_cast<int>((p & image->green_mask) >> 8),
               static_cast<int>(p & image->blue_mask)};
}

class FullScreen : public WindowTest {
public:
    static void SetUpTestSuite() { StartKit(false); }
};

TEST_F(FullScreen, TheWholeFrameIsShownScaledAndLetterboxed) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) GTEST_SKIP() << "no X display: the screen cannot be read back";
    const int screenW = DisplayWidth(display, DefaultScreen(display));
    const int screenH = DisplayHeight(display, DefaultScreen(display));
    // Where the frame should be: the largest 4:3 rectangle, centred.
    int w = screenW, h = screenW * kit::kScreenHeight / kit::kScreenWidth;
    if (h > screenH) {
        h = screenH;
        w = screenH * kit::kScreenWidth / kit::kScreenHeight;
    }
    const int x0 = (screenW - w) / 2, y0 = (screenH - h) / 2;

    // A square of its own colour in each corner of the frame and at its centre.
    struct Marker {
        int x, y;
        Rgb colour;
    };
    const Marker markers[] = {{0, 0, {255, 0, 0}},      {608, 0, {0, 255, 0}},    {0, 448, {0, 0, 255}},
                              {608, 448, {255, 255, 255}}, {304, 224, {255, 255, 0}}};
    for (const Marker& m : markers)
        kit::DrawBox(m.x, m.y, m.x + 32, m.y + 32, kit::ColorCode(m.colour.r, m.colour.g, m.colour.b), true);
    const auto onScreen = [&](double fx, double fy) {
        return std::pair<int, int>{x0 + static_cast<int>(fx * w / kit::kScreenWidth),
                                   y0 + static_cast<int>(fy * h / kit::kScreenHeight)};
    };

    // The swap reaches the X server through the driver's own connection: wait
    // for it, as long as a loaded machine may take.
    XImage* image = nullptr;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const auto [cx, cy] = onScreen(320, 240);
    while (std::chrono::steady_clock::now() < deadline) {
        kit::Flip();
        if (image) XDestroyImage(image);
        image = XGetImage(display, DefaultRootWindow(display), 0, 0, screenW, screenH, AllPlanes, ZPixmap);
        if (image && Near(ScreenPixel(image, cx, cy), {255, 255, 0}, 8)) break;
        usleep(20000);
    }
    ASSERT_NE(image, nullptr);
    for (const Marker& m : markers) {
        const auto [x, y] = onScreen(m.x + 16, m.y + 16);
        EXPECT_TRUE(Near(ScreenPixel(image, x, y), m.colour, 8)) << "the square at " << m.x << ", " << m.y;
    }
    // Between the squares the frame is black, and so are the bars, if any.
    const auto [mx, my] = onScreen(320, 100);
    EXPECT_TRUE(Near(ScreenPixel(image, mx, my), {0, 0, 0}, 8));
    if (x0 > 0) {
        EXPECT_TRUE(Near(ScreenPixel(image, x0 / 2, screenH / 2), {0, 0, 0}, 8));
    }
    if (y0 > 0) {
        EXPECT_TRUE(Near(ScreenPixel(image, screenW / 2, y0 / 2), {0, 0, 0}, 8));
    }
    XDestroyImage(image);
    XCloseDisplay(display);
}

}  // namespace
