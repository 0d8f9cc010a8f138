// Errors in the shape of a data file: a malformed cell, a missing row or
// column, a truncated file. Data files are trusted in content but not in
// shape, so every reader reports such a fault as a DataError naming the file
// and, where there is one, the line (1-based; 0 when the fault belongs to the
// file as a whole, such as a missing row). The game cannot go on without the
// value, so the place that needs it ends the program with FatalDataError.
#pragma once

#include <stdexcept>
#include <string>

class DataError : public std::runtime_error {
public:
    DataError(const std::string& file, int line, const std::string& message);
    const std::string& file() const { return file_; }
    int line() const { return line_; }
    const std::string& message() const { return message_; }

private:
    std::string file_;
    int line_;
    std::string message_;
};

// A loader that runs out of memory (a file far larger than the game's own)
// reports the file and the line it had reached, as for a fault in its shape.
DataError OutOfMemoryDataError(const std::string& file, int line);

inline constexpr char kDataErrorCaption[] = "Data error";

// Shows the error in a message box (on standard error when the kit has no
// window yet), shuts the kit down and ends the program with status 1.
[[noreturn]] void FatalDataError(const DataError& error);
