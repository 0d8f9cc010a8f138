// The real game started with standard input, output or error closed, as a
// launcher's `>&-` or `2>&-` leaves it. Whatever the game then writes there
// (a mod's lines, the watchdog's message) must go nowhere: written into the
// game's connection to the X server, it would freeze the window for good.
// Nor may a read of its input take anything from a file or connection the
// game opened in its place: a closed input reads as an empty one. The game
// must play on and end when asked.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/source_tree.h"
// Last: Xlib's None macro would clash with gtest's type.
#include <X11/Xlib.h>

#include "game_folder.h"
#include "game_process.h"
#include "x_window_search.h"

namespace {

namespace fs = std::filesystem;

constexpr char kSystemScript[] = "data/script/system.lua";
// A close stretches with the machine's load as a start does
// (game_folder.h), so the bound is as wide.
constexpr std::chrono::seconds kEndBound(120);

struct Closed {
    const char* name;
    std::vector<int> descriptors;
};

void PrintTo(const Closed& row, std::ostream* out) { *out << row.name; }

bool IsClosed(const Closed& row, int fd) {
    return std::find(row.descriptors.begin(), row.descriptors.end(), fd) != row.descriptors.end();
}

// The game with the row's descriptors closed.
pid_t StartClosed(const GameFolder& game, const Closed& row) {
    return game.Start([&] {
        for (const int fd : row.descriptors) close(fd);
    });
}

class ClosedStreams : public testing::TestWithParam<Closed> {
protected:
    void SetUp() override {
        Display* display = XOpenDisplay(nullptr);
        if (!display) GTEST_SKIP() << "no X display (run the tests through ./test.sh)";
        XCloseDisplay(display);
    }
};

const std::vector<Closed> kEachAndAll = {
    {"Input", {STDIN_FILENO}},
    {"Output", {STDOUT_FILENO}},
    {"Error", {STDERR_FILENO}},
    {"OutputAndError", {STDOUT_FILENO, STDERR_FILENO}},
    {"All", {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}},
};

}  // namespace

// What a script reads of its input: the line (nil at the end) and the error
// (nil for none), in a file of the game's folder.
constexpr char kReadTheInput[] =
    "local read, failed = io.read('*l')\n"
    "local wrote = io.open('wrote', 'w')\n"
    "wrote:write(tostring(read) .. ' ' .. tostring(failed))\n"
    "wrote:close()\n";
// An input that is empty, or closed and given /dev/null: its end, no error.
// In the place of a closed one, the game's first connection to the X server
// would have no line yet, and say so with an error; one with events waiting
// would give them up.
constexpr char kReadNothing[] = "nil nil";

// A script's lines on both streams once the window is open, and a look at
// its input; the game then plays on until a SIGTERM, which it answers as a
// closed window.
TEST_P(ClosedStreams, TheScriptsLinesGoNowhereAndTheGamePlaysOn) {
    const Closed& row = GetParam();
    const GameFolder game;
    game.Write(kSystemScript, ReadSourceFile(kSystemScript) +
                                  "io.stderr:write('a line on standard error\\n')\n"
                                  "print('a line on standard output')\n"
                                  "io.stdout:flush()\n" +
                                  kReadTheInput);
    const pid_t pid = StartClosed(game, row);
    ASSERT_GT(pid, 0);
    int status = 0;
    if (!WaitUntil(pid, [&] { return fs::exists(game.Path("wrote")); }, &status)) {
        FAIL() << "the start-up scripts never ran (status " << status << "): " << ReadFile(game.Path(kErrorFile));
    }
    // The lines went where they were meant to, or nowhere; nothing was read.
    EXPECT_EQ(ReadFile(game.Path("wrote")), kReadNothing);
    if (!IsClosed(row, STDOUT_FILENO)) {
        EXPECT_EQ(ReadFile(game.Path(kOutputFile)), "a line on standard output\n");
    }
    if (!IsClosed(row, STDERR_FILENO)) {
        EXPECT_NE(ReadFile(game.Path(kErrorFile)).find("a line on standard error\n"), std::string::npos);
    }

    kill(pid, SIGTERM);
    status = WaitOrKill(pid, kEndBound);
    ASSERT_NE(status, -1) << "the game did not end within " << kEndBound.count()
                          << " s of a SIGTERM (killed): it froze after writing its lines";
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Each, ClosedStreams, testing::ValuesIn(kEachAndAll),
                         [](const auto& info) { return std::string(info.param.name); });

// The watchdog ends a start-up script that never returns: its message goes
// to standard error as its box shows, the line the script printed before
// (still in standard output's buffer) is flushed after it, and the box's OK
// ends the game with a failure, as the box says. Written into the game's
// connection to the X server, either would leave the OK doing nothing.
class ClosedStreamsUnderTheWatchdog : public ClosedStreams {};

TEST_P(ClosedStreamsUnderTheWatchdog, TheBoxsOkEndsTheGame) {
    if (std::system("command -v xdotool > /dev/null") != 0) GTEST_SKIP() << "needs xdotool";
    const Closed& row = GetParam();
    const GameFolder game;
    // A loop without the count, so that only the watchdog can end it.
    std::string limits = ReplacedSourceFile("data/setting/Script.tsv", "CallSecondsLimit\t5", "CallSecondsLimit\t1");
    const std::string count = "CallInstructionLimit\t10000000";
    ASSERT_NE(limits.find(count), std::string::npos);
    game.Write("data/setting/Script.tsv", limits.replace(limits.find(count), count.size(), "CallInstructionLimit\t0"));
    game.Write(kSystemScript, ReadSourceFile(kSystemScript) + "print('a line on standard output')\n" +
                                  kReadTheInput + "while true do end\n");
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const pid_t pid = StartClosed(game, row);
    ASSERT_GT(pid, 0);

    Window box = 0;
    int status = 0;
    const bool shown = WaitUntil(
        pid,
        [&] {
            box = FindWindow(display, [](Display* d, Window w) { return ShownWithTitle(d, w, "Script not responding"); });
            return box != 0;
        },
        &status);
    XCloseDisplay(display);
    if (!shown) {
        // The box could not be shown, and the game ended as it says. SDL
        // draws its box with the X server's core fonts (Debian's xfonts-base).
        if (WIFEXITED(status) && WEXITSTATUS(status) == 1) GTEST_SKIP() << "SDL cannot show a message box here";
        FAIL() << "no box appeared (status " << status << "): " << ReadFile(game.Path(kErrorFile));
    }
    const std::string command =
        "timeout 60 xdotool key --window " + std::to_string(box) + " Return > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    status = WaitOrKill(pid, kEndBound);
    ASSERT_NE(status, -1) << "the game did not end within " << kEndBound.count()
                          << " s of its box's OK (killed): the box's OK did nothing";
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadFile(game.Path("wrote")), kReadNothing);
    if (!IsClosed(row, STDOUT_FILENO)) {
        EXPECT_EQ(ReadFile(game.Path(kOutputFile)), "a line on standard output\n");
    }
    if (!IsClosed(row, STDERR_FILENO)) {
        EXPECT_NE(ReadFile(game.Path(kErrorFile)).find("Script not responding: A script call has not returned"),
                  std::string::npos)
            << ReadFile(game.Path(kErrorFile));
    }
}

// The streams the watchdog writes to.
INSTANTIATE_TEST_SUITE_P(Each, ClosedStreamsUnderTheWatchdog,
                         testing::Values(kEachAndAll[1], kEachAndAll[2], kEachAndAll[4]),
                         [](const auto& info) { return std::string(info.param.name); });
