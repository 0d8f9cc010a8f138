// A test that ends the whole test process is named in the output, though
// --gtest_brief=1 names only the tests that fail, and the process still ends
// as it would have; so is a test that runs past the run's time limit, and
// that run ends as a failure. Each way of dying is shown by a hidden test, run
// by this same program in a child process.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern "C" {
#include <lauxlib.h>
}

#include "support/file_bytes.h"
#include "support/test_dirs.h"

namespace {

constexpr char kDeathVariable[] = "ORVENNA_TEST_DEATH";
constexpr char kTimeLimitVariable[] = "ORVENNA_TEST_TIMEOUT";
// A child that neither dies nor ends by then is killed by its alarm.
constexpr unsigned kChildSeconds = 60;
// The exit status the sanitizer's report ends the child with: its own, so
// that it cannot be mistaken for another end.
constexpr int kSanitizerStatus = 23;
constexpr char kOverrunStart[] = "the overrun starts at ";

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
        std::quick_exit(3);
    } else if (how == "overrun") {
        // The clock is the machine's, so the parent reads the same one.
        std::printf("%s%lld\n", kOverrunStart,
                    static_cast<long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(kChildSeconds));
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

bool StartsWith(const char* text, const char* start) { return std::strncmp(text, start, std::strlen(start)) == 0; }

// This program, running only the hidden tests with the death asked for, in
// the environment of a shard but not as one, with the time limit given (none
// when empty).
ChildRun RunHiddenTests(const std::string& how, const std::string& timeLimit = "") {
    const ScopedTempDir dir;
    const std::string outputPath = dir.path() + "/output";
    std::vector<std::string> environment;
    std::string sanitizerOptions = "ASAN_OPTIONS=";
    for (char** entry = environ; *entry; ++entry) {
        if (StartsWith(*entry, "ASAN_OPTIONS=")) {
            sanitizerOptions = std::string(*entry) + ":";
        } else if (!StartsWith(*entry, "GTEST_") && !StartsWith(*entry, kDeathVariable) &&
                   !StartsWith(*entry, kTimeLimitVariable)) {
            environment.emplace_back(*entry);
        }
    }
    environment.push_back(sanitizerOptions + "exitcode=" + std::to_string(kSanitizerStatus));
    environment.push_back(std::string(kDeathVariable) + "=" + how);
    if (!timeLimit.empty()) environment.push_back(std::string(kTimeLimitVariable) + "=" + timeLimit);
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

// How the child ended: "signal N" or "status N".
std::string End(int status) {
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "status " + std::to_string(WEXITSTATUS(status));
    return "neither " + std::to_string(status);
}

std::string Signal(int signal) { return "signal " + std::to_string(signal); }
std::string Status(int status) { return "status " + std::to_string(status); }

TEST(DyingTest, IsNamedInTheOutputAndTheRunEndsAsItWould) {
    struct Death {
        std::string how, end;
    };
    std::vector<Death> deaths = {
#ifdef __SANITIZE_ADDRESS__
        {"fault", Status(kSanitizerStatus)},  // the sanitizer reports it
        {"heap overflow", Status(kSanitizerStatus)},
#else
        {"fault", Signal(SIGSEGV)},
#endif
        {"abort", Signal(SIGABRT)},
        {"lua panic", Status(EXIT_FAILURE)},  // Lua's panic exits so
        {"quick_exit", Status(3)},
    };
    for (const Death& death : deaths) {
        SCOPED_TRACE(death.how);
        const ChildRun run = RunHiddenTests(death.how);
        EXPECT_EQ(End(run.status), death.end) << run.output;
        // Once, though a fault may be seen both by the signal handler and by
        // the sanitizer's report that follows it.
        EXPECT_EQ(Count(run.output, "[  DIED    ] HiddenDyingTest.Dies: the test process ended inside it ("), 1u)
            << run.output;
        EXPECT_EQ(Count(run.output, "DIED"), 1u) << run.output;
    }
    // A run that ends well says nothing of it.
    const ChildRun run = RunHiddenTests("");
    EXPECT_EQ(End(run.status), Status(0)) << run.output;
    EXPECT_EQ(run.output.find("DIED"), std::string::npos) << run.output;
}

// When the hidden test that overruns started, by the steady clock.
std::chrono::steady_clock::time_point OverrunStart(const std::string& output) {
    const size_t at = output.find(kOverrunStart);
    if (at == std::string::npos) return std::chrono::steady_clock::time_point::max();
    const long long count = std::stoll(output.substr(at + std::strlen(kOverrunStart)));
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(count));
}

// The hidden test would sleep out the child's alarm; a limit of 2 s ends it at
// 1.8 s, named, as a failure, before CTest would kill it (the tenth left is
// for the start of the run, which a loaded machine may stretch: the test is
// timed from its own start). A run that ends within its limit is not touched.
TEST(TestTimeLimit, NamesTheTestThatRunsTooLongAndFailsTheRun) {
    const ChildRun overrun = RunHiddenTests("overrun", "2");
    const auto ended = std::chrono::steady_clock::now();
    EXPECT_LT(ended - OverrunStart(overrun.output), std::chrono::seconds(2)) << overrun.output;
    EXPECT_EQ(End(overrun.status), Status(EXIT_FAILURE)) << overrun.output;
    EXPECT_EQ(Count(overrun.output, "[ TIMEOUT  ] HiddenDyingTest.Dies: still running 1.8 s into this run, whose "
                                    "limit is 2.0 s (ORVENNA_TEST_TIMEOUT)"),
              1u)
        << overrun.output;
    EXPECT_EQ(overrun.output.find("DIED"), std::string::npos) << overrun.output;

    const ChildRun inTime = RunHiddenTests("", "60");
    EXPECT_EQ(End(inTime.status), Status(0)) << inTime.output;
    EXPECT_EQ(inTime.output.find("TIMEOUT"), std::string::npos) << inTime.output;
}

}  // namespace
