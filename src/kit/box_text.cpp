#include "kit/box_text.h"

#include <vector>

namespace kit {
namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte length of the character at `at`: its lead byte's sequence, ended
// early at a byte that cannot continue it. A stray continuation byte is a
// character of its own.
size_t CharacterLength(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t wanted = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    size_t length = 1;
    while (length < wanted && at + length < text.size() && IsContinuation(text[at + length])) ++length;
    return length;
}

size_t Columns(size_t characterLength) { return characterLength >= 3 ? 3 : 1; }

// One of the text's own lines, broken into lines of at most kBoxColumns.
void BreakLine(std::string_view line, std::vector<std::string_view>& lines) {
    for (;;) {
        size_t end = 0;  // the bytes that fit
        size_t columns = 0;
        size_t lastSpace = 0;  // the last space after something else; 0: none
        while (end < line.size()) {
            const size_t length = CharacterLength(line, end);
            if (columns + Columns(length) > kBoxColumns) break;
            if (line[end] == ' ' && end > 0 && line[end - 1] != ' ') lastSpace = end;
            columns += Columns(length);
            end += length;
        }
        if (end == line.size()) {
            lines.push_back(line);
            return;
        }
        const size_t cut = line[end] == ' ' ? end : lastSpace > 0 ? lastSpace : end;
        // The spaces at a break are the break.
        std::string_view shown = line.substr(0, cut);
        while (!shown.empty() && shown.back() == ' ') shown.remove_suffix(1);
        lines.push_back(shown);
        line.remove_prefix(cut);
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        if (line.empty()) return;
    }
}

}  // namespace

std::string FitBoxText(std::string_view text) {
    std::vector<std::string_view> lines;
    for (;;) {
        const size_t end = text.find('\n');
        BreakLine(text.substr(0, end), lines);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    std::string fitted;
    const size_t shown = lines.size() > kBoxLines ? kBoxLines - 1 : lines.size();
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0) fitted += '\n';
        fitted.append(lines[i]);
    }
    if (shown < lines.size()) {
        fitted += "\n(" + std::to_string(lines.size() - shown) +
                  " more lines: the whole message is written to standard error)";
    }
    return fitted;
}

}  // namespace kit
