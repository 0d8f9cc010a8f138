// The cell reader of graphics-definition (.tx) lines: "," ends a cell,
// blanks and tabs are dropped, and a "%" anywhere in a cell is dropped and
// marks the whole cell as a percentage.
#pragma once

#include "core/line_reader.h"

class TxLineReader final : public Kel::ListReader {
public:
    using ListReader::ListReader;

    const std::string& NextToken() override {
        percent_ = false;
        return ListReader::NextToken();
    }
    // Whether the last cell held a "%".
    bool percent() const { return percent_; }

protected:
    CharClass ClassifyChar(unsigned char c) const override {
        if (c == ',') return kEndToken;
        if (c == '%') {
            percent_ = true;
            return kSkip;
        }
        return c == ' ' || c == '\t' ? kSkip : kAppend;
    }

private:
    // Set while classifying, which the base does through a const call.
    mutable bool percent_ = false;
};
