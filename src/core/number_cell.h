// Numbers in the cells of data files, read as the C library reads them
// (strtol, strtod): an optional sign and the longest number at the start of
// the cell. What follows it is ignored, but unless it is only blanks it is
// said once on standard error with the cell and its place: `31OO` read as 31
// is a slip of the pen more often than a choice. Leading blanks are not
// skipped (the line readers drop them already).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "core/said_once.h"

// The number at the start of the cell (T: int32_t, float or double), with
// the leading plus sign that the C library takes (a plus before a minus is no
// number). Returns std::errc() when the cell begins with a number that fits,
// else the std::from_chars error, value then left as it was.
template <typename T>
std::errc ReadLeadingNumber(std::string_view cell, T& value);

// The number at the start of the cell (T: int32_t, float or double). A cell
// that does not begin with one throws std::invalid_argument
// `the <what> "<cell>" is not a whole number` (for floats `is not a number`);
// a value that does not fit throws `the <what> "<cell>" is out of range`.
template <typename T>
T ReadNumberCell(std::string_view cell, const char* what);

// Throws std::invalid_argument `the <what> "<cell>" <problem>`, for readers
// that check the value further.
[[noreturn]] void ThrowBadCell(const char* what, std::string_view cell, const std::string& problem);

// While one lives, the cells read on this thread come from its place (a
// data file's "file:line", found only when there is something to say); the
// innermost counts. Without one, a word about a cell names the cell alone.
class NumberCellPlace {
public:
    explicit NumberCellPlace(PlaceFunction place);
    ~NumberCellPlace();
    NumberCellPlace(const NumberCellPlace&) = delete;
    NumberCellPlace& operator=(const NumberCellPlace&) = delete;

    // The innermost place, "" when none.
    static std::string Current();

private:
    PlaceFunction place_;
    NumberCellPlace* outer_;
};
