/*
 * Reads the whole file through the kit's file layer and decodes it from memory with SDL_image. The
 * surface is converted to 32-bit RGBA and its rows are packed into the caller's DecodedImage. Each
 * failed step logs the reason and returns false.
 */
#include "kit/image_decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "kit/kit.h"

namespace kit {

bool DecodeImageFile(const std::string& path, DecodedImage& out) {
    std::vector<uint8_t> bytes;
    // Said aloud: a missing picture would otherwise only leave a hole on screen.
    if (!ReadWholeFile(path, bytes) || bytes.empty()) {
        Log("image " + path + ": missing or empty");
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes IMG_Load_RW close rw whether or not decoding succeeds; bytes must outlive the
    // call, because the memory stream reads it in place.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        Log("image " + path + ": " + IMG_GetError());
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log("image " + path + ": " + SDL_GetError());
        return false;
    }
    out.w = rgba->w;
    out.h = rgba->h;
    out.rgba.resize(static_cast<size_t>(out.w) * out.h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because the surface pitch may include padding past w * 4 bytes, while
    // out.rgba is packed with none.
    for (int y = 0; y < out.h; ++y) {
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * out.w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(out.w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace kit
