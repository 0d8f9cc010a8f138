/*
 * Caches font and image handles in maps inside one function-local Shared, fonts keyed by every
 * creation setting and images by path. The first request makes the handle and stores it whatever
 * it is; later ones return the stored value.
 */
#include "display/shared_resources.h"

#include <map>
#include <tuple>

#include "display/font_files.h"
#include "kit/kit.h"

namespace {

using FontKey = std::tuple<std::string, int, int, int, bool>;

struct Shared {
    std::map<FontKey, int> fonts;
    std::map<std::string, int> images;
};

Shared& S() {
    static Shared shared;
    return shared;
}

}  // namespace

int SharedFont(const std::string& face, int size, int thickness, int type, bool italic, const std::string& fontFile) {
    // fontFile is not in the key: a later request with the same settings but another font file
    // gets the first handle and loads nothing.
    const FontKey key{face, size, thickness, type, italic};
    auto it = S().fonts.find(key);
    if (it != S().fonts.end()) return it->second;
    if (!fontFile.empty()) LoadFontFile(fontFile);
    const int handle = kit::CreateFont(face, size, thickness, type, false, italic);
    S().fonts.emplace(key, handle);
    return handle;
}

int SharedImage(const std::string& path) {
    auto it = S().images.find(path);
    if (it != S().images.end()) return it->second;
    const int handle = kit::LoadImage(path);
    S().images.emplace(path, handle);
    return handle;
}

// Replaces the maps wholesale; the kit's handles are not released here.
void ForgetSharedResources() { S() = Shared{}; }
