// Draws the stage scenery and the HUD pictures: the three stages'
// backgrounds, rings and tunnel and ground textures, the HUD frames of both
// ships with their labels, and the weapon windows. Run by
// tools/make-scenery.sh; the output depends only on this file and the
// DejaVu fonts, so running it again gives the same pictures.
//
// Art rules: dark fields, so bullets read on them: under fire the scenery
// keeps every channel below half (127) but for scattered points of light
// (stars, village lights), so only bullets, shots and effects are bright (the
// tool orvenna_scenery_light measures it); one palette a stage
// (stage 1 night blue and dawn amber, stage 2 violet and cyan, stage 3
// crimson); the 3D textures are opaque; JPEGs are written without chroma
// subsampling, so the wrap rows at the bottom of a scrolling picture decode
// exactly like its first rows. A scrolling picture of period H is H + 448
// rows: its content repeats every H rows and the last 448 rows copy the first.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../soak/help_flag.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kFieldW = 384, kFieldH = 448;

struct Color {
    double r = 0, g = 0, b = 0;
};
Color operator*(Color c, double k) { return {c.r * k, c.g * k, c.b * k}; }
Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Color Mix(Color a, Color b, double t) { return a * (1 - t) + b * t; }
Color Rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double Smooth(double e0, double e1, double x) {
    const double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Straight-alpha RGBA in 0..1.
struct Image {
    int w, h;
    std::vector<double> px;
    Image(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_ * 4, 0.0) {}
    double* At(int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; }

    void Fill(const std::function<Color(int, int)>& shade) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Color c = shade(x, y);
                double* p = At(x, y);
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 1;
            }
    }
    // Composites colour c at coverage a over the pixel.
    void Over(int x, int y, Color c, double a) {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
        a = std::min(a, 1.0);
        double* p = At(x, y);
        const double outA = a + p[3] * (1 - a);
        if (outA <= 0) return;
        p[0] = (c.r * a + p[0] * p[3] * (1 - a)) / outA;
        p[1] = (c.g * a + p[1] * p[3] * (1 - a)) / outA;
        p[2] = (c.b * a + p[2] * p[3] * (1 - a)) / outA;
        p[3] = outA;
    }
    void Add(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        double* p = At(x, y);
        p[0] = std::min(1.0, p[0] + c.r), p[1] = std::min(1.0, p[1] + c.g), p[2] = std::min(1.0, p[2] + c.b);
    }
    // Paints shade (colour, coverage) over every pixel.
    void Paint(const std::function<std::pair<Color, double>(double, double)>& shade) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto [c, a] = shade(x + 0.5, y + 0.5);
                Over(x, y, c, a);
            }
    }
    // Appends a copy of the first rows, for the scroll's wrap.
    Image WithTail(int rows) const {
        Image out(w, h + rows);
        std::copy(px.begin(), px.end(), out.px.begin());
        std::copy(px.begin(), px.begin() + static_cast<ptrdiff_t>(w) * rows * 4,
                  out.px.begin() + static_cast<ptrdiff_t>(px.size()));
        return out;
    }
};

uint8_t Byte(double v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255)); }

void SavePng(const Image& img, const std::string& path) {
    std::vector<uint8_t> bytes(img.px.size());
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = Byte(img.px[i]);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(img.w);
    png.height = static_cast<png_uint_32>(img.h);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path.c_str(), 0, bytes.data(), 0, nullptr))
        throw std::runtime_error(path + ": " + png.message);
}

void SaveJpeg(const Image& img, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(img.w);
    cinfo.image_height = static_cast<JDIMENSION>(img.h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 92, TRUE);
    for (int i = 0; i < cinfo.num_components; ++i) {
        cinfo.comp_info[i].h_samp_factor = 1;
        cinfo.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(img.w) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const double* p = &img.px[static_cast<size_t>(cinfo.next_scanline) * img.w * 4];
        for (int x = 0; x < img.w; ++x)
            for (int k = 0; k < 3; ++k) row[static_cast<size_t>(x) * 3 + k] = Byte(p[x * 4 + k] * p[x * 4 + 3]);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
}

// ------------------------------------------------------------------ noise --

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}
double Rand01(uint32_t x, uint32_t y, uint32_t seed) { return (Hash(x, y, seed) & 0xFFFFFF) / double(0x1000000); }

