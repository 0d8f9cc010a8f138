/*
 * Runs this same test program again in a child process, limited to the tests a filter picks, under
 * --gtest_brief=1 and with a chosen environment. It returns the wait status, everything the child
 * wrote and the time it last wrote. Standard output and error share one file in a temporary
 * directory, which is read after the child is reaped. End turns a wait status into the text the
 * tests compare.
 */
#include "support/hidden_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "support/file_bytes.h"
#include "support/test_dirs.h"

namespace {

bool StartsWith(const char* text, const std::string& start) {
    return std::strncmp(text, start.c_str(), start.size()) == 0;
}

// NAME= of NAME=value.
std::string NameOf(const std::string& variable) { return variable.substr(0, variable.find('=') + 1); }

}  // namespace

ChildRun RunHiddenTests(const std::string& filter, const std::vector<std::string>& variables, unsigned alarmSeconds) {
    const ScopedTempDir dir;
    const std::string outputPath = dir.path() + "/output";
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        // Inherited GTEST_ and ORVENNA_TEST_ settings are dropped, as is any variable set here;
        // the given values are appended afterwards, so the child sees only those.
        bool replaced = StartsWith(*entry, "GTEST_") || StartsWith(*entry, "ORVENNA_TEST_");
        for (const std::string& variable : variables) replaced = replaced || StartsWith(*entry, NameOf(variable));
        if (!replaced) environment.emplace_back(*entry);
    }
    environment.insert(environment.end(), variables.begin(), variables.end());
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string filterFlag = "--gtest_filter=" + filter;
    // /proc/self/exe is this program's own executable.
    char exe[] = "/proc/self/exe", brief[] = "--gtest_brief=1";
    char* argv[] = {exe, brief, filterFlag.data(), nullptr};

    const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (output < 0) return {-1, "cannot write " + outputPath, {}};
    const pid_t pid = fork();
    if (pid == 0) {
        // The alarm stays pending across execve, so a child still running after alarmSeconds gets
        // SIGALRM, which ends it unless it is handled.
        alarm(alarmSeconds);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        execve(exe, argv, envp.data());
        // Reached only when execve fails.
        _exit(127);
    }
    // After this close, only the child holds the output file open.
    close(output);
    int status = -1;
    if (pid > 0) waitpid(pid, &status, 0);
    struct stat written = {};
    stat(outputPath.c_str(), &written);
    // The file's modification time is when the child last wrote; it becomes a system_clock time
    // point that the caller can compare with times the child printed.
    const std::chrono::nanoseconds sinceEpoch =
        std::chrono::seconds(written.st_mtim.tv_sec) + std::chrono::nanoseconds(written.st_mtim.tv_nsec);
    return {status, FileBytes(outputPath),
            std::chrono::system_clock::time_point(
                std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceEpoch))};
}

std::string End(int status) {
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "status " + std::to_string(WEXITSTATUS(status));
    return "neither " + std::to_string(status);
}
