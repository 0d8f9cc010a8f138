// A request to end the game (SIGTERM: a logout, `kill`) while one of its
// message boxes is up. The box cannot wait for the player: the real game,
// under Xvfb, must end at once, as it would once the box were answered,
// and the box must go with it. Each row is a box the game shows.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/input.h"
#include "core/sound.h"
#include "support/source_tree.h"
// Last: Xlib's None macro would clash with gtest's type.
#include <X11/Xlib.h>

#include "game_folder.h"
#include "game_process.h"
#include "x_window_search.h"

namespace {

namespace fs = std::filesystem;

constexpr char kSystemScript[] = "data/script/system.lua";
// Printed by a start-up script into standard output, a file: the line waits
// in the stream's buffer until the game flushes it.
constexpr char kPrinted[] = "a line from the start-up script";

// The game ends at once; the bound is for a loaded machine.
constexpr std::chrono::seconds kEndBound(30);

struct BoxRow {
    const char* name;
    const char* caption;
    const char* file;  // replaced in the game's data to bring the box; null: none
    const char* text;
    bool asked;          // the start-up question, unanswered in advance
    int status;          // as once the box is answered, the request with it
    const char* echoed;  // on standard error as the box shows; null: nothing
};

void PrintTo(const BoxRow& row, std::ostream* out) { *out << row.name; }

const BoxRow kBoxes[] = {
    // The game ends after its OK with a failure.
    {"DataErrorAtTheTitle", "Data error", "data/setting/Version.tsv", "/ Version label of the title screen\n", false,
     1, "Data error: data/setting/Version.tsv: column 0 of row \"Version\""},
    // The game loads on after its OK, and ends as the request ends play.
    {"EnemyFileThatCannotBeLoaded", "ERROR", "data/enemy/zz_broken.lua", "this is not Lua (\n", false, 0,
     "ERROR: enemy 'data/enemy/zz_broken.lua' could not be loaded."},
    // Before the window opens and before the scripts run; the game has
    // nothing to lose, and ends as the request ends play.
    {"StartUpQuestion", "Screen settings", nullptr, nullptr, true, 0, nullptr},
};

bool ShowsBox(Display* display, const char* caption) {
    return FindWindow(display, [&](Display* d, Window w) { return ShownWithTitle(d, w, caption); }) != 0;
}

// The processes whose parent is the game, held by descriptors of their own
// (a number may be reused once a process has gone): its box's, on X11. Any
// left when the test ends are killed, so that a box never stays on the
// screen whatever the game did.
class GamesChildren {
public:
    explicit GamesChildren(pid_t game) {
        for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
            const std::string name = entry.path().filename();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            std::string stat;
            std::getline(std::ifstream(entry.path() / "stat"), stat);
            // After the command's name in brackets: its state, then its parent.
            const size_t end = stat.rfind(')');
            char state = 0;
            int parent = 0;
            if (end == std::string::npos || std::sscanf(stat.c_str() + end + 1, " %c %d", &state, &parent) != 2 ||
                parent != game) {
                continue;
            }
            const long fd = syscall(SYS_pidfd_open, std::stoi(name), 0);
            if (fd >= 0) fds_.push_back(static_cast<int>(fd));
        }
    }
    ~GamesChildren() {
        for (const int fd : fds_) {
            syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0);
            close(fd);
        }
    }
    GamesChildren(const GamesChildren&) = delete;
    GamesChildren& operator=(const GamesChildren&) = delete;

private:
    std::vector<int> fds_;
};

class ARequestToEnd : public testing::TestWithParam<BoxRow> {
protected:
    void SetUp() override {
        display_ = XOpenDisplay(nullptr);
        if (!display_) GTEST_SKIP() << "no X display (run the tests through ./test.sh)";
        // SDL draws its box with the X server's core fonts (Debian's
        // xfonts-base); without them the box fails as if unanswered.
        int fonts = 0;
        char** names = XListFonts(display_, "-*-*-medium-r-normal--*-120-*-*-*-*-*-*", 1, &fonts);
        if (names) XFreeFontNames(names);
        if (fonts == 0) GTEST_SKIP() << "SDL cannot show a message box without the X core fonts";
    }
    void TearDown() override {
        if (display_) XCloseDisplay(display_);
    }

    Display* display_ = nullptr;
};

TEST_P(ARequestToEnd, EndsTheGameAtOnceAsTheBoxsAnswerWould) {
    const BoxRow& row = GetParam();
    const GameFolder game;
    game.Write(kSystemScript, ReadSourceFile(kSystemScript) + "print('" + kPrinted + "')\n");
    if (row.file) game.Write(row.file, row.text);
    const pid_t pid = game.Start([&] {
        if (row.asked) unsetenv("ORVENNA_SCREEN");
    });
    ASSERT_GT(pid, 0);
    int status = 0;
    if (!WaitUntil(pid, [&] { return ShowsBox(display_, row.caption); }, &status)) {
        FAIL() << "no box titled '" << row.caption << "' appeared (status " << status
               << "): " << ReadFile(game.Path(kErrorFile));
    }
    const GamesChildren children(pid);

    kill(pid, SIGTERM);
    status = WaitOrKill(pid, kEndBound);
    ASSERT_NE(status, -1) << "the game did not end within " << kEndBound.count()
                          << " s of a SIGTERM while its box was up (killed): the box waits for the player";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), row.status);
    const auto deadline = std::chrono::steady_clock::now() + kEndBound;
    while (ShowsBox(display_, row.caption) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(ShowsBox(display_, row.caption)) << "the box outlived the game";

    // As after the box's answer: what the scripts printed is written, and
    // the settings files are as they were (none).
    const std::string printed = ReadFile(game.Path(kOutputFile));
    EXPECT_EQ(printed, row.asked ? "" : std::string(kPrinted) + "\n");
    EXPECT_FALSE(fs::exists(game.Path(kKeyConfigFile)));
    EXPECT_FALSE(fs::exists(game.Path(kSoundSettingFile)));
    if (row.echoed) {
        EXPECT_NE(ReadFile(game.Path(kErrorFile)).find(row.echoed), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(EachBox, ARequestToEnd, testing::ValuesIn(kBoxes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