// Value noise on a lattice that wraps every periodX by periodY cells.
double Noise(double x, double y, int periodX, int periodY, uint32_t seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const double tx = x - fx, ty = y - fy;
    const auto wrap = [](long v, int p) { return static_cast<uint32_t>(((v % p) + p) % p); };
    const long ix = static_cast<long>(fx), iy = static_cast<long>(fy);
    const double a = Rand01(wrap(ix, periodX), wrap(iy, periodY), seed);
    const double b = Rand01(wrap(ix + 1, periodX), wrap(iy, periodY), seed);
    const double c = Rand01(wrap(ix, periodX), wrap(iy + 1, periodY), seed);
    const double d = Rand01(wrap(ix + 1, periodX), wrap(iy + 1, periodY), seed);
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

// Fractal noise in 0..1 over an area of w by h pixels that tiles in both
// directions; cell is the size of the coarsest lattice cell in pixels.
double Fbm(double x, double y, int w, int h, double cell, int octaves, uint32_t seed) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        const int px = std::max(1, static_cast<int>(std::lround(w / cell)));
        const int py = std::max(1, static_cast<int>(std::lround(h / cell)));
        sum += amp * Noise(x / w * px, y / h * py, px, py, seed + o * 101);
        norm += amp;
        amp *= 0.5;
        cell /= 2;
    }
    return sum / norm;
}

// Scattered stars: a few pixels lit by hash, with a soft halo on the brightest.
void Stars(Image& img, int count, uint32_t seed, Color tint, int period) {
    for (int i = 0; i < count; ++i) {
        const int x = static_cast<int>(Rand01(i, 1, seed) * img.w);
        const int y = static_cast<int>(Rand01(i, 2, seed) * period);
        const double b = 0.25 + 0.75 * std::pow(Rand01(i, 3, seed), 3);
        img.Add(x, y, tint * b);
        if (b > 0.7) {
            for (int d : {-1, 1}) {
                img.Add(x + d, y, tint * (b * 0.35));
                img.Add(x, (y + d + period) % period, tint * (b * 0.35));
            }
        }
    }
}

// ------------------------------------------------------------------- text --

class Font {
public:
    Font(const std::string& path, int size) {
        if (FT_Init_FreeType(&lib_) || FT_New_Face(lib_, path.c_str(), 0, &face_))
            throw std::runtime_error("cannot open font " + path);
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(size));
    }
    ~Font() {
        FT_Done_Face(face_);
        FT_Done_FreeType(lib_);
    }
    int Width(const std::string& text) {
        int w = 0;
        for (char ch : text) {
            if (!FT_Load_Char(face_, static_cast<unsigned char>(ch), FT_LOAD_DEFAULT)) w += face_->glyph->advance.x >> 6;
        }
        return w;
    }
    // Draws text with its top at y (the ascender line).
    void Draw(Image& img, int x, int y, const std::string& text, Color c, double alpha = 1.0) {
        const int baseline = y + static_cast<int>(face_->size->metrics.ascender >> 6);
        for (char ch : text) {
            if (FT_Load_Char(face_, static_cast<unsigned char>(ch), FT_LOAD_RENDER)) continue;
            const FT_GlyphSlot g = face_->glyph;
            for (unsigned row = 0; row < g->bitmap.rows; ++row)
                for (unsigned col = 0; col < g->bitmap.width; ++col) {
                    const double a = g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0;
                    img.Over(x + g->bitmap_left + static_cast<int>(col), baseline - g->bitmap_top + static_cast<int>(row),
                             c, a * alpha);
                }
            x += static_cast<int>(g->advance.x >> 6);
        }
    }

private:
    FT_Library lib_{};
    FT_Face face_{};
};

const char kBoldFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";

// ---------------------------------------------------------------- stage 1 --

