#include "draw_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "kit/backend.h"

namespace fs = std::filesystem;

namespace {

uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, Crc32(body.data(), body.size()));
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

void WritePng(const std::string& path, int w, int h, const std::vector<Rgba>& pixels) {
    // Raw rows, each behind filter byte 0, in stored (uncompressed) deflate blocks.
    std::vector<uint8_t> raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            const Rgba& p = pixels[static_cast<size_t>(y) * w + x];
            raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
        }
    }
    std::vector<uint8_t> z{0x78, 0x01};
    for (size_t at = 0; at < raw.size() || at == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        z.push_back(at + n >= raw.size() ? 1 : 0);
        z.insert(z.end(), {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(~n),
                           static_cast<uint8_t>(~n >> 8)});
        z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
        at += n;
        if (n == 0) break;
    }
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);

    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, static_cast<uint32_t>(w));
    Put32(ihdr, static_cast<uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                               static_cast<std::streamsize>(png.size()));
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
    WritePng(Path(name), w, h, pixels);
    return kit::LoadImage(Path(name));
}
