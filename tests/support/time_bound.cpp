#include "support/time_bound.h"

#include <pthread.h>
#include <time.h>

#include "support/test_run_end.h"

namespace {

std::chrono::nanoseconds Spent(clockid_t clock) {
    timespec spent{};
    clock_gettime(clock, &spent);
    return std::chrono::seconds(spent.tv_sec) + std::chrono::nanoseconds(spent.tv_nsec);
}

}  // namespace

TimeBound::TimeBound(std::chrono::seconds limit, std::string waitingOn) {
    clockid_t clock;
    pthread_getcpuclockid(pthread_self(), &clock);
    const std::chrono::nanoseconds start = Spent(clock);
    watcher_ = std::thread([this, clock, start, limit, waitingOn = std::move(waitingOn)] {
        std::unique_lock lock(mutex_);
        // The thread spends no more than the time that passes, so what is
        // left of the bound is the shortest it can take to spend it.
        for (std::chrono::nanoseconds spent = Spent(clock) - start; spent < limit; spent = Spent(clock) - start) {
            if (ended_.wait_for(lock, limit - spent, [this] { return done_; })) return;
        }
        FailAndEndTestRun(waitingOn + " still ran after " + std::to_string(limit.count()) + " s of processor time");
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
