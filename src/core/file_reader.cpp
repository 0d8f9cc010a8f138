#include "core/file_reader.h"

#include <algorithm>
#include <limits>

void FileReader::Open(const std::string& path) {
    Close();
    path_ = path;
    lineNumber_ = 0;
    atLineStart_ = true;
    const int64_t size = kit::FileSize(path);
    // Data files are small; one too large to count in 32 bits is refused.
    if (size < 0 || size > std::numeric_limits<int32_t>::max()) {
        size_ = 0;
        return;
    }
    size_ = static_cast<int32_t>(size);
    handle_ = kit::FileOpen(path);
    open_ = handle_ != 0;
    if (open_) SkipByteOrderMark();
}

// Many editors start a UTF-8 file with a byte-order mark. It is no part of
// the first line: left in, it would glue itself to the first cell.
void FileReader::SkipByteOrderMark() {
    static constexpr unsigned char kMark[] = {0xEF, 0xBB, 0xBF};
    unsigned char start[sizeof kMark] = {};
    if (kit::FileRead(start, sizeof start, handle_) == sizeof start && std::equal(start, start + sizeof start, kMark)) {
        return;
    }
    kit::FileSeek(handle_, 0);
}

void FileReader::Close() {
    if (!open_) return;
    kit::FileClose(handle_);
    handle_ = 0;
    open_ = false;
}

bool FileReader::IsEOF() const { return !open_ || kit::FileEof(handle_); }

int FileReader::ReadLine(char* buffer, int n) {
    if (!open_) {
        if (buffer && n > 0) buffer[0] = '\0';
        return -1;
    }
    const int64_t before = kit::FileTell(handle_);
    const int length = kit::FileGets(buffer, n, handle_);
    if (length < 0) return length;
    if (atLineStart_) ++lineNumber_;
    // More consumed than stored means a line end was passed.
    atLineStart_ = kit::FileTell(handle_) - before > length;
    return length;
}
