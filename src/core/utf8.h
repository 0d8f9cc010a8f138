// Stepping through UTF-8 text one character (one whole sequence) at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

// The byte length of the sequence that starts with b; a stray continuation
// byte counts as a character of its own.
inline size_t Utf8SequenceLength(unsigned char b) {
    if (b >= 0xF0) return 4;
    if (b >= 0xE0) return 3;
    if (b >= 0xC0) return 2;
    return 1;
}

// The length of the character at byte position pos, cut short where the
// text ends inside it, so a truncated sequence is never read past.
inline size_t Utf8CharLengthAt(const std::string& text, size_t pos) {
    if (pos >= text.size()) return 0;
    return std::min(Utf8SequenceLength(static_cast<unsigned char>(text[pos])), text.size() - pos);
}
