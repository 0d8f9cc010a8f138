// Orvenna: starts from the folder of its executable, where data/ lives.
#include <malloc.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "program/startup.h"

int main() {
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
