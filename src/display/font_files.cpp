/*
 * Registers a font file with the kit once per name. Names that loaded are kept in a static set, so
 * a repeated name returns true at once.
 */
#include "display/font_files.h"

#include <set>

#include "kit/kit.h"

bool LoadFontFile(const std::string& name) {
    static std::set<std::string> registered;
    if (registered.count(name)) return true;
    const std::string path = "data/font/" + name;
    const int64_t size = kit::FileSize(path);
    if (size <= 0 || kit::LoadFontFile(path) != 0) return false;
    registered.insert(name);
    return true;
}
