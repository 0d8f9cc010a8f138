#include "support/time_bound.h"

#include "support/test_run_end.h"

TimeBound::TimeBound(std::chrono::seconds limit, std::string waitingOn) {
    watcher_ = std::thread([this, limit, waitingOn = std::move(waitingOn)] {
        std::unique_lock lock(mutex_);
        if (ended_.wait_for(lock, limit, [this] { return done_; })) return;
        FailAndEndTestRun(waitingOn + " still ran after " + std::to_string(limit.count()) + " s");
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
