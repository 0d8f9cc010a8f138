/*
 * Records a failure naming the running test, flushes every stdio stream, then ends with status 1,
 * skipping exit handlers.
 */
#include "support/test_run_end.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

void FailAndEndTestRun(const std::string& why) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "a test";
    ADD_FAILURE() << name << ": " << why << "; the test run is ended here";
    std::fflush(nullptr);
    std::_Exit(1);
}
