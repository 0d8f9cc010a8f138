// A test that leaves the script watchdog armed hands its limit on to the
// tests after it in the same process: a slow call of theirs would then end
// the whole test run with the watchdog's message, far from the test that
// armed it. So such a test fails, by name, and the limit is turned off.
#include <gtest/gtest.h>

#include "core/script_watchdog.h"

namespace {

class ArmedWatchdogCheck : public testing::EmptyTestEventListener {
    // The end listeners run in reverse order, so this one's failure is the
    // test's own by the time the result is printed.
    void OnTestEnd(const testing::TestInfo&) override {
        const double limit = GetScriptWatchdogLimit();
        if (limit <= 0) return;
        ADD_FAILURE() << "the test left the script watchdog armed, with a limit of " << limit << " s";
        SetScriptWatchdogLimit(0);
    }
};

[[maybe_unused]] const bool g_registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ArmedWatchdogCheck);
    return true;
}();

}  // namespace
