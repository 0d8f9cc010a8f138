// A line-by-line reader over the kit's file layer (so over the data archives
// too). A missing file leaves the reader closed with size 0; reads on a closed
// reader give nothing.
#pragma once

#include <cstdint>
#include <string>

#include "kit/kit.h"

class FileReader {
public:
    FileReader() = default;
    explicit FileReader(const std::string& path) { Open(path); }
    ~FileReader() { Close(); }
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Closes the reader if open, then opens the path; a UTF-8 byte-order mark
    // at the start of the file is passed over.
    void Open(const std::string& path);
    void Close();

    bool IsOpen() const { return open_; }
    int32_t Size() const { return size_; }
    const std::string& Path() const { return path_; }
    // True once the position has reached the end; also when not open.
    bool IsEOF() const;

    // The next line without its line end (CR LF or LF), at most n - 1 bytes,
    // zero-terminated; the rest of a longer line comes back as the next line,
    // cut between UTF-8 sequences. Returns the bytes stored, or -1 with an
    // empty buffer when nothing is left or the reader is closed.
    int ReadLine(char* buffer, int n);
    // The file's line (1-based) that the last ReadLine came from, for error
    // messages; the pieces of a cut line share their line's number.
    int LineNumber() const { return lineNumber_; }

private:
    void SkipByteOrderMark();

    kit::FileHandle handle_ = 0;
    int32_t size_ = 0;
    bool open_ = false;
    std::string path_;
    int lineNumber_ = 0;
    bool atLineStart_ = true;
};
