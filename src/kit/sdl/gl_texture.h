// OpenGL textures and the image handle table: a loaded image owns a texture,
// a derived image shares its parent's, and the texture lives while any
// image that uses it does.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/sdl/gl.h"

namespace kit::sdl {

class GlTexture {
public:
    // An RGBA texture of w x h; pixels (rows top-down) may be null for an empty one.
    GlTexture(int w, int h, const uint8_t* rgba);
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;
    // Replaces a w x h block at (x, y) with RGBA pixels, rows top-down.
    void Update(int x, int y, int w, int h, const uint8_t* rgba);
    GLuint id() const { return id_; }
    int width() const { return w_; }
    int height() const { return h_; }

private:
    GLuint id_ = 0;
    int w_, h_;
};

struct GlImage {
    std::shared_ptr<GlTexture> texture;
    int x = 0, y = 0, w = 0, h = 0;  // the image's rectangle inside the texture
};

class ImageTable {
public:
    // A handle for a PNG or JPEG read through the file layer, or -1.
    int Load(const std::string& path);
    // A cut of src clamped to it; -1 for an unknown source or an empty cut.
    int Derive(int x, int y, int w, int h, int src);
    const GlImage* Find(int handle) const;
    // Every texture in use, each once.
    std::vector<GLuint> Textures() const;
    int Delete(int handle);
    void Clear() { images_.clear(); }

private:
    std::map<int, GlImage> images_;
    int next_ = 1;
};

}  // namespace kit::sdl
