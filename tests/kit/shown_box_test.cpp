// A request to end (SIGTERM, SIGINT) that comes while a box is up ends the
// process at once, with the status that follows the box's answer; one that
// comes at any other time goes where it went before. Each case runs in a
// process of its own: the request ends it, or changes its signal handling.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <functional>

#include "kit/headless/headless.h"

namespace {

std::atomic<int> g_seen{0};

void Count(int) { ++g_seen; }

struct Shown {
    const char* name;
    std::function<void()> show;
    int status;
};

// The request comes as the player reads the box: a signal raised is taken
// before raise returns, and the box would then wait for the player.
[[noreturn]] void RequestWhileUp(const Shown& box, int request) {
    std::signal(request, Count);
    kit::headless::HeadlessBackend& backend = kit::headless::Install();
    backend.onBox = [request](const kit::headless::Box&) {
        raise(request);
        std::_Exit(g_seen == 1 ? 98 : 99);
    };
    box.show();
    std::_Exit(99);
}

}  // namespace

TEST(ShownBox, ARequestWhileItIsUpEndsTheGameAsItsAnswerWould) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Shown boxes[] = {
        {"a message the game fails after",
         [] { kit::ShowMessage("It ends.", "Data error", kit::AfterBox::kEndWithFailure); }, 1},
        {"a message the game plays on after", [] { kit::ShowMessage("It goes on.", "ERROR", kit::AfterBox::kPlayOn); },
         0},
        {"the start-up question", [] { kit::AskYesNo("Start in full screen mode?", "Screen settings"); }, 0},
    };
    for (const Shown& box : boxes) {
        for (const int request : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(std::string(box.name) + ", signal " + std::to_string(request));
            EXPECT_EXIT(RequestWhileUp(box, request), ::testing::ExitedWithCode(box.status), "");
        }
    }
}

// After the box: the game's own handler (the play back end's, which turns
// a request into a closed window) has it again. A request the game ignores
// (Ctrl+C to a job in the background) stays ignored while the box is up.
[[noreturn]] void RequestsAroundABox() {
    std::signal(SIGTERM, Count);
    std::signal(SIGINT, SIG_IGN);
    kit::headless::HeadlessBackend& backend = kit::headless::Install();
    backend.onBox = [](const kit::headless::Box&) { raise(SIGINT); };
    kit::ShowMessage("Read me.", "Note", kit::AfterBox::kEndWithFailure);
    raise(SIGTERM);
    std::_Exit(g_seen == 1 ? 0 : 2);
}

TEST(ShownBox, ARequestAtAnyOtherTimeGoesWhereItWentBefore) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RequestsAroundABox(), ::testing::ExitedWithCode(0), "");
}