// Night over hills: the first picture, and its lit twin added over it.
Image Stage1Picture(bool lit) {
    const int w = kFieldW, h = 648;
    Image img(w, h);
    img.Fill([&](int x, int y) {
        const double t = y / double(h);
        const double cloud = Smooth(0.45, 0.8, Fbm(x, y * 2.2, w, h * 2, 160, 5, 11));
        const double ridge = h - 120 - 60 * Fbm(x, 0, w, 1, 90, 4, 12);
        const bool land = y > ridge;
        if (!lit) {
            Color sky = Mix(Rgb(6, 8, 26), Rgb(30, 22, 62), t);
            sky = Mix(sky, Rgb(58, 52, 92), cloud * 0.45);
            return land ? Mix(Rgb(8, 10, 18), Rgb(14, 20, 30), Fbm(x, y, w, h, 40, 3, 13)) : sky;
        }
        // Dawn behind the hills: black where it adds nothing.
        const double dx = (x - w * 0.5) / w, dy = (y - ridge) / h;
        const double glow = std::exp(-(dx * dx * 6 + dy * dy * 14)) * (land ? 0.25 : 1.0);
        return Rgb(255, 150, 60) * (glow * 0.8) + Rgb(255, 200, 150) * (cloud * glow * 0.5);
    });
    if (!lit) Stars(img, 420, 14, Rgb(220, 225, 255), static_cast<int>(h * 0.7));
    return img;
}

// The ground tile: fields in a grid with hedges, repeated mirrored in 3D.
Image Stage1Ground() {
    const int n = 256;
    Image img(n, n);
    img.Fill([&](int x, int y) {
        const int cx = x / 64, cy = y / 64;
        const double patch = Rand01(cx, cy, 21);
        Color c = Mix(Rgb(16, 40, 30), Rgb(40, 52, 24), patch);
        c = c * (0.75 + 0.5 * Fbm(x, y, n, n, 32, 4, 22));
        const int ex = std::min(x % 64, 63 - x % 64), ey = std::min(y % 64, 63 - y % 64);
        const double hedge = 1 - Smooth(0, 3, std::min(ex, ey));
        return Mix(c, Rgb(8, 20, 14), hedge * 0.8);
    });
    return img;
}

// Farmland and a winding river by night, seen from above; repeats every 2048 rows.
Image Stage1Scroll() {
    const int w = kFieldW, period = 2048;
    Image img(w, period);
    img.Fill([&](int x, int y) {
        const double phase = 2 * kPi * y / period;
        const double river = 192 + 90 * std::sin(phase * 2) + 35 * std::sin(phase * 5 + 1);
        const double d = std::abs(x - river);
        const double land = Fbm(x, y, w, period, 128, 5, 31);
        Color c = Mix(Rgb(12, 22, 20), Rgb(34, 40, 26), land);
        const double field = Smooth(0.55, 0.6, Fbm(x, y, w, period, 48, 2, 32));
        c = Mix(c, Rgb(28, 48, 34), field * 0.6);
        const double bank = 1 - Smooth(18, 24, d);
        c = Mix(c, Mix(Rgb(14, 30, 60), Rgb(30, 60, 100), 1 - Smooth(0, 18, d)), bank);
        return c;
    });
    // Village lights in clusters along the banks.
    for (int i = 0; i < 60; ++i) {
        const double cy = Rand01(i, 1, 33) * period;
        const double phase = 2 * kPi * cy / period;
        const double cx = 192 + 90 * std::sin(phase * 2) + 35 * std::sin(phase * 5 + 1) + (Rand01(i, 2, 33) < 0.5 ? -40 : 40);
        for (int k = 0; k < 14; ++k) {
            const int x = static_cast<int>(cx + (Rand01(i, k + 10, 34) - 0.5) * 40);
            const int y = static_cast<int>(cy + (Rand01(i, k + 40, 34) - 0.5) * 40 + period) % period;
            img.Add(x, y, Rgb(255, 200, 120) * 0.8);
            img.Add(x + 1, y, Rgb(255, 170, 90) * 0.3);
        }
    }
    return img.WithTail(kFieldH);
}

// --------------------------------------------------------------- rings --

// A ring picture: shade(radius, angle) gives coverage of a colour.
Image Ring(Color color, const std::function<double(double, double)>& coverage) {
    const int n = 256;
    Image img(n, n);
    img.Paint([&](double x, double y) {
        const double dx = x - n / 2.0, dy = y - n / 2.0;
        return std::make_pair(color, coverage(std::sqrt(dx * dx + dy * dy), std::atan2(dy, dx)));
    });
    return img;
}

double Band(double r, double centre, double half) { return 1 - Smooth(half - 1, half + 1, std::abs(r - centre)); }

