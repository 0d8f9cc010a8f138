// The real game with no display to show itself on, and with its display
// taken away while it plays: it must end at once, with a failure and one
// line saying why, rather than play on unseen or spin for ever.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "kit/backend.h"
#include "support/test_dirs.h"
// Last: Xlib's None macro would clash with the kit's answer.
#include <X11/Xlib.h>
#undef None

#include "game_process.h"
#include "x_window_search.h"

namespace {

constexpr char kLostDisplayLine[] =
    "orvenna: the display has gone away (its X server closed the connection), so the game ends\n";

// Starts the real game with its standard error in `errorFile`, after
// `prepare` has set its environment.
pid_t StartGameWithErrorsIn(const std::string& errorFile, const std::function<void()>& prepare) {
    return StartGame(ORVENNA_EXECUTABLE, [&] {
        prepare();
        const int error = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (error < 0 || dup2(error, STDERR_FILENO) < 0) _exit(126);
    });
}

// An X server of the test's own, on a display number it finds free.
class OwnXServer {
public:
    OwnXServer() {
        int numberPipe[2];
        if (pipe(numberPipe) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(numberPipe[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            const std::string fd = std::to_string(numberPipe[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(numberPipe[1]);
        // The server writes its number once it is ready for clients.
        char text[16] = {};
        size_t got = 0;
        while (pid_ > 0 && got < sizeof text - 1 && !std::strchr(text, '\n')) {
            const ssize_t n = read(numberPipe[0], text + got, sizeof text - 1 - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        close(numberPipe[0]);
        if (std::strchr(text, '\n')) {
            name_ = ":" + std::string(text, std::strcspn(text, "\n"));
        } else if (pid_ > 0) {
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = 0;
            missing_ = WIFEXITED(status) && WEXITSTATUS(status) == 127;
        }
    }
    ~OwnXServer() { Kill(); }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    // Empty when the server did not start.
    const std::string& name() const { return name_; }
    // It did not start because it is not installed.
    bool missing() const { return missing_; }
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = -1;
    std::string name_;
    bool missing_ = false;
};

}  // namespace

// A console or a remote shell: no X or Wayland display, no video driver
// chosen. SDL would fall back to a driver that shows nothing.
TEST(NoDisplay, TheGameSaysSoAndEndsAtOnce) {
    for (const char* card : {"/dev/dri/card0", "/dev/dri/card1"}) {
        if (access(card, R_OK | W_OK) == 0) GTEST_SKIP() << "SDL may show the game on " << card << " itself";
    }
    ScopedTempDir dir;
    const std::string errors = dir.path() + "/stderr.txt";
    const pid_t pid = StartGameWithErrorsIn(errors, [] {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}) unsetenv(name);
    });
    ASSERT_GT(pid, 0);
    // It ends before it loads anything; the bound is for a loaded machine.
    const int status = WaitOrKill(pid, std::chrono::seconds(60));
    ASSERT_NE(status, -1) << "the game played on with no display";
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(ReadFile(errors).find("orvenna: there is no display to open the window on"), std::string::npos)
        << ReadFile(errors);
}

// A video driver that shows nothing, chosen by the user (tests draw through
// it), is kept.
TEST(NoDisplay, AChosenUnseenDriverStillStarts) {
    // In a child of its own: the GL driver that the offscreen driver loads
    // leaves allocations the leak checker cannot place.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        kit::InstallBackend(kit::MakeSdlBackend());
        _exit(kit::Init() == 0 ? 0 : 1);
    }
    const int status = WaitOrKill(pid, std::chrono::seconds(60));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The X server goes (a logout, a crash, a dropped remote connection) under
// the game soon after its window opens, as it loads or plays its first
// frames: whichever, the game ends the same way.
TEST(LostDisplay, EndsTheGameAtOnceWithOneLine) {
    OwnXServer server;
    if (server.name().empty()) {
        if (server.missing()) GTEST_SKIP() << "needs Xvfb";
        FAIL() << "Xvfb did not start";
    }
    ScopedTempDir dir;
    const std::string errors = dir.path() + "/stderr.txt";
    const pid_t pid = StartGameWithErrorsIn(errors, [&] { setenv("DISPLAY", server.name().c_str(), 1); });
    ASSERT_GT(pid, 0);

    Display* display = XOpenDisplay(server.name().c_str());
    if (!display) {
        WaitOrKill(pid, std::chrono::seconds(0));
        FAIL() << "cannot connect to " << server.name();
    }
    Window window = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!window && std::chrono::steady_clock::now() < deadline && waitpid(pid, nullptr, WNOHANG) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        window = FindWindow(display, [](Display* d, Window w) { return Named(d, w, "Orvenna"); });
    }
    // The test's own connection goes first: it would break too.
    XCloseDisplay(display);
    if (!window) {
        WaitOrKill(pid, std::chrono::seconds(0));
        FAIL() << "no window titled Orvenna appeared: " << ReadFile(errors);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    server.Kill();

    // The game learns of it at its next frame, or when its loading step ends,
    // and then the sanitizers' runtime is taken down: each stretches with the
    // machine's load, as a closed window's end does (executable_test.cpp), so
    // the bound is as wide.
    const int status = WaitOrKill(pid, std::chrono::seconds(120));
    ASSERT_NE(status, -1) << "the game did not end without its display";
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadFile(errors), kLostDisplayLine);
}
