#include "draw_fixture.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "kit/backend.h"

// Mesa's software driver, where Debian puts it.
#ifndef ORVENNA_GL_DRIVER
#define ORVENNA_GL_DRIVER "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"
#endif

namespace fs = std::filesystem;

namespace {

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb Frame::At(int x, int y) const {
    const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * w + x) * 3;
    return Rgb{p[0], p[1], p[2]};
}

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
    const std::string path = (fs::temp_directory_path() / ("orvenna-capture-" + std::to_string(getpid()) + ".bmp")).string();
    Frame frame;
    EXPECT_EQ(kit::SaveScreenBmp(area.x1, area.y1, area.x2, area.y2, path), 0);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(path);
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
        ADD_FAILURE() << "no BMP file";
        return frame;
    }
    frame.w = static_cast<int>(Le32(b, 18));
    frame.h = static_cast<int>(Le32(b, 22));
    const size_t stride = (static_cast<size_t>(frame.w) * 3 + 3) & ~size_t{3};
    EXPECT_EQ(Le32(b, 2), b.size());
    EXPECT_EQ(Le32(b, 10), 54u);
    EXPECT_EQ(Le32(b, 14), 40u);
    EXPECT_EQ(b[28], 24);
    EXPECT_EQ(b.size(), 54 + stride * frame.h);
    if (b.size() != 54 + stride * frame.h) return Frame{};
    frame.rgb.resize(static_cast<size_t>(frame.w) * frame.h * 3);
    for (int y = 0; y < frame.h; ++y) {
        const uint8_t* row = b.data() + 54 + stride * (frame.h - 1 - y);  // bottom-up
        for (int x = 0; x < frame.w; ++x) {
            uint8_t* dst = frame.rgb.data() + (static_cast<size_t>(y) * frame.w + x) * 3;
            dst[0] = row[x * 3 + 2];
            dst[1] = row[x * 3 + 1];
            dst[2] = row[x * 3];
        }
    }
    return frame;
}

::testing::AssertionResult Near(const Rgb& actual, const Rgb& expected, int tolerance) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

std::string WindowTest::folder_;

void WindowTest::SetUpTestSuite() {
    // Keep the GL driver mapped after SDL unloads it, so that the leak checker
    // can name (and the suppressions match) what the driver keeps at exit.
    for (const char* library : {ORVENNA_GL_DRIVER, "libEGL_mesa.so.0"}) dlopen(library, RTLD_NOW | RTLD_NODELETE);
    // The font alias table and data fonts are found from the source folder.
    fs::current_path(ORVENNA_SOURCE_DIR);
    std::string pattern = (fs::temp_directory_path() / "orvenna-window-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    kit::InstallBackend(kit::MakeSdlBackend());
    kit::SetWindowMode(true);
    kit::SetDrawModeBilinear(true);
    ASSERT_EQ(kit::Init(), 0) << "no window with OpenGL 3.3 (run under Xvfb or SDL_VIDEODRIVER=offscreen)";
}

void WindowTest::TearDownTestSuite() {
    kit::End();
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

void WindowTest::SetUp() {
    ASSERT_TRUE(kit::IsInitialised());
    kit::SetDrawArea(0, 0, kit::kScreenWidth, kit::kScreenHeight);
    kit::SetBlendMode(kit::kBlendNone, 255);
    kit::SetDrawBright(255, 255, 255);
    kit::SetTextureAddress(kit::kAddressClamp);
    kit::ClearScreen();
}

std::string WindowTest::Path(const std::string& name) { return folder_ + "/" + name; }

int WindowTest::LoadPicture(const std::string& name, int w, int h, const std::vector<Rgba>& pixels) {
    std::vector<uint32_t> packed;
    for (const Rgba& p : pixels) packed.push_back(uint32_t{p.r} << 24 | uint32_t{p.g} << 16 | uint32_t{p.b} << 8 | p.a);
    const std::string png = MakePng(w, h, packed);
    std::ofstream(Path(name), std::ios::binary).write(png.data(), static_cast<std::streamsize>(png.size()));
    return kit::LoadImage(Path(name));
}