// Thin circles with 48 ticks: the rings of stages 2 and 3, also stage 1's subtracted one.
Image TickRing() {
    return Ring(Rgb(190, 230, 255), [](double r, double a) {
        const double ticks = Band(r, 104, 6) * (std::fmod(a / (2 * kPi) * 48 + 48, 1.0) < 0.35 ? 1.0 : 0.0);
        return std::max({Band(r, 118, 2.5), Band(r, 92, 1.5), ticks * 0.9, Band(r, 70, 1) * 0.6});
    });
}

// A broken golden ring of twelve arcs with an inner circle of dots; a dark
// old gold, since it spins over the field through much of stage 1's fire.
Image ArcRing() {
    return Ring(Rgb(124, 98, 44), [](double r, double a) {
        const double turn = std::fmod(a / (2 * kPi) + 1.0, 1.0);
        const double arcs = Band(r, 112, 5) * (std::fmod(turn * 12, 1.0) < 0.75 ? 1.0 : 0.0);
        const double dots = Band(r, 90, 3) * (std::fmod(turn * 36, 1.0) < 0.3 ? 1.0 : 0.0);
        return std::max({arcs, dots, Band(r, 124, 1) * 0.7});
    });
}

// --------------------------------------------------------------- stage 2 --

// Tunnel wall plates: violet panels with dim cyan seams (the whole of stage 2
// is fought over them, and near the camera a seam spans many pixels).
Image Stage2Tunnel() {
    const int n = 256;
    Image img(n, n);
    img.Fill([&](int x, int y) {
        const int px = x / 64, py = y / 32;
        const double shade = 0.6 + 0.4 * Rand01(px, py, 41);
        Color c = Mix(Rgb(26, 14, 44), Rgb(48, 26, 70), Fbm(x, y, n, n, 64, 3, 42)) * shade;
        const int ex = std::min(x % 64, 63 - x % 64), ey = std::min(y % 32, 31 - y % 32);
        const int e = std::min(ex, ey);
        if (e == 0) return Rgb(44, 112, 124);
        if (e == 1) return Mix(c, Rgb(24, 84, 104), 0.6);
        if (e == 2) return c * 0.6;  // the plate's shadowed rim
        // A lit slit on every third plate.
        if (Rand01(px, py, 43) < 0.33 && ey > 12 && ey < 16 && ex > 10) return Rgb(34, 96, 112) * 0.8;
        return c;
    });
    return img;
}

// --------------------------------------------------------------- stage 3 --

// A crimson nebula with stars; repeats every 2048 rows.
Image Stage3Nebula() {
    const int w = kFieldW, period = 2048;
    Image img(w, period);
    img.Fill([&](int x, int y) {
        const double n = Fbm(x, y, w, period, 192, 6, 51);
        const double m = Fbm(x, y, w, period, 96, 4, 52);
        Color c = Mix(Rgb(10, 2, 8), Rgb(70, 10, 30), Smooth(0.35, 0.8, n));
        return Mix(c, Rgb(110, 30, 70), Smooth(0.6, 0.85, m) * 0.5);
    });
    Stars(img, 900, 53, Rgb(255, 220, 230), period);
    return img.WithTail(kFieldH);
}

// Pale streams of light on black, added over the nebula, faint enough that
// where they cross its brightest clouds they stay below half; repeats every
// 3200 rows.
Image Stage3Light() {
    const int w = kFieldW, period = 3200;
    Image img(w, period);
    img.Fill([&](int x, int y) {
        const double n = Fbm(x * 1.0, y, w, period, 128, 5, 61);
        const double streak = Smooth(0.55, 0.8, n);
        return Rgb(255, 170, 120) * (streak * 0.55) + Rgb(255, 240, 220) * (Smooth(0.75, 0.9, n) * 0.2);
    });
    return img.WithTail(kFieldH);
}

