/*
 * Sets up the real game in a temporary folder of its own and runs it from there. The constructor
 * links the source's data and bgm folders into that folder and puts the executable beside them, so
 * the game finds the data through the path it was started from. Start launches it through
 * StartGame with its standard streams sent to files in the folder. WaitUntil then polls a ready
 * check until it holds, the game ends, or kStartBound runs out.
 */
#include "game_folder.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "game_process.h"
#include "support/source_tree.h"

namespace fs = std::filesystem;

GameFolder::GameFolder() {
    LinkSourceFolder(dir_.path(), "data");
    LinkSourceFolder(dir_.path(), "bgm");
    // The game finds its data beside its executable, by the path it was
    // started from: a hard link, or else a copy.
    std::error_code linked;
    // A hard link fails across file systems. The error_code overload reports that failure instead
    // of throwing, so a copy is made instead.
    fs::create_hard_link(ORVENNA_EXECUTABLE, Path("orvenna"), linked);
    if (linked) fs::copy_file(ORVENNA_EXECUTABLE, Path("orvenna"));
}

pid_t GameFolder::Start(const std::function<void()>& prepare) const {
    return StartGame(Path("orvenna"), [&] {
        // These files are opened in the child after StartGame has set its environment, so the test
        // process keeps no descriptors for them.
        const int input = open("/dev/null", O_RDONLY);
        const int output = open(Path(kOutputFile).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int error = open(Path(kErrorFile).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (input < 0 || output < 0 || error < 0) _exit(126);
        dup2(input, STDIN_FILENO);
        dup2(output, STDOUT_FILENO);
        dup2(error, STDERR_FILENO);
        for (const int fd : {input, output, error}) {
            // When a descriptor already is 0, 1 or 2, dup2 left it as the stream itself, and
            // closing it would close that stream.
            if (fd > STDERR_FILENO) close(fd);
        }
        // prepare runs last, so it can still change the environment or the streams set up above.
        prepare();
    });
}

bool WaitUntil(pid_t pid, const std::function<bool()>& ready, int* endedWith) {
    const auto deadline = std::chrono::steady_clock::now() + kStartBound;
    while (std::chrono::steady_clock::now() < deadline) {
        // Readiness is checked before the game's exit, so a game that became ready and then ended
        // still counts as ready.
        if (ready()) return true;
        if (waitpid(pid, endedWith, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // A limit of zero makes WaitOrKill kill and reap the game at once.
    WaitOrKill(pid, std::chrono::seconds(0));
    return false;
}
