// A test that ends the whole test process is named in the output, though
// --gtest_brief=1 names only the tests that fail: each way of dying is shown
// by a hidden test, run by this same program in a child process.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

extern "C" {
#include <lauxlib.h>
}

#include "support/file_bytes.h"
#include "support/test_dirs.h"

namespace {

constexpr char kDeathVariable[] = "ORVENNA_TEST_DEATH";
// A child that neither dies nor ends by then is killed by its alarm.
constexpr unsigned kChildSeconds = 60;

void Die(const std::string& how) {
    if (how == "fault") {
        void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(page, MAP_FAILED);
        *static_cast<volatile int*>(page) = 1;
    } else if (how == "abort") {
        std::abort();
    } else if (how == "lua panic") {
        lua_State* L = luaL_newstate();
        lua_pushliteral(L, "an error outside any protected call");
        lua_error(L);
    } else if (how == "quick_exit") {
        std::quick_exit(1);
    } else if (how == "heap overflow") {
        const std::unique_ptr<char[]> block(new char[8]);
        volatile size_t past = 8;  // unknown to the compiler, seen by the sanitizer
        block[past] = 1;
    }
}

class HiddenTest : public testing::Test {
public:
    explicit HiddenTest(std::string how) : how_(std::move(how)) {}
    void TestBody() override { Die(how_); }

private:
    std::string how_;
};

// Only in the child process that DyingTest.IsNamedInTheOutput starts: a test
// that passes, then one that dies as the variable asks ("" for not at all).
[[maybe_unused]] const bool g_hiddenTests = [] {
    const char* how = std::getenv(kDeathVariable);
    if (!how) return false;
    testing::RegisterTest("HiddenDyingTest", "Passes", nullptr, nullptr, __FILE__, __LINE__,
                          []() -> testing::Test* { return new HiddenTest(""); });
    testing::RegisterTest("HiddenDyingTest", "Dies", nullptr, nullptr, __FILE__, __LINE__,
                          [how = std::string(how)]() -> testing::Test* { return new HiddenTest(how); });
    return true;
}();

struct ChildRun {
    int status;
    std::string output;
};

// This program, running only the hidden tests with the death asked for, in
// the environment of a shard but not as one.
ChildRun RunHiddenTests(const std::string& how) {
    const ScopedTempDir dir;
    const std::string outputPath = dir.path() + "/output";
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "GTEST_", 6) != 0 && std::strncmp(*entry, kDeathVariable, sizeof kDeathVariable - 1) != 0)
            environment.emplace_back(*entry);
    environment.push_back(std::string(kDeathVariable) + "=" + how);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    char exe[] = "/proc/self/exe", brief[] = "--gtest_brief=1", filter[] = "--gtest_filter=HiddenDyingTest.*";
    char* argv[] = {exe, brief, filter, nullptr};

    const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (output < 0) return {-1, "cannot write " + outputPath};
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(kChildSeconds);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        execve(exe, argv, envp.data());
        _exit(127);
    }
    close(output);
    int status = -1;
    if (pid > 0) waitpid(pid, &status, 0);
    return {status, FileBytes(outputPath)};
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(DyingTest, IsNamedInTheOutput) {
    std::vector<std::string> deaths = {"fault", "abort", "lua panic", "quick_exit"};
#ifdef __SANITIZE_ADDRESS__
    deaths.push_back("heap overflow");
#endif
    for (const std::string& how : deaths) {
        SCOPED_TRACE(how);
        const ChildRun run = RunHiddenTests(how);
        EXPECT_FALSE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
        EXPECT_FALSE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGALRM) << "hung:\n" << run.output;
        // Once, though a fault may be seen both by the signal handler and by
        // the sanitizer's report that follows it.
        EXPECT_EQ(Count(run.output, "[  DIED    ] HiddenDyingTest.Dies: the test process ended inside it ("), 1u)
            << run.output;
        EXPECT_EQ(Count(run.output, "DIED"), 1u) << run.output;
    }
    // A run that ends well says nothing of it.
    const ChildRun run = RunHiddenTests("");
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
    EXPECT_EQ(run.output.find("DIED"), std::string::npos) << run.output;
}

}  // namespace
