/*
 * Cuts lines into tokens by a per-reader character class, gathers one row's tokens, and runs a
 * callback over every row of a file, turning cell errors into errors that name the file and line.
 */
#include "core/line_reader.h"

#include <new>
#include <stdexcept>

#include "core/data_error.h"
#include "core/file_reader.h"
#include "core/number_cell.h"
#include "kit/kit.h"

namespace Kel {

const std::string& ListReader::NextToken() {
    token_.clear();
    while (position_ < line_.size()) {
        // The position moves past every character, including the separator that ends the token, so
        // the next call starts just after it.
        const auto c = static_cast<unsigned char>(line_[position_++]);
        const CharClass kind = ClassifyChar(c);
        if (kind == kEndToken) break;
        if (kind == kAppend) token_.push_back(static_cast<char>(c));
    }
    // In TSV, "a b" then a tab then "c" gives "ab" as index 0 and "c" as index 1.
    if (!token_.empty()) ++tokenIndex_;
    return token_;
}

ListReader::CharClass TSVLineReader::ClassifyChar(unsigned char c) const {
    if (c == '\t') return kEndToken;
    return c == ' ' ? kSkip : kAppend;
}

ListReader::CharClass CSVLineReader::ClassifyChar(unsigned char c) const {
    if (c == ',') return kEndToken;
    return c == ' ' || c == '\t' ? kSkip : kAppend;
}

std::vector<std::string> ReadRow(ListReader& reader) {
    std::vector<std::string> cells;
    while (!reader.IsAtEnd()) {
        const std::string& token = reader.NextToken();
        // Cells after an empty one are lost: the CSV line "a,,b" gives only the cell "a".
        if (token.empty()) break;
        cells.push_back(token);
    }
    return cells;
}

template <typename Tokens>
void ForEachRow(FileReader& file, const RowFunction& each) {
    char line[256];
    // The place string is built only when a number cell has something to say, from the line being
    // read at that moment.
    const NumberCellPlace place([&file] { return file.Path() + ":" + std::to_string(file.LineNumber()); });
    try {
        while (!file.IsEOF() && file.ReadLine(line, sizeof line) >= 0) {
            // Only the first byte is checked, so a comment must start in the first column.
            if (line[0] == '/') continue;
            Tokens tokens(line);
            std::vector<std::string> cells = ReadRow(tokens);
            if (cells.empty()) continue;
            try {
                each(cells);
            } catch (const std::invalid_argument& error) {
                throw DataError(file.Path(), file.LineNumber(), error.what());
            }
        }
    } catch (const std::bad_alloc&) {
        throw OutOfMemoryDataError(file.Path(), file.LineNumber());
    }
}

void WarnRowLeftOut(const FileReader& file, const std::string& keyword, bool known) {
    kit::Log(file.Path() + ":" + std::to_string(file.LineNumber()) + ": " +
             (known ? keyword + " has too few arguments" : "unknown keyword \"" + keyword + "\"") +
             "; the line is left out");
}

template void ForEachRow<TSVLineReader>(FileReader&, const RowFunction&);
template void ForEachRow<CSVLineReader>(FileReader&, const RowFunction&);

}  // namespace Kel
