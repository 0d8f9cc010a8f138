/*
 * Gives the window tests one real SDL and OpenGL kit per suite and a way to read back what it
 * drew. StartKit installs the SDL back end, sets the window and filtering modes and initialises
 * the kit, and it makes a temporary folder that all of the suite's tests share. SetUp then puts
 * the draw state back to known values and clears the screen before each test. LoadPicture writes
 * pixels as a PNG file in that folder and loads it through the kit. Capture saves the screen as a
 * PNG through the kit and decodes it into a Frame, which At, CountLit and Near then check pixel by
 * pixel.
 */
#include "draw_fixture.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "kit/backend.h"
#include "kit/image_decode.h"

// Mesa's software driver, where Debian puts it.
#ifndef ORVENNA_GL_DRIVER
#define ORVENNA_GL_DRIVER "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"
#endif

namespace fs = std::filesystem;

// Rgb holds ints, so a failing expectation prints numbers such as (150, 100, 75) rather than raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb Frame::At(int x, int y) const {
    // Three bytes per pixel, rows of w pixels, top row first: pixel (2, 1) of a 640-wide frame
    // starts at byte (1 * 640 + 2) * 3 = 1926. Callers keep x and y inside the frame.
    const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * w + x) * 3;
    return Rgb{p[0], p[1], p[2]};
}

// The rectangle is half open, covering x1 to x2 - 1 and y1 to y2 - 1, and it is empty when x2 <=
// x1 or y2 <= y1. With the default threshold of 40, (41, 0, 0) counts as lit and (40, 40, 40) does
// not.
int Frame::CountLit(int x1, int y1, int x2, int y2, int threshold) const {
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) {
            const Rgb c = At(x, y);
            if (c.r > threshold || c.g > threshold || c.b > threshold) ++n;
        }
    return n;
}

Frame Capture(const kit::Rect& area) {
    // The process id in the name keeps test processes running side by side from sharing a file.
    // The old file is removed first because the kit refuses to save over a file that is already
    // there.
    const std::string path = (fs::temp_directory_path() / ("orvenna-capture-" + std::to_string(getpid()) + ".png")).string();
    fs::remove(path);
    Frame frame;
    // EXPECT rather than ASSERT, so a failed save still reaches the signature check below and is
    // reported as no PNG.
    EXPECT_EQ(kit::SaveScreenPng(area.x1, area.y1, area.x2, area.y2, path), 0);
    std::ifstream in(path, std::ios::binary);
    char signature[8] = {};
    in.read(signature, sizeof signature);
    in.close();
    kit::DecodedImage image;
    // The file's first eight bytes were read before decoding, so that the check below needs the
    // kit to have written a PNG, not only a file the decoder can read.
    const bool decoded = kit::DecodeImageFile(path, image);
    // Removed before any return, so a failed capture leaves no file behind either.
    fs::remove(path);
    if (std::string(signature, 8) != "\x89PNG\r\n\x1a\n" || !decoded) {
        ADD_FAILURE() << "no PNG file";
        // On failure the frame stays 0 by 0 with no pixels.
        return frame;
    }
    frame.w = image.w;
    frame.h = image.h;
    frame.rgb.resize(static_cast<size_t>(frame.w) * frame.h * 3);
    // The alpha channel is dropped: pixel i takes bytes 4i to 4i + 2 of the RGBA data, so pixel 1
    // reads rgba[4..6] into rgb[3..5].
    for (size_t i = 0; i < static_cast<size_t>(frame.w) * frame.h; ++i)
        for (int k = 0; k < 3; ++k) frame.rgb[i * 3 + k] = image.rgba[i * 4 + k];
    return frame;
}

::testing::AssertionResult Near(const Rgb& actual, const Rgb& expected, int tolerance) {
    // Each channel is checked on its own. With the default tolerance of 2, (150, 101, 73) is near
    // (150, 100, 75), but (150, 100, 72) is not.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

std::string WindowTest::folder_;

// Windowed by default; a suite that defines its own SetUpTestSuite, as FullScreen does, calls
// StartKit(false) instead.
void WindowTest::SetUpTestSuite() { StartKit(true); }

void WindowTest::StartKit(bool windowed) {
    // Keep the GL driver mapped after SDL unloads it, so that the leak checker
    // can name (and the suppressions match) what the driver keeps at exit.
    for (const char* library : {ORVENNA_GL_DRIVER, "libEGL_mesa.so.0"}) dlopen(library, RTLD_NOW | RTLD_NODELETE);
    // The font alias table and data fonts are found from the source folder.
    fs::current_path(ORVENNA_SOURCE_DIR);
    std::string pattern = (fs::temp_directory_path() / "orvenna-window-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, which is why the string's own buffer is passed and
    // then copied to folder_.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    // The back end goes in before the mode settings and Init, which use it.
    kit::InstallBackend(kit::MakeSdlBackend());
    kit::SetWindowMode(windowed);
    kit::SetDrawModeBilinear(true);
    ASSERT_EQ(kit::Init(), 0) << "no window with OpenGL 3.3 (run under Xvfb or SDL_VIDEODRIVER=offscreen)";
}

void WindowTest::TearDownTestSuite() {
    // The kit is ended before its folder goes, since the suite's pictures were loaded from there.
    kit::End();
    // With the error_code overload, a folder that cannot be removed is left behind rather than
    // throwing at the end of the suite.
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

void WindowTest::SetUp() {
    // Each test fails here when StartKit could not start the kit, rather than drawing into
    // nothing.
    ASSERT_TRUE(kit::IsInitialised());
    // Undoes anything the previous test left set: the full draw area, no blending at value 255,
    // full brightness, clamped texture addressing and a cleared screen.
    kit::SetDrawArea(0, 0, kit::kScreenWidth, kit::kScreenHeight);
    kit::SetBlendMode(kit::kBlendNone, 255);
    kit::SetDrawBright(255, 255, 255);
    kit::SetTextureAddress(kit::kAddressClamp);
    kit::ClearScreen();
}

std::string WindowTest::Path(const std::string& name) { return folder_ + "/" + name; }

int WindowTest::LoadPicture(const std::string& name, int w, int h, const std::vector<Rgba>& pixels) {
    std::vector<uint32_t> packed;
    // Each pixel is packed with red in the top byte and alpha in the lowest: {200, 100, 50, 255}
    // becomes 0xC86432FF.
    for (const Rgba& p : pixels) packed.push_back(uint32_t{p.r} << 24 | uint32_t{p.g} << 16 | uint32_t{p.b} << 8 | p.a);
    const std::string png = MakePng(w, h, packed);
    // The temporary stream is flushed and closed at the end of this statement, before LoadImage
    // reads the file.
    std::ofstream(Path(name), std::ios::binary).write(png.data(), static_cast<std::streamsize>(png.size()));
    // The kit's handle; the tests treat a value above 0 as loaded.
    return kit::LoadImage(Path(name));
}
