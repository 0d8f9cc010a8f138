/*
 * Maps a face name to a font source, trying several places in order. First come fonts registered
 * in memory from data files, then the face's alias, then fontconfig on the name itself. After that
 * the default face's alias is tried, and finally fontconfig's "sans-serif". LoadAliases reads a
 * tab-separated table into aliases keyed by the lower-cased face. Each alias holds a fontconfig
 * pattern and a size factor that ends up in FontSource.scale. Memory fonts are searched newest
 * first by family. An alias whose pattern family names a memory font takes it before asking
 * fontconfig. MatchFontconfig runs the fontconfig query and copies out the file, index, weight,
 * slant and family of the best match.
 */
#include "kit/font_faces.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "kit/kit.h"

namespace kit {
namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// A stand-in more than four times the size asked for is a slip of the pen.
constexpr int kMaxScale = 4;

// The whole cell as a size factor in (0, kMaxScale].
bool ParseScale(const std::string& cell, double& scale) {
    if (cell.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(cell.c_str(), &end);
    // strtod must use up the whole cell, and NaN fails the range test because comparisons with it
    // are false. "1.25" passes, while "1.25x", "0" and "5" fail.
    if (*end != '\0' || !(value > 0.0 && value <= kMaxScale)) return false;
    scale = value;
    return true;
}

// The family part of a fontconfig pattern: what stands before the first colon.
std::string PatternFamily(const std::string& pattern) { return Trim(pattern.substr(0, pattern.find(':'))); }

}  // namespace

bool FontFaces::LoadAliases(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    const std::string text(bytes.begin(), bytes.end());
    size_t start = 0;
    // Blank and comment rows are counted too, so reported line numbers match the file.
    for (int line = 1; start < text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string row = text.substr(start, end - start);
        // One past the newline; at the last row this reaches the text size and ends the loop.
        start = end + 1;
        if (!row.empty() && row.back() == '\r') row.pop_back();
        // Only a '#' in the first column marks a comment; an indented '#' row is parsed as data.
        if (Trim(row).empty() || row[0] == '#') continue;
        const std::string where = path + ":" + std::to_string(line) + ": ";
        const size_t tab = row.find('\t');
        // "Gothic\tDejaVu Sans\t1.2" gives face "Gothic", pattern "DejaVu Sans" and the cell "1.2"
        // as scale. Everything after a second tab is the scale cell.
        const size_t scaleTab = tab == std::string::npos ? std::string::npos : row.find('\t', tab + 1);
        const std::string face = tab == std::string::npos ? std::string{} : Trim(row.substr(0, tab));
        const std::string pattern =
            tab == std::string::npos ? std::string{} : Trim(row.substr(tab + 1, scaleTab - tab - 1));
        if (face.empty() || pattern.empty()) {
            Log(where + "expected a face name, a tab and a font pattern");
            continue;
        }
        double scale = 1.0;
        // A row with a bad factor is skipped entirely instead of being added with factor 1.
        if (scaleTab != std::string::npos && !ParseScale(Trim(row.substr(scaleTab + 1)), scale)) {
            Log(where + "the size factor must be a number above 0 and at most " + std::to_string(kMaxScale));
            continue;
        }
        AddAlias(face, pattern, scale);
    }
    return true;
}

void FontFaces::AddAlias(const std::string& face, const std::string& pattern, double scale) {
    // A later row for the same face, in any letter case, replaces the earlier one.
    aliases_[Lower(face)] = FontAlias{pattern, scale};
}

void FontFaces::RegisterMemoryFont(const std::string& family, std::shared_ptr<const std::vector<uint8_t>> bytes,
                                   bool bold, bool italic, int index) {
    FontSource source;
    source.bytes = std::move(bytes);
    source.index = index;
    source.bold = bold;
    source.italic = italic;
    source.family = family;
    memory_.push_back(std::move(source));
}

bool FontFaces::FindMemory(const std::string& family, FontSource& out) const {
    const std::string wanted = Lower(family);
    // The latest registration of a family wins, as a later data file replaces an earlier one.
    for (auto it = memory_.rbegin(); it != memory_.rend(); ++it) {
        // Both sides are lower-cased, so "Foo" and "FOO" are the same family.
        if (Lower(it->family) == wanted) {
            out = *it;
            return true;
        }
    }
    return false;
}

bool FontFaces::ResolveAlias(const FontAlias& alias, bool bold, bool italic, FontSource& out) const {
    // For pattern "Foo:weight=bold" the memory family "Foo" is tried first, and a memory font
    // ignores the bold and italic wishes.
    if (!FindMemory(PatternFamily(alias.pattern), out) && !MatchFontconfig(alias.pattern, bold, italic, out)) return false;
    // Memory fonts and fontconfig matches carry scale 1, so only fonts reached through an alias
    // get another factor.
    out.scale = alias.scale;
    return true;
}

bool FontFaces::Resolve(const std::string& face, bool bold, bool italic, FontSource& out) const {
    const std::string name = face.empty() ? kDefaultFace : face;
    if (FindMemory(name, out)) return true;
    auto alias = aliases_.find(Lower(name));
    if (alias != aliases_.end() && ResolveAlias(alias->second, bold, italic, out)) return true;
    // The default face name itself is never sent to fontconfig; it goes to its alias or to
    // sans-serif.
    if (name != kDefaultFace && MatchFontconfig(name, bold, italic, out)) return true;
    auto fallback = aliases_.find(Lower(kDefaultFace));
    if (fallback != aliases_.end() && ResolveAlias(fallback->second, bold, italic, out)) return true;
    return MatchFontconfig("sans-serif", bold, italic, out);
}

bool MatchFontconfig(const std::string& pattern, bool bold, bool italic, FontSource& out) {
    if (!FcInit()) return false;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return false;
    // Only ask for a weight or slant the pattern leaves open.
    FcValue unused;
    // FcPatternGet only tests whether the pattern already names a weight; a pattern with
    // weight=light stays light even when bold is asked for.
    if (bold && FcPatternGet(pat, FC_WEIGHT, 0, &unused) != FcResultMatch) FcPatternAddInteger(pat, FC_WEIGHT, FC_WEIGHT_BOLD);
    if (italic && FcPatternGet(pat, FC_SLANT, 0, &unused) != FcResultMatch) FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ITALIC);
    // Configuration and default substitutions fill in the pattern before FcFontMatch compares
    // fonts.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    if (!match) return false;
    bool found = false;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        out = FontSource{};
        // The file and family strings belong to match, so they are copied into std::string before
        // match is destroyed below.
        out.file = reinterpret_cast<const char*>(file);
        int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
        // bold and italic describe the face found, which may differ from what was asked.
        if (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch) out.bold = weight >= FC_WEIGHT_BOLD;
        if (FcPatternGetInteger(match, FC_SLANT, 0, &slant) == FcResultMatch) out.italic = slant != FC_SLANT_ROMAN;
        FcChar8* family = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family)
            out.family = reinterpret_cast<const char*>(family);
        found = true;
    }
    FcPatternDestroy(match);
    return found;
}

}  // namespace kit
