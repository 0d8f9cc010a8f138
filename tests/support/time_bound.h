// For a test whose fault would be a hang: a loop the game is meant to stop
// that runs on. Left alone it would hold the whole test run until CTest's
// timeout, which says neither which test nor why. Past its bound the test is
// failed, naming what it waited on, and the test run ends (test_run_end.h).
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
