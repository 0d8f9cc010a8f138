// Tokenizers for one line of a TSV, CSV or similar data file, and the walk
// over the rows of a whole file.
//
// A token runs up to the next separator; the separator itself is consumed.
// Characters a reader skips (blanks, and tabs in CSV) are dropped wherever
// they stand, so a TSV cell "Trebuchet MS" reads as "TrebuchetMS": data
// authors must write cells without blanks. There is no quoting or escaping.
// Two adjacent separators, a separator at the start of the line, a trailing
// separator followed by nothing, a cell of blanks only and a call on a used-up
// line all give an empty token, and every reader of rows treats the first
// empty token as the end of the row (see ReadRow).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class FileReader;

namespace Kel {

class ListReader {
public:
    enum CharClass : int {
        kAppend = 0,    // part of the token
        kEndToken = 1,  // the token ends here; the character is consumed
        kSkip = 2,      // dropped
    };

    explicit ListReader(std::string_view line) : line_(line) {}

    // The next token; the reference stays valid until the next call.
    virtual const std::string& NextToken();
    bool IsAtEnd() const { return position_ >= line_.size(); }
    // -1 before the first non-empty token; empty tokens do not count.
    int GetTokenIndex() const { return tokenIndex_; }

protected:
    // Readers are local objects, never deleted through this base.
    ~ListReader() = default;
    virtual CharClass ClassifyChar(unsigned char c) const = 0;

private:
    std::string line_;
    std::string token_;
    int tokenIndex_ = -1;
    size_t position_ = 0;
};

// Tab ends a token; blanks are dropped.
class TSVLineReader final : public ListReader {
public:
    using ListReader::ListReader;

protected:
    CharClass ClassifyChar(unsigned char c) const override;
};

// Comma ends a token; blanks and tabs are dropped.
class CSVLineReader final : public ListReader {
public:
    using ListReader::ListReader;

protected:
    CharClass ClassifyChar(unsigned char c) const override;
};

// The cells of one row: tokens up to the end of the line or the first empty
// token, whichever comes first.
std::vector<std::string> ReadRow(ListReader& reader);

using RowFunction = std::function<void(std::vector<std::string>& cells)>;

// Calls each with the cells of every row of the open file, each line cut by
// Tokens (TSVLineReader or CSVLineReader). Lines hold at most 255 bytes (the
// rest of a longer one is the next line); lines starting with "/" are comments
// and rows without cells are passed over. A std::invalid_argument thrown by
// each comes out as a DataError naming the file and the line, and the number
// cells each reads are placed at that line (NumberCellPlace).
template <typename Tokens>
void ForEachRow(FileReader& file, const RowFunction& each);

// For a row a reader leaves out, one line on the log naming the file and the
// line: its keyword is unknown, or (known) it has too few cells.
void WarnRowLeftOut(const FileReader& file, const std::string& keyword, bool known);

}  // namespace Kel
