/*
 * Starts the game as a child process and waits for it. StartGame forks, and in the child it sets
 * the window, silent-audio and no-leak-check variables, runs the caller's prepare, then execs the
 * executable with no arguments. WaitOrKill polls the child until it ends or the limit passes, and
 * then kills and reaps it. ReadFile returns a whole output file as text.
 */
#include "game_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

pid_t StartGame(const std::string& executable, const std::function<void()>& prepare) {
    const pid_t pid = fork();
    // The parent gets the child's pid, or -1 when fork fails; only the child goes on.
    if (pid != 0) return pid;
    setenv("ORVENNA_SCREEN", "window", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The GL driver is unloaded before the leak checker runs, so its own
    // allocations cannot be told apart from ours there.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    // Runs after the defaults, so prepare can override any of them.
    prepare();
    execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
    // Reached only when exec fails; exit status 127 is the same code the shell uses for a command
    // it cannot run.
    _exit(127);
}

int WaitOrKill(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            // The killed child is reaped, so no zombie outlives the test.
            waitpid(pid, nullptr, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return status;
}

std::string ReadFile(const std::string& path) {
    std::ostringstream text;
    // A file that cannot be opened gives an empty stream buffer, so the result is empty text.
    text << std::ifstream(path).rdbuf();
    return text.str();
}
