// Finding the font file for a face name: fonts registered from data files
// first, then the alias table data/font/faces.tsv, then fontconfig's best
// match, then the default face.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kit {

struct FontSource {
    std::string file;                                  // a font file on disk, or
    std::shared_ptr<const std::vector<uint8_t>> bytes;  // a font registered from a data file
    int index = 0;                                     // face index inside the file
    bool bold = false;                                 // the face itself is bold
    bool italic = false;                               // the face itself is italic or oblique
    std::string family;
    double scale = 1.0;                                // size factor of the alias that named it
};

// A face name's stand-in: a fontconfig pattern, and a factor on the size
// asked for, so that a stand-in wider than the face it replaces still fits
// the boxes laid out for that face.
struct FontAlias {
    std::string pattern;
    double scale = 1.0;
    bool operator==(const FontAlias&) const = default;
};

class FontFaces {
public:
    // The face asked for by an empty name (the kit's default font).
    static constexpr const char* kDefaultFace = "(default)";

    // Reads the alias table: one row per face, the face name, a tab, a
    // fontconfig pattern such as "DejaVu Sans:width=condensed:weight=bold",
    // and optionally a tab and a size factor (a number above 0, at most 4;
    // 1 when left out). A missing file leaves no aliases; a malformed row is
    // reported with the file and line and skipped. false when the file was
    // missing.
    bool LoadAliases(const std::string& path);
    void AddAlias(const std::string& face, const std::string& pattern, double scale = 1.0);

    // Fonts read from data files answer to their family names.
    void RegisterMemoryFont(const std::string& family, std::shared_ptr<const std::vector<uint8_t>> bytes,
                            bool bold, bool italic, int index);

    // The source for a face, wanting a bold or italic face where one exists.
    // false when neither the face, its alias, fontconfig nor the default face
    // gives a font.
    bool Resolve(const std::string& face, bool bold, bool italic, FontSource& out) const;

    const std::map<std::string, FontAlias>& aliases() const { return aliases_; }

private:
    bool FindMemory(const std::string& family, FontSource& out) const;
    bool ResolveAlias(const FontAlias& alias, bool bold, bool italic, FontSource& out) const;

    std::map<std::string, FontAlias> aliases_;
    std::vector<FontSource> memory_;
};

// fontconfig's best match for a pattern, bold or italic if asked; false when
// fontconfig gives no file.
bool MatchFontconfig(const std::string& pattern, bool bold, bool italic, FontSource& out);

}  // namespace kit
