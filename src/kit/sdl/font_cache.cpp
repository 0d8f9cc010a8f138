/*
 * Opens fonts through SDL2_ttf from files or from shared memory buffers, turns each code point
 * into a glyph rendered once into a shelf-packed RGBA atlas page, and lays text out by walking
 * advances and kerning. FontTable owns the fonts by integer handle, reads the face alias table on
 * the first Open, and creates the default font (handle 0) lazily on the first Find of 0. Layout
 * asks GlyphOf for each code point; a glyph missing from the cache is rendered, converted to RGBA
 * and copied into the current page by Store. The font library must be started by Init before any
 * font opens, and every font is closed before TTF_Quit.
 */
#include "kit/sdl/font_cache.h"

#include <algorithm>
#include <cmath>

#include "kit/kit.h"

namespace kit::sdl {
namespace {

// Pages are square, this many texels a side, unless one glyph is larger than that.
constexpr int kPageSize = 512;
constexpr const char* kAliasFile = "data/font/faces.tsv";

// Case-sensitive substring test on the face's style name; a face with no style name counts as
// neither bold nor italic.
bool StyleNameHas(TTF_Font* font, const char* word) {
    const char* style = TTF_FontFaceStyleName(font);
    return style && std::string(style).find(word) != std::string::npos;
}

}  // namespace

// Example: "é" is 0xC3 0xA9; 0xC3 matches 110xxxxx, so extra is 1 and cp starts as 0x03, then
// (0x03 << 6) | 0x29 gives U+00E9 and i moves on by 2.
char32_t NextCodepoint(const std::string& text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The last continuation byte is at i + extra, so that index must be inside the string; a
    // sequence cut short by the string's end reads as U+FFFD.
    if (i + extra >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// ------------------------------------------------------------------ Font --

Font::Font(TTF_Font* font, std::shared_ptr<const std::vector<uint8_t>> bytes, bool antialiased, bool edge)
    : font_(font), bytes_(std::move(bytes)), antialiased_(antialiased), edge_(edge) {}

Font::~Font() { TTF_CloseFont(font_); }

// Shelf packing: glyphs go left to right along a shelf, a new shelf starts below the tallest glyph
// of the last one, and a new page starts when the shelf runs out of height. Example: shelfX_ 500
// and a 20-wide glyph gives 520 > 512, so the glyph starts a new shelf at shelfY_ + shelfH_.
void Font::Store(Glyph& glyph, const SDL_Surface* rgba) {
    const int w = rgba->w, h = rgba->h;
    if (shelfX_ + w > kPageSize) {
        shelfX_ = 0;
        shelfY_ += shelfH_;
        shelfH_ = 0;
    }
    if (pages_.empty() || shelfY_ + h > pages_.back()->height() || w > pages_.back()->width()) {
        // A glyph larger than the page size gets a page of its own size, for instance 600x600 for
        // a glyph 600 texels high.
        const int side = std::max({kPageSize, w, h});
        pages_.push_back(std::make_unique<GlTexture>(side, side, nullptr));
        // The page is zeroed so the gaps between glyphs read as transparent.
        const std::vector<uint8_t> clear(static_cast<size_t>(side) * side * 4, 0);
        pages_.back()->Update(0, 0, side, side, clear.data());
        shelfX_ = shelfY_ = shelfH_ = 0;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    // Copied row by row because the surface's pitch may be wider than w * 4 bytes.
    for (int y = 0; y < h; ++y)
        std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(w) * 4, pixels.data() + static_cast<size_t>(y) * w * 4);
    pages_.back()->Update(shelfX_, shelfY_, w, h, pixels.data());
    glyph.page = pages_.back().get();
    glyph.x = shelfX_;
    glyph.y = shelfY_;
    glyph.w = w;
    glyph.h = h;
    // One texel of space keeps filtered neighbours apart.
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h + 1);
}

const Glyph& Font::GlyphOf(char32_t c) {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return it->second;
    // The entry is made before the metrics are asked for, so a code point the font cannot give
    // stays cached as an empty glyph and is not asked for again; the returned reference stays
    // valid because unordered_map keeps element references through rehashing.
    Glyph& glyph = glyphs_[c];
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_, c, &minx, &maxx, &miny, &maxy, &advance) != 0) return glyph;
    glyph.advance = advance;
    // The rendered block starts at the pen, or further left for a glyph reaching behind it.
    glyph.offsetX = std::min(0, minx);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = antialiased_ ? TTF_RenderGlyph32_Blended(font_, c, white)
                                         : TTF_RenderGlyph32_Solid(font_, c, white);
    if (!rendered) return glyph;  // nothing to draw, as for a space of no width
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return glyph;
    SDL_LockSurface(rgba);
    if (rgba->w > 0 && rgba->h > 0) Store(glyph, rgba);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return glyph;
}

// Width measuring passes no place callback and gets the same pen arithmetic as drawing.
int Font::Layout(const std::string& text, const std::function<void(const Glyph&, int penX)>& place) {
    int pen = 0;
    char32_t previous = 0;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = NextCodepoint(text, i);
        if (c < 0x20) continue;  // control characters take no room
        if (previous) pen += TTF_GetFontKerningSizeGlyphs32(font_, previous, c);
        const Glyph& g = GlyphOf(c);
        if (g.page && place) place(g, pen);
        pen += g.advance;
        previous = c;
    }
    return pen;
}