// The underside of a fortress, lowered into the field late in the stage.
Image Stage3Fortress() {
    const int w = kFieldW, h = kFieldH;
    Image img(w, h);
    img.Paint([&](double x, double y) {
        const double half = 180 - 120 * std::pow(y / h, 2.2);  // narrows towards its bottom
        const double edge = half - std::abs(x - w / 2.0);
        const double a = Smooth(-1, 1, edge) * Smooth(h + 1, h - 1, y);
        const int band = static_cast<int>(y) / 24;
        Color c = Mix(Rgb(36, 30, 40), Rgb(70, 58, 70), Rand01(band, static_cast<int>(x) / 48, 71));
        c = c * (0.7 + 0.3 * Smooth(0, 30, edge));
        if (static_cast<int>(y) % 24 < 2) c = c * 0.5;
        return std::make_pair(c, a);
    });
    // Window lights and a glowing core at the bottom.
    for (int i = 0; i < 160; ++i) {
        const double y = 10 + Rand01(i, 1, 72) * (h - 40);
        const double half = 180 - 120 * std::pow(y / h, 2.2) - 10;
        const int x = static_cast<int>(w / 2.0 + (Rand01(i, 2, 72) - 0.5) * 2 * half);
        for (int k = 0; k < 4; ++k) img.Over(x + k, static_cast<int>(y), Rgb(255, 120, 90), 0.9);
    }
    img.Paint([&](double x, double y) {
        const double dx = x - w / 2.0, dy = y - (h - 30);
        return std::make_pair(Rgb(255, 90, 60), std::exp(-(dx * dx + dy * dy) / 400.0) * 0.9);
    });
    return img;
}

// ------------------------------------------------------------------- HUD --

// The frame around the field with the labels the HUD's values sit under.
Image HudFrame(const std::string& ship, Color accent) {
    Image img(640, 480);
    img.Fill([&](int x, int y) {
        Color c = Mix(Rgb(14, 14, 24), Rgb(24, 22, 38), y / 480.0);
        c = c * (0.85 + 0.3 * Fbm(x, y, 640, 480, 40, 3, 81));
        // A diagonal brushed pattern in the side columns.
        if ((x + y) % 8 == 0) c = c * 1.15;
        return c;
    });
    // The field itself stays dark; the backgrounds cover it.
    for (int y = 16; y < 464; ++y)
        for (int x = 128; x < 512; ++x) {
            double* p = img.At(x, y);
            p[0] = p[1] = p[2] = 0;
        }
    // Bevel around the field.
    for (int i = 1; i <= 3; ++i) {
        const double a = 1.0 - 0.3 * (i - 1);
        for (int x = 128 - i; x < 512 + i; ++x) {
            img.Over(x, 16 - i, accent, a);
            img.Over(x, 463 + i, accent * 0.6, a);
        }
        for (int y = 16 - i; y < 464 + i; ++y) {
            img.Over(128 - i, y, accent, a);
            img.Over(511 + i, y, accent * 0.6, a);
        }
    }
    Font label(kBoldFont, 15);
    Font title(kBoldFont, 24);
    const Color text = Rgb(200, 205, 225);
    const auto underline = [&](int x1, int x2, int y) {
        for (int x = x1; x < x2; ++x) img.Over(x, y, accent, 0.8);
    };
    // Left column: high score and score, right-aligned in 100 px from x 18.
    label.Draw(img, 10, 26, "HiScore", text);
    underline(10, 120, 44);
    label.Draw(img, 10, 86, "Score", text);
    underline(10, 120, 104);
    // The ship's name, turned into a badge low in the left column.
    const int tw = title.Width(ship);
    title.Draw(img, 64 - tw / 2, 400, ship, accent);
    underline(24, 104, 432);
    // Right column.
    label.Draw(img, 520, 34, "Player", text);
    label.Draw(img, 520, 90, "Bomb", text);
    label.Draw(img, 520, 170, "Power", text);
    underline(520, 630, 188);
    label.Draw(img, 520, 258, "Point", text);
    underline(520, 630, 278);
    label.Draw(img, 520, 312, "Weapon", text);
    underline(520, 630, 442);
    return img;
}

// A weapon's window: a framed panel with its emblem and name.
Image WeaponWindow(const std::string& name, Color accent, const std::function<double(double, double)>& emblem) {
    const int n = 100;
    Image img(n, n);
    img.Paint([&](double x, double y) {
        const double e = std::min({x, y, n - x, n - y});
        Color c = Mix(Rgb(12, 12, 22), Rgb(26, 24, 44), y / n);
        if (e < 2) c = accent;
        else if (e < 3) c = accent * 0.4;
        return std::make_pair(c, 0.92);
    });
    img.Paint([&](double x, double y) {
        const double dx = (x - 50) / 30, dy = (y - 42) / 30;  // emblem space, -1..1
        return std::make_pair(accent, emblem(dx, dy));
    });
    Font font(kBoldFont, 13);
    font.Draw(img, 50 - font.Width(name) / 2, 78, name, Rgb(230, 232, 240));
    return img;
}

