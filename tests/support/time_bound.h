// For a test whose fault would be a hang: a loop the game is meant to stop
// that runs on. Left alone it would hold the whole test run until CTest's
// timeout, which says neither which test nor why. Past its bound the test is
// failed, naming what it waited on, and the test run ends (test_run_end.h).
//
// The bound is on the processor time of the thread that made it: what a loop
// spends, and what a loaded machine does not stretch, where it may stretch
// the time that passes many times over. (A wait that never ends spends none;
// the run's time limit names it, dying_test_namer.cpp.)
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class TimeBound {
public:
    TimeBound(std::chrono::seconds limit, std::string waitingOn);
    ~TimeBound();
    TimeBound(const TimeBound&) = delete;
    TimeBound& operator=(const TimeBound&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread watcher_;
};
