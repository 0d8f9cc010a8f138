// Starts the real game under the X server the tests run in, finds its window,
// closes it the way a window manager does, and checks the exit status.
#include <gtest/gtest.h>
// After gtest: Xlib's None macro would clash with gtest's type.
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "x_window_search.h"

namespace {

void SendClose(Display* d, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
}

}  // namespace

TEST(Executable, OpensItsWindowAndClosesCleanly) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) GTEST_SKIP() << "no X display (run the tests through ./test.sh)";

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("ORVENNA_SCREEN", "window", 1);
        // The GL driver is unloaded before the leak checker runs, so its own
        // allocations cannot be told apart from ours there; the game's code is
        // leak-checked by the headless tests.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        execl(ORVENNA_EXECUTABLE, ORVENNA_EXECUTABLE, "--any", "arguments", static_cast<char*>(nullptr));
        _exit(127);
    }

    Window window = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!window && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        window = FindWindow(display, [](Display* d, Window w) { return Named(d, w, "Orvenna"); });
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) FAIL() << "the game ended early with status " << status;
    }
    if (!window) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        FAIL() << "no window titled Orvenna appeared";
    }
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    EXPECT_EQ(attributes.width, 640);
    EXPECT_EQ(attributes.height, 480);

    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The close comes while the game is still starting, or in its first
    // frames: it is read at the next loading step or frame, and then SDL, the
    // GL driver and the sanitizers' runtime are taken down. Each of these
    // stretches with the machine's load (2 to 7 s measured with the machine's
    // eight cores three times over-booked), so the bound is wide.
    SendClose(display, window);
    int status = -1;
    const auto endBy = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < endBy)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (status == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        FAIL() << "the game did not end within two minutes of its window being closed";
    }
    XCloseDisplay(display);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
