#include "core/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool Fail(const std::string& path, const char* what, int error) {
    std::fprintf(stderr, "orvenna: cannot write %s: %s (%s)\n", path.c_str(), what, std::strerror(error));
    return false;
}

// Removes the temporary file and reports what failed with its own errno.
bool Abandon(const std::string& path, const std::string& temp, const char* what) {
    const int error = errno;
    ::unlink(temp.c_str());
    return Fail(path, what, error);
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
    // A fresh name of our own, created exclusively: whatever someone left in
    // the game folder under a name we might use (a file, a link to a file
    // elsewhere) is never opened, so only our own file is written and renamed.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return Fail(path, "create a temporary file", errno);
    // mkostemp makes the file private; a settings file is readable like the
    // game's other files.
    const char* failed = nullptr;
    if (::fchmod(fd, 0644) != 0) {
        failed = "set permissions";
    } else if (!WriteAll(fd, bytes)) {
        failed = "write";
    } else if (::fsync(fd) != 0) {
        failed = "flush";
    }
    if (failed) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return Abandon(path, temp, failed);
    }
    if (::close(fd) != 0) return Abandon(path, temp, "flush");
    if (::rename(temp.c_str(), path.c_str()) != 0) return Abandon(path, temp, "rename");
    return true;
}

void PutInt32LE(std::vector<uint8_t>& out, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

int32_t GetInt32LE(const uint8_t* bytes) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return static_cast<int32_t>(v);
}
