// A test that ends the whole test process is named in the output, though
// --gtest_brief=1 names only the tests that fail, and the process still ends
// as it would have; so is a test that runs past the run's time limit, and
// that run ends as a failure. Each way of dying is shown by a hidden test, run
// by this same program in a child process.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern "C" {
#include <lauxlib.h>
}

#include "core/data_error.h"
#include "support/hidden_run.h"

namespace {

constexpr char kDeathVariable[] = "ORVENNA_TEST_DEATH";
constexpr char kTimeLimitVariable[] = "ORVENNA_TEST_TIMEOUT";
// A child that neither dies nor ends by then is killed by its alarm.
constexpr unsigned kChildSeconds = 60;
// The exit status the sanitizer's report ends the child with: its own, so
// that it cannot be mistaken for another end.
constexpr int kSanitizerStatus = 23;
constexpr char kRunStart[] = "the run's first test starts at ";
// How long the first test of a run that overruns takes.
constexpr auto kFirstTestTime = std::chrono::seconds(1);

// The first hidden test: it passes, and where the second overruns, it first
// takes its time, so that the run's start and the overrunning test's own are
// far apart.
void Pass(const std::string& how) {
    if (how != "overrun") return;
    // The clock is the one a file's times are given in, so the parent can
    // compare.
    std::printf("%s%lld\n", kRunStart,
                static_cast<long long>(std::chrono::system_clock::now().time_since_epoch().count()));
    std::fflush(stdout);
    std::this_thread::sleep_for(kFirstTestTime);
}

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
        std::this_thread::sleep_for(std::chrono::seconds(kChildSeconds));
    } else if (how == "heap overflow") {
        const std::unique_ptr<char[]> block(new char[8]);
        volatile size_t past = 8;  // unknown to the compiler, seen by the sanitizer
        block[past] = 1;
    } else if (how == "undefined behaviour, captured") {
        testing::internal::CaptureStderr();
        volatile int largest = std::numeric_limits<int>::max();  // unknown to the compiler
        std::printf("%d\n", largest + 1);
    } else if (how == "data error, captured") {
        testing::internal::CaptureStderr();
        FatalDataError(DataError("data/stage/stage1.csv", 3, "a cell that is no number"));
    }
}

class HiddenTest : public testing::Test {
public:
    HiddenTest(void (*body)(const std::string&), std::string how) : body_(body), how_(std::move(how)) {}
    void TestBody() override { body_(how_); }

private:
    void (*body_)(const std::string&);
    std::string how_;
};

// Only in the child processes that the tests below start: a test that
// passes, then one that dies as the variable asks ("" for not at all).
[[maybe_unused]] const bool g_hiddenTests = [] {
    const char* how = std::getenv(kDeathVariable);
    if (!how) return false;
    const struct {
        const char* name;
        void (*body)(const std::string&);
    } tests[] = {{"Passes", Pass}, {"Dies", Die}};
    for (const auto& [name, body] : tests) {
        testing::RegisterTest("HiddenDyingTest", name, nullptr, nullptr, __FILE__, __LINE__,
                              [body, how = std::string(how)]() -> testing::Test* { return new HiddenTest(body, how); });
    }
    return true;
}();

