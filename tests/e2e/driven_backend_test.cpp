// The back end through which the tools' bot drives the game, meeting the
// watchdog's box while a script is stuck writing to standard output.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "kit/headless/headless.h"
#include "soak/driven_backend.h"

namespace {

// Standard output goes to a pipe nobody reads; a thread writes to it until
// the pipe is full and its write waits for good, holding standard output's
// lock, as a script's print does. Then the box is shown.
[[noreturn]] void ShowBoxBehindAStuckPrint() {
    alarm(10);
    int ends[2];
    if (pipe(ends) != 0 || dup2(ends[1], STDOUT_FILENO) < 0) std::_Exit(2);
    std::thread([] {
        const std::string block(4096, 'x');
        for (;;) {
            std::fwrite(block.data(), 1, block.size(), stdout);
            std::fflush(stdout);
        }
    }).detach();
    for (pollfd full{ends[1], POLLOUT, 0}; poll(&full, 1, 0) == 1;) std::this_thread::yield();
    // The pipe is full: the writer's next write, lock held, is as good as begun.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    DrivenBackend backend(std::make_unique<kit::headless::HeadlessBackend>(), 1, [](int, uint8_t*) {});
    kit::MessageBox box;
    // The box's own text is broken to fit a screen; standard error has it whole.
    box.text = "The script has\nnot answered.";
    box.wholeText = "The script has not answered.";
    box.caption = "Script not responding";
    backend.ShowBox(box);
    std::_Exit(0);
}

TEST(DrivenBackend, ItsBoxNeverWaitsOnStandardOutput) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ShowBoxBehindAStuckPrint(), ::testing::ExitedWithCode(0),
                ::testing::HasSubstr("Script not responding: The script has not answered.\n"));
}

}  // namespace
