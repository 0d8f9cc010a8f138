/*
 * Turns the definition files into registry frames. LoadGraphicDefinitions walks the listing's file
 * search and hands each plain file to LoadGraphicDefinitionFile, which feeds it line by line to
 * one TxFileParser. The parser's TxState lasts the whole file, so a cell a line leaves out or
 * writes as "-" keeps the earlier value. A "file" line switches the sheet, and any other line that
 * ends with both a name and a key cuts a frame from the current sheet and appends a copy.
 */
#include "display/graphic_definitions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

#include "core/data_error.h"
#include "core/data_listings.h"
#include "core/file_reader.h"
#include "display/tx_line_reader.h"
#include "kit/kit.h"

namespace {

// What carries from one line of a file to the next.
struct TxState {
    std::string name;
    std::string key;
    GraphicFrame frame;
    // -1 until a "file" line has loaded a sheet.
    int sheet = -1;
    // The sheet's size: percentage cells of x and w are taken of the width, those of y and h of
    // the height.
    int sheetW = 0, sheetH = 0;
};

class TxFileParser {
public:
    explicit TxFileParser(const FileReader& file) : file_(file) {}

    void ParseLine(const char* line) {
        // Lines starting with '/' are notes and add nothing.
        if (line[0] == '/') return;
        TxLineReader reader(line);
        for (int cell = 0; !reader.IsAtEnd(); ++cell) {
            const std::string& text = reader.NextToken();
            // An empty cell ends the line; cells after it are not read.
            if (text.empty()) break;
            // "file" is a keyword only in the first cell, and the return keeps such a line from
            // adding a frame.
            if (cell == 0 && text == "file") {
                ReadFileLine(reader);
                return;
            }
            SetCell(cell, text, reader.percent());
        }
        // Name and key carry over, so once both are set any later line that reaches here appends a
        // frame, even one that changed no cell.
        if (state_.name.empty() || state_.key.empty()) return;
        // Each frame gets its own image, cut from the current sheet at its x, y, w and h.
        state_.frame.handle = kit::DeriveImage(state_.frame.x, state_.frame.y, state_.frame.w, state_.frame.h,
                                               state_.sheet);
        GraphicRegistry::Instance().AddFrame(state_.name, state_.key, state_.frame);
    }

private:
    [[noreturn]] void Fail(const std::string& message) const {
        throw DataError(file_.Path(), file_.LineNumber(), message);
    }

    void ReadFileLine(TxLineReader& reader) {
        const std::string sheet = reader.IsAtEnd() ? std::string() : reader.NextToken();
        if (sheet.empty()) Fail("a \"file\" line names no sheet image");
        state_.sheet = GraphicImageCache::Instance().Load(sheet);
        // Zeroed first so a size the kit does not report leaves 0, not the previous sheet's size.
        state_.sheetW = state_.sheetH = 0;
        kit::GetImageSize(state_.sheet, &state_.sheetW, &state_.sheetH);
        state_.frame.imageId = NameId(sheet);
    }

    void SetCell(int cell, const std::string& text, bool percent) {
        // "-" keeps the value of the line before; so does any cell starting
        // with a minus sign, as negative values cannot be written.
        if (text[0] == '-') return;
        GraphicFrame& f = state_.frame;
        switch (cell) {
            case 0: state_.name = text; break;
            case 1: state_.key = text; break;
            case 2: f.x = Scaled(cell, text, percent, state_.sheetW); break;
            case 3: f.y = Scaled(cell, text, percent, state_.sheetH); break;
            case 4: f.w = Scaled(cell, text, percent, state_.sheetW); break;
            case 5: f.h = Scaled(cell, text, percent, state_.sheetH); break;
            // Cells run in order, so the centre uses the width just read: on a 256-wide sheet, w
            // "50" percent is 128 and centerX "50" percent is 64.
            case 6: f.centerX = Scaled(cell, text, percent, f.w); break;
            case 7: f.centerY = Scaled(cell, text, percent, f.h); break;
            case 8: f.duration = Integer(cell, text); break;
            default: break;  // later cells are free for notes
        }
    }

    // A number cell, truncated toward zero after scaling; a percentage is of
    // the given whole: value x whole / 100, the value rounded to single
    // precision first.
    int Scaled(int cell, const std::string& text, bool percent, int whole) const {
        errno = 0;
        char* end = nullptr;
        // Going through float rounds large values: "16777217" becomes 16777216.
        const float value = std::strtof(text.c_str(), &end);
        // The whole cell must be the number, so "12px" fails.
        if (end == text.c_str() || *end != '\0') Fail(CellText(cell, text) + " is not a number");
        double scaled = value;
        if (percent) scaled = scaled * whole / 100.0;
        // isfinite catches "inf" and "nan", which strtof accepts as numbers.
        if (errno == ERANGE || !std::isfinite(scaled) || std::fabs(scaled) >= std::numeric_limits<int32_t>::max()) {
            Fail(CellText(cell, text) + " is out of range");
        }
        // Truncation: 33.3 percent of 100 gives 33.3, stored as 33.
        return static_cast<int>(scaled);
    }

    int Integer(int cell, const std::string& text) const {
        errno = 0;
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        if (end == text.c_str() || *end != '\0') Fail(CellText(cell, text) + " is not a whole number");
        // Cells starting with '-' never get here, so only the upper end is checked.
        if (errno == ERANGE || value > std::numeric_limits<int32_t>::max()) {
            Fail(CellText(cell, text) + " is out of range");
        }
        return static_cast<int>(value);
    }

    static std::string CellText(int cell, const std::string& text) {
        return "cell " + std::to_string(cell + 1) + " \"" + text + "\"";
    }

    const FileReader& file_;
    TxState state_;
};

}  // namespace

void LoadGraphicDefinitionFile(const std::string& path) {
    FileReader file(path);
    // A file that cannot be opened is skipped without an error.
    if (!file.IsOpen()) return;
    TxFileParser parser(file);
    char line[256];
    try {
        while (!file.IsEOF() && file.ReadLine(line, sizeof line) >= 0) parser.ParseLine(line);
    } catch (const std::bad_alloc&) {
        // A DataError from a bad cell is not caught here and reaches the caller unchanged.
        throw OutOfMemoryDataError(file.Path(), file.LineNumber());
    }
}

bool LoadGraphicDefinitions() {
    kit::FindData found;
    const int search = kit::FindFirst(kGraphicDefinitionListing.Pattern(), &found);
    // -1 means no file matched the pattern.
    if (search == -1) return false;
    do {
        // break rather than return, so the search is still closed below.
        if (kit::ProcessMessages() != 0) break;
        if (!found.directory) LoadGraphicDefinitionFile(kGraphicDefinitionListing.folder + found.name);
    } while (kit::FindNext(search, &found) == 0);
    kit::FindClose(search);
    // true even when loading stopped early.
    return true;
}
