// Fonts through SDL2_ttf, with their glyphs cached in texture atlases so
// that a text that changes every frame costs no new rendering. Widths and
// draws walk the same glyph advances and kerning, so they always agree.
#pragma once

#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/font_faces.h"
#include "kit/sdl/gl_texture.h"

namespace kit::sdl {

struct Glyph {
    GlTexture* page = nullptr;  // null for a glyph with nothing to draw
    int x = 0, y = 0, w = 0, h = 0;  // its block in the page
    int offsetX = 0;                 // from the pen position to the block's left edge
    int advance = 0;
};

class Font {
public:
    Font(TTF_Font* font, std::shared_ptr<const std::vector<uint8_t>> bytes, bool antialiased, bool edge);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool edge() const { return edge_; }
    int height() const { return TTF_FontHeight(font_); }
    // Calls place for every visible glyph of the UTF-8 text with its pen
    // position; returns the text's width.
    int Layout(const std::string& text, const std::function<void(const Glyph&, int penX)>& place);
    // The textures holding the glyphs drawn so far.
    std::vector<GLuint> Pages() const;

private:
    const Glyph& GlyphOf(char32_t c);
    void Store(Glyph& glyph, const SDL_Surface* rgba);

    TTF_Font* font_;
    std::shared_ptr<const std::vector<uint8_t>> bytes_;  // memory fonts read from it while open
    bool antialiased_;
    bool edge_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<std::unique_ptr<GlTexture>> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
};

class FontTable {
public:
    FontTable();
    ~FontTable();
    // Starts SDL2_ttf; false, with the reason, when it cannot start. The
    // alias table and the default font (handle 0) are read on first use.
    bool Init(std::string& error);
    int Create(const std::string& face, int size, int thickness, int type, bool edge, bool italic);
    int Delete(int handle);
    int LoadFile(const std::string& path);
    // The font of a handle, 0 being the default font; null when unknown.
    Font* Find(int handle);
    // The glyph textures of every font open.
    std::vector<GLuint> Pages() const;

    static constexpr int kDefaultSize = 16;

private:
    std::unique_ptr<Font> Open(const std::string& face, int size, int thickness, int type, bool edge, bool italic);

    bool started_ = false;
    bool aliasesRead_ = false;
    bool defaultTried_ = false;
    FontFaces faces_;
    std::unique_ptr<Font> default_;
    std::map<int, std::unique_ptr<Font>> fonts_;
    int next_ = 1;
};

// Decodes one UTF-8 sequence at text[i], advancing i; a malformed byte reads
// as U+FFFD and moves on by one.
char32_t NextCodepoint(const std::string& text, size_t& i);

}  // namespace kit::sdl
