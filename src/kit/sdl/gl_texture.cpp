/*
 * Wraps OpenGL texture objects and keeps the table of image handles, where each image is a
 * rectangle inside a shared texture. Load decodes a file, checks it against GL_MAX_TEXTURE_SIZE,
 * uploads it into a new GlTexture and gives out a new handle. Derive hands out another handle that
 * holds the same shared_ptr with a clamped sub-rectangle. A texture is deleted only when the last
 * image using it is erased.
 */
#include "kit/sdl/gl_texture.h"

#include <algorithm>

#include "kit/image_decode.h"
#include "kit/kit.h"

namespace kit::sdl {

GlTexture::GlTexture(int w, int h, const uint8_t* rgba) : w_(w), h_(h) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    // RGBA rows are 4 bytes per pixel, so alignment 4 matches tightly packed rows at any width. It
    // is set here because it is global GL state.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

// Runs when the last GlImage holding this texture drops its shared_ptr.
GlTexture::~GlTexture() { glDeleteTextures(1, &id_); }

void GlTexture::Update(int x, int y, int w, int h, const uint8_t* rgba) {
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

int ImageTable::Load(const std::string& path) {
    DecodedImage decoded;
    if (!DecodeImageFile(path, decoded)) return -1;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // With a limit of 4096, a 5000x100 image is refused with a log line and -1.
    if (decoded.w > maxSize || decoded.h > maxSize) {
        Log("image " + path + ": " + std::to_string(decoded.w) + "x" + std::to_string(decoded.h) +
            " is larger than the largest texture, " + std::to_string(maxSize));
        return -1;
    }
    // Handles only count up from 1, so a deleted handle is never given out again.
    const int handle = next_++;
    images_[handle] = GlImage{std::make_shared<GlTexture>(decoded.w, decoded.h, decoded.rgba.data()), 0, 0,
                              decoded.w, decoded.h};
    return handle;
}

int ImageTable::Derive(int x, int y, int w, int h, int src) {
    const GlImage* parent = Find(src);
    if (!parent || w <= 0 || h <= 0) return -1;
    // A cut reaching past its sheet is clamped to it.
    const int x1 = std::clamp(x, 0, parent->w), y1 = std::clamp(y, 0, parent->h);
    // Summing in 64 bits keeps x + w from overflowing int when x is near INT_MAX. Example on a
    // 64x64 parent: Derive(48, -8, 32, 32) gives x1=48, y1=0, x2=64, y2=24, a 16x24 cut.
    const int x2 = static_cast<int>(std::clamp<int64_t>(int64_t{x} + w, 0, parent->w));
    const int y2 = static_cast<int>(std::clamp<int64_t>(int64_t{y} + h, 0, parent->h));
    if (x2 <= x1 || y2 <= y1) return -1;
    // Adding the parent's offset keeps coordinates in texture space, so a cut of a cut still lands
    // in the right place.
    GlImage cut{parent->texture, parent->x + x1, parent->y + y1, x2 - x1, y2 - y1};
    const int handle = next_++;
    images_[handle] = std::move(cut);
    return handle;
}

const GlImage* ImageTable::Find(int handle) const {
    auto it = images_.find(handle);
    return it == images_.end() ? nullptr : &it->second;
}

std::vector<GLuint> ImageTable::Textures() const {
    std::vector<GLuint> ids;
    // Derived images share their parent's id, so sorting and unique remove the repeats.
    for (const auto& [handle, image] : images_) ids.push_back(image.texture->id());
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

int ImageTable::Delete(int handle) { return images_.erase(handle) ? 0 : -1; }

}  // namespace kit::sdl