double Edge(double d) { return Smooth(0.04, -0.04, d); }  // inside where d < 0

void Write(const std::string& root, const std::string& path, const Image& img) {
    const std::string full = root + "/" + path;
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0) {
        SaveJpeg(img, full);
    } else {
        SavePng(img, full);
    }
    std::printf("%s %dx%d\n", path.c_str(), img.w, img.h);
}

}  // namespace

int main(int argc, char** argv) {
    const bool help = argc == 2 && IsHelpFlag(argv[1]);
    if (argc > 2 || help) {
        std::fprintf(help ? stdout : stderr, "usage: scenerygen [<repository root>] (default: the current folder)\n");
        return help ? 0 : 2;
    }
    const std::string root = argc > 1 ? argv[1] : ".";
    try {
        Write(root, "data/graph/stage1-1.jpg", Stage1Picture(false));
        Write(root, "data/graph/stage1-2.jpg", Stage1Picture(true));
        Write(root, "data/graph/stage1-4.jpg", Stage1Ground());
        Write(root, "data/graph/stage1-5.jpg", Stage1Scroll());
        Write(root, "data/graph/stage1_ring.png", ArcRing());
        Write(root, "data/graph/stage2-1.png", Stage2Tunnel());
        Write(root, "data/graph/stage2-2.png", TickRing());
        Write(root, "data/graph/stage3-1.jpg", Stage3Nebula());
        Write(root, "data/graph/stage3-2.jpg", Stage3Light());
        Write(root, "data/graph/stage3-3.png", Stage3Fortress());
        Write(root, "data/graph/stageframe/window_vireth.png", HudFrame("VIRETH", Rgb(80, 200, 255)));
        Write(root, "data/graph/stageframe/window_mikoto.png", HudFrame("MIKOTO", Rgb(255, 110, 170)));

        const Color blue = Rgb(90, 190, 255), red = Rgb(255, 110, 90), gold = Rgb(255, 200, 90);
        Write(root, "data/graph/stageframe/window_charge_shield.png",
              WeaponWindow("SHIELD", blue, [](double x, double y) {
                  // A hexagon with a hollow centre.
                  const double hex = std::max(std::abs(x) * 0.866 + std::abs(y) * 0.5, std::abs(y)) - 0.8;
                  return Edge(hex) * (1 - 0.7 * Edge(hex + 0.2));
              }));
        Write(root, "data/graph/stageframe/window_charge_laser.png",
              WeaponWindow("LASER", red, [](double x, double y) {
                  return std::max(Edge(std::abs(x) - 0.12) * Edge(std::abs(y) - 0.9), Edge(std::hypot(x, y + 0.75) - 0.3));
              }));
        Write(root, "data/graph/stageframe/window_partner_garm.png",
              WeaponWindow("GALM", gold, [](double x, double y) {
                  // Two fangs under a crescent.
                  const double crescent = Edge(std::hypot(x, y) - 0.8) * (1 - Edge(std::hypot(x, y + 0.3) - 0.75));
                  const double fang = Edge(std::abs(std::abs(x) - 0.3) - 0.12 * (0.8 - y)) * Edge(y - 0.7) * Edge(-y);
                  return std::max(crescent, fang);
              }));
        Write(root, "data/graph/stageframe/window_partner_elle.png",
              WeaponWindow("EL", Rgb(160, 255, 170), [](double x, double y) {
                  // A four-pointed star.
                  return Edge(std::pow(std::abs(x), 0.5) + std::pow(std::abs(y), 0.5) - 0.95);
              }));
        Write(root, "data/graph/stageframe/window_partner_kongou.png",
              WeaponWindow("KONGOU", Rgb(200, 160, 255), [](double x, double y) {
                  // A faceted diamond.
                  const double d = std::abs(x) + std::abs(y) - 0.85;
                  return Edge(d) * (0.55 + 0.45 * (x * y > 0 ? 1.0 : 0.0));
              }));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scenerygen: %s\n", e.what());
        return 1;
    }
    return 0;
}
