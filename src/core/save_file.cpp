#include "core/save_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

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

// A fresh name beside the target, created exclusively: whatever someone left
// in the game folder under a name we might use (a file, a link to a file
// elsewhere) is never opened, so only our own file is written and renamed.
// The file is made as readable as the game's other files, within the umask
// (mkstemp would make it private whatever the umask allows).
int CreateFreshFile(const std::string& path, std::string& temp) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<size_t> letter(0, sizeof kLetters - 2);
    // Names already taken are passed over; so many in a row mean something
    // else is wrong, and EEXIST is the answer.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path + ".";
        for (int i = 0; i < 8; ++i) temp.push_back(kLetters[letter(random)]);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string temp;
    const int fd = CreateFreshFile(path, temp);
    if (fd < 0) return Fail(path, "create a temporary file", errno);
    const char* failed = nullptr;
    if (!WriteAll(fd, bytes)) {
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