// ------------------------------------------------------------- FontTable --

FontTable::FontTable() = default;

// Fonts are closed before TTF_Quit, which needs every TTF_Font gone first.
FontTable::~FontTable() {
    fonts_.clear();
    default_.reset();
    if (started_) TTF_Quit();
}

bool FontTable::Init(std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font library: ") + TTF_GetError();
        return false;
    }
    started_ = true;
    return true;
}

std::unique_ptr<Font> FontTable::Open(const std::string& face, int size, int thickness, int type, bool edge,
                                      bool italic) {
    // Read on first use, once the data archives are in place.
    if (!aliasesRead_) {
        aliasesRead_ = true;
        if (!faces_.LoadAliases(kAliasFile)) Log(std::string("fonts: no alias table ") + kAliasFile);
    }
    // Thickness 7 and above asks for a bold face.
    const bool bold = thickness >= 7;
    FontSource source;
    if (!faces_.Resolve(face, bold, italic, source)) {
        Log("fonts: no font for the face \"" + face + "\"");
        return nullptr;
    }
    // The stand-in's own size factor, so that it fills the box the face asked for would.
    const int points = std::max(1, static_cast<int>(std::lround((size > 0 ? size : kDefaultSize) * source.scale)));
    TTF_Font* font = nullptr;
    if (source.bytes) {
        SDL_RWops* rw = SDL_RWFromConstMem(source.bytes->data(), static_cast<int>(source.bytes->size()));
        // The 1 hands the RWops to the font, which closes it; the bytes themselves stay alive
        // through the shared pointer the Font keeps.
        font = rw ? TTF_OpenFontIndexRW(rw, 1, points, source.index) : nullptr;
    } else {
        font = TTF_OpenFontIndex(source.file.c_str(), points, source.index);
    }
    if (!font) {
        Log("fonts: cannot open the font for \"" + face + "\": " + TTF_GetError());
        return nullptr;
    }
    // Only what the face itself lacks is made up by slanting or emboldening.
    int style = TTF_STYLE_NORMAL;
    if (bold && !source.bold) style |= TTF_STYLE_BOLD;
    if (italic && !source.italic) style |= TTF_STYLE_ITALIC;
    TTF_SetFontStyle(font, style);
    // Bit 2 of type selects antialiased rendering; without it glyphs are rendered solid with
    // monochrome hinting.
    const bool antialiased = (type & 2) != 0;
    if (!antialiased) TTF_SetFontHinting(font, TTF_HINTING_MONO);
    return std::make_unique<Font>(font, source.bytes, antialiased, edge);
}

// Handles start at 1 and only grow, so a deleted handle is never given out again and 0 stays the
// default font.
int FontTable::Create(const std::string& face, int size, int thickness, int type, bool edge, bool italic) {
    std::unique_ptr<Font> font = Open(face, size, thickness, type, edge, italic);
    if (!font) return -1;
    const int handle = next_++;
    fonts_[handle] = std::move(font);
    return handle;
}

int FontTable::Delete(int handle) { return fonts_.erase(handle) ? 0 : -1; }

int FontTable::LoadFile(const std::string& path) {
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    if (!ReadWholeFile(path, *bytes) || bytes->empty()) return -1;
    // Every face in the file answers to its family name.
    int registered = 0;
    // Each face of a collection file is opened once at the default size just to read its names,
    // then closed; all faces share the one byte buffer.
    for (int index = 0;; ++index) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, kDefaultSize, index) : nullptr;
        if (!font) break;
        const char* family = TTF_FontFaceFamilyName(font);
        if (family) {
            faces_.RegisterMemoryFont(family, bytes, StyleNameHas(font, "Bold"),
                                      StyleNameHas(font, "Italic") || StyleNameHas(font, "Oblique"), index);
            ++registered;
        }
        const long faces = TTF_FontFaces(font);
        TTF_CloseFont(font);
        // TTF_FontFaces gives the file's face count, so this stops after the last index; a file
        // with one face stops after index 0.
        if (index + 1 >= faces) break;
    }
    if (registered == 0) {
        Log("fonts: " + path + " is no font file: " + TTF_GetError());
        return -1;
    }
    return 0;
}

std::vector<GLuint> Font::Pages() const {
    std::vector<GLuint> ids;
    for (const auto& page : pages_) ids.push_back(page->id());
    return ids;
}

// The default font's pages come first, then the others in handle order.
std::vector<GLuint> FontTable::Pages() const {
    std::vector<GLuint> ids = default_ ? default_->Pages() : std::vector<GLuint>{};
    for (const auto& [handle, font] : fonts_) {
        const std::vector<GLuint> pages = font->Pages();
        ids.insert(ids.end(), pages.begin(), pages.end());
    }
    return ids;
}

Font* FontTable::Find(int handle) {
    if (handle == 0) {
        if (!defaultTried_) {
            defaultTried_ = true;
            // Type 2 makes the default font antialiased; defaultTried_ keeps a failed default from
            // being retried on every call.
            default_ = Open("", kDefaultSize, 0, 2, false, false);
            if (!default_) Log("fonts: no default font; text without a font handle is not drawn");
        }
        return default_.get();
    }
    auto it = fonts_.find(handle);
    return it == fonts_.end() ? nullptr : it->second.get();
}

}  // namespace kit::sdl
