// Orvenna: starts from the folder of its executable, where data/ lives.
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>

#include "program/startup.h"

namespace {

// A launcher may start the game with standard input, output or error closed
// (`2>&-`). The next file or connection opened would take that number, the
// X connection among them, and every line then meant for the terminal (a
// dropped script error, a mod's print, the watchdog's message) would be
// written into it. Each closed one gets /dev/null first: opened in order,
// from 0 up, each open takes the lowest free number, the one it fills. Where
// /dev/null cannot be opened there is nothing better to give.
void FillClosedStandardStreams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", O_RDWR);
    }
}

}  // namespace

int main() {
    // Before anything opens a file or a connection.
    FillClosedStandardStreams();

    // Returning freed memory to the system every frame costs the software
    // renderers half their speed.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);

    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        std::string dir(exe, static_cast<size_t>(n));
        dir.resize(dir.find_last_of('/') + 1);
        if (chdir(dir.c_str()) != 0) std::perror("orvenna: cannot enter the game folder");
    }
    return RunProgram();
}
