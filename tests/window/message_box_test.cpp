// Answers a real SDL message box with the keyboard, as a player would: the
// box runs in a child process (SDL's box blocks, and no signal but KILL ends
// it), the test finds its window and types the key into it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "kit/headless/headless.h"
#include "kit/sdl/sdl_backend.h"
// Last: Xlib's None macro would clash with gtest's type and the kit's answer,
// and the X code here has no use for it.
#include <X11/Xlib.h>
#undef None

#include "x_window_search.h"

namespace {

constexpr char kCaption[] = "Orvenna box test";

// The game's yes/no question, as the kit builds it for every back end.
kit::MessageBox TheQuestion() {
    kit::headless::HeadlessBackend& headless = kit::headless::Install();
    kit::Init();
    kit::AskYesNo("Start in full screen mode?", kCaption);
    kit::MessageBox box = headless.boxes.at(0);
    kit::End();
    return box;
}

// Waits up to `limit` for the child (looks once for a limit of 0); its exit
// status, or -1 when it is still running.
int WaitFor(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace

TEST(SdlMessageBox, ReturnAnswersYesAndEscapeNo) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) GTEST_SKIP() << "no X display (run the tests through ./test.sh)";
    if (std::system("command -v xdotool > /dev/null") != 0) {
        XCloseDisplay(display);
        GTEST_SKIP() << "needs xdotool";
    }
    const kit::MessageBox question = TheQuestion();

    for (const auto& [key, answer] :
         {std::pair{"Return", kit::BoxAnswer::Yes}, std::pair{"Escape", kit::BoxAnswer::No}}) {
        SCOPED_TRACE(key);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            kit::sdl::SdlBackend backend;
            _exit(static_cast<int>(backend.ShowBox(question)));
        }
        Window box = 0;
        int early = -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!box && early < 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            box = FindWindow(display, [](Display* d, Window w) { return ShownWithTitle(d, w, kCaption); });
            early = WaitFor(pid, std::chrono::seconds(0));
        }
        if (early == static_cast<int>(kit::BoxAnswer::None)) {
            XCloseDisplay(display);
            // SDL draws its box with the X server's core fonts (Debian's xfonts-base).
            GTEST_SKIP() << "SDL cannot show a message box on this X server";
        }
        if (early >= 0 || !box) {
            if (early < 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
            XCloseDisplay(display);
            FAIL() << (early >= 0 ? "the box closed unanswered" : "no box appeared");
        }
        const std::string command =
            "timeout 60 xdotool key --window " + std::to_string(box) + " " + key + " > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        const int status = WaitFor(pid, std::chrono::seconds(60));
        if (status < 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        EXPECT_EQ(status, static_cast<int>(answer));
    }
    XCloseDisplay(display);
}
