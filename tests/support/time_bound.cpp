#include "support/time_bound.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

TimeBound::TimeBound(std::chrono::seconds limit, std::string waitingOn) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "a test";
    watcher_ = std::thread([this, limit, name = std::move(name), waitingOn = std::move(waitingOn)] {
        std::unique_lock lock(mutex_);
        if (ended_.wait_for(lock, limit, [this] { return done_; })) return;
        ADD_FAILURE() << name << ": " << waitingOn << " still ran after " << limit.count()
                      << " s; the test run is ended here";
        std::fflush(nullptr);
        std::_Exit(1);
    });
}

TimeBound::~TimeBound() {
    {
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    ended_.notify_all();
    watcher_.join();
}
