// A test that leaves the script watchdog armed hands its limit on to the
// tests after it in the same process: a slow call of theirs would then end
// the whole test run with the watchdog's message, far from the test that
// armed it. So such a test fails, by name, and the limit is turned off.
#include <gtest/gtest.h>

#include "core/script_watchdog.h"

namespace {

class ArmedWatchdogCheck : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        const double limit = GetScriptWatchdogLimit();
        if (limit <= 0) return;
        ADD_FAILURE() << "the test left the script watchdog armed, with a limit of " << limit << " s";
        SetScriptWatchdogLimit(0);
    }
};

// The end listeners run in reverse order, so the check must come after the
// result printer for its failure to be the test's own by the time the result
// is printed. --gtest_brief puts its printer in at the end as the flags are
// read, after every listener added before main; the environments are set up
// later still.
class AddTheCheck : public testing::Environment {
    void SetUp() override {
        static bool added = false;
        if (!added) testing::UnitTest::GetInstance()->listeners().Append(new ArmedWatchdogCheck);
        added = true;
    }
};

[[maybe_unused]] const testing::Environment* const g_registered = testing::AddGlobalTestEnvironment(new AddTheCheck);

}  // namespace