// This program, running only the hidden tests with the death asked for, with
// the time limit given (none when empty).
ChildRun RunDyingTests(const std::string& how, const std::string& timeLimit = "") {
    std::vector<std::string> variables = {std::string(kDeathVariable) + "=" + how};
    for (const char* sanitizer : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const char* options = std::getenv(sanitizer);
        variables.push_back(std::string(sanitizer) + "=" + (options ? std::string(options) + ":" : std::string()) +
                            "exitcode=" + std::to_string(kSanitizerStatus));
    }
    if (!timeLimit.empty()) variables.push_back(std::string(kTimeLimitVariable) + "=" + timeLimit);
    return RunHiddenTests("HiddenDyingTest.*", variables, kChildSeconds);
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

std::string Signal(int signal) { return "signal " + std::to_string(signal); }
std::string Status(int status) { return "status " + std::to_string(status); }

TEST(DyingTest, IsNamedInTheOutputAndTheRunEndsAsItWould) {
    struct Death {
        std::string how, end;
        // What the test wrote to a capture of standard error, shown after the
        // name; empty: no capture.
        std::string captured = {};
    };
    std::vector<Death> deaths = {
#ifdef __SANITIZE_ADDRESS__
        {"fault", Status(kSanitizerStatus)},  // the sanitizer reports it
        {"heap overflow", Status(kSanitizerStatus)},
        // UBSan's own runtime reports it, with a death callback of its own.
        {"undefined behaviour, captured", Status(kSanitizerStatus), "runtime error: signed integer overflow"},
#else
        {"fault", Signal(SIGSEGV)},
#endif
        {"abort", Signal(SIGABRT)},
        {"lua panic", Status(EXIT_FAILURE)},  // Lua's panic exits so
        {"quick_exit", Status(3)},
        {"data error, captured", Status(EXIT_FAILURE),
         "orvenna: data/stage/stage1.csv:3: a cell that is no number\n"},
    };
    for (const Death& death : deaths) {
        SCOPED_TRACE(death.how);
        const ChildRun run = RunDyingTests(death.how);
        EXPECT_EQ(End(run.status), death.end) << run.output;
        // Once, though a fault may be seen both by the signal handler and by
        // the sanitizer's report that follows it.
        const std::string named = "[  DIED    ] HiddenDyingTest.Dies: the test process ended inside it (";
        EXPECT_EQ(Count(run.output, named), 1u) << run.output;
        EXPECT_EQ(Count(run.output, "DIED"), 1u) << run.output;
        if (death.captured.empty()) {
            EXPECT_EQ(run.output.find("CAPTURED"), std::string::npos) << run.output;
        } else {
            const size_t shown = run.output.find("[ CAPTURED ] what it had written to its captured standard error:\n",
                                                 run.output.find(named));
            EXPECT_NE(shown, std::string::npos) << run.output;
            if (shown != std::string::npos) EXPECT_NE(run.output.find(death.captured, shown), std::string::npos);
        }
    }
    // A run that ends well says nothing of it.
    const ChildRun run = RunDyingTests("");
    EXPECT_EQ(End(run.status), Status(0)) << run.output;
    EXPECT_EQ(run.output.find("DIED"), std::string::npos) << run.output;
}

// The second hidden test would sleep out the child's alarm; a limit of 5 s
// names it 4.5 s into the run, and ends the run as a failure, before CTest
// would kill it: the tenth left is for the start of the run, which a loaded
// machine may stretch. The time is the run's, not each test's: the first
// test's second counts (a timer started again at each test would name it
// 5.5 s into the run). It is timed to the name's writing, which the
// limit is there for, rather than to the child's end or the parent's noticing
// it, which a loaded machine stretches (the writing came at most 0.05 s late
// with the cores five to twenty times over-booked); and from the first test's
// start, later than the run's. A run that ends within its limit is not
// touched.
TEST(TestTimeLimit, NamesTheTestThatRunsTooLongAndFailsTheRun) {
    const ChildRun overrun = RunDyingTests("overrun", "5");
    const size_t at = overrun.output.find(kRunStart);
    ASSERT_NE(at, std::string::npos) << overrun.output;
    const std::chrono::system_clock::time_point runStart(
        std::chrono::system_clock::duration(std::stoll(overrun.output.substr(at + std::strlen(kRunStart)))));
    EXPECT_LT(overrun.lastWrite - runStart, std::chrono::seconds(5)) << overrun.output;
    EXPECT_EQ(End(overrun.status), Status(EXIT_FAILURE)) << overrun.output;
    EXPECT_EQ(Count(overrun.output, "[ TIMEOUT  ] HiddenDyingTest.Dies: still running 4.5 s into this run, whose "
                                    "limit is 5.0 s (ORVENNA_TEST_TIMEOUT)"),
              1u)
        << overrun.output;
    EXPECT_EQ(overrun.output.find("DIED"), std::string::npos) << overrun.output;

    const ChildRun inTime = RunDyingTests("", "60");
    EXPECT_EQ(End(inTime.status), Status(0)) << inTime.output;
    EXPECT_EQ(inTime.output.find("TIMEOUT"), std::string::npos) << inTime.output;
}

}  // namespace
