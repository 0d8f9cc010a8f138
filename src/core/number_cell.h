// Numbers in the cells of data files, read as the C library reads them
// (strtol, strtod): an optional sign and the longest number at the start of
// the cell; what follows it is ignored, and leading blanks are not skipped
// (the line readers drop them already).
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

// std::from_chars over the text (T: int32_t, float or double), also taking
// the leading plus sign that the C library takes; a plus before a minus is no
// number.
template <typename T>
std::from_chars_result NumberPrefix(std::string_view text, T& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+' && (last - first < 2 || first[1] != '-')) ++first;
    return std::from_chars(first, last, value);
}

// The number at the start of the cell (T: int32_t, float or double). A cell
// that does not begin with one throws std::invalid_argument
// `the <what> "<cell>" is not a whole number` (for floats `is not a number`);
// a value that does not fit throws `the <what> "<cell>" is out of range`.
template <typename T>
T ReadNumberCell(std::string_view cell, const char* what);

// Throws std::invalid_argument `the <what> "<cell>" <problem>`, for readers
// that check the value further.
[[noreturn]] void ThrowBadCell(const char* what, std::string_view cell, const std::string& problem);
