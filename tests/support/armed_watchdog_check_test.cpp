// A test that leaves the script watchdog armed fails by name, under
// --gtest_brief=1 as CTest runs it, and the test after it runs with the
// limit off: shown by hidden tests, run by this same program in a child
// process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/script_watchdog.h"
#include "support/hidden_run.h"

namespace {

constexpr char kHiddenVariable[] = "ORVENNA_TEST_ARMED_WATCHDOG";

[[maybe_unused]] const bool g_hiddenTests = [] {
    if (!std::getenv(kHiddenVariable)) return false;
    struct LeavesItArmed : testing::Test {
        void TestBody() override { SetScriptWatchdogLimit(30); }
    };
    struct FindsItOff : testing::Test {
        void TestBody() override { EXPECT_EQ(GetScriptWatchdogLimit(), 0); }
    };
    testing::RegisterTest("HiddenArmedWatchdog", "LeavesItArmed", nullptr, nullptr, __FILE__, __LINE__,
                          []() -> testing::Test* { return new LeavesItArmed; });
    testing::RegisterTest("HiddenArmedWatchdog", "FindsItOff", nullptr, nullptr, __FILE__, __LINE__,
                          []() -> testing::Test* { return new FindsItOff; });
    return true;
}();

TEST(ArmedWatchdogCheck, FailsTheTestThatLeftItArmedByName) {
    const ChildRun run = RunHiddenTests("HiddenArmedWatchdog.*", {std::string(kHiddenVariable) + "=1"}, 60);
    EXPECT_EQ(End(run.status), "status 1") << run.output;
    EXPECT_NE(run.output.find("the test left the script watchdog armed, with a limit of 30 s\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("[  FAILED  ] HiddenArmedWatchdog.LeavesItArmed"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[  FAILED  ] HiddenArmedWatchdog.FindsItOff"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test.\n"), std::string::npos) << run.output;
}

}  // namespace
