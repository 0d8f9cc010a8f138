// The whole program meeting a script call that the count hook cannot stop:
// each row puts one line at the top of the drone's main() (stage 1's first
// enemies, from frame 120) and plays the real start-up on the headless kit
// into stage 1, with a one-second wall-time limit on a call. The game must
// end by itself, with status 1 and a message naming the call, rather than
// hang. A row that breaks nothing plays on under a shorter limit still.
//
// Each row runs in a re-executed child process: the watchdog ends the whole
// process, and its thread is the process's own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/input.h"
#include "kit/headless/headless.h"
#include "program/startup.h"
#include "support/source_tree.h"
#include "support/test_dirs.h"

namespace {

namespace fs = std::filesystem;

kit::headless::HeadlessBackend* g_kit = nullptr;
std::unique_ptr<ScopedTempDir> g_tree;

// The watchdog ends the process with quick_exit, past the atexit handlers:
// the child's boxes are echoed, and its folder removed, from both.
void EchoBoxesAndClean() {
    for (const kit::headless::Box& box : g_kit->boxes) {
        std::fprintf(stderr, "box [%s] %s\n", box.caption.c_str(), box.text.c_str());
    }
    std::fprintf(stderr, "pumps %d\n", g_kit->pumps);
    g_tree.reset();
}

// The source file with its first `from` replaced by `to`, in place of its link.
void Replace(const fs::path& root, const std::string& relative, const std::string& from, const std::string& to) {
    fs::remove(root / relative);
    std::ofstream(root / relative, std::ios::binary) << ReplacedSourceFile(relative, from, to);
}

struct StuckCall {
    const char* name;
    const char* line;     // put first in the drone's main(); empty: none
    const char* seconds;  // the wall-time limit
    int exitCode;
    std::vector<std::string> shown;
    std::string lineSeen;  // the last line the message names ("path:N:"); empty: none
};

void PrintTo(const StuckCall& row, std::ostream* out) { *out << row.name; }

// Start-up, the title and the selection screen (OK every 30 pumps) take
// stage 1 to its first drones near pump 250; by 420 they have come and fired.
constexpr int kOkEvery = 30;
constexpr int kStagePlayed = 420;
// A backstop for a watchdog that never fires: the row fails, killed by the alarm.
constexpr unsigned kAlarmSeconds = 60;

const std::string kBox = "box [Script not responding] A script call has not returned to the game within ";
const std::string kDroneMain = "The call: main of 'drone'";

std::vector<StuckCall> Rows() {
    const std::string oneSecond = kBox + "1 second, so the game ends.";
    return {
        // The hook stops the loop; the error handler that Lua then runs,
        // with hooks off, never returns.
        {"ErrorHandlerNeverReturns",
         "  xpcall(function() while true do end end, function() while true do end end)\n", "1", 1,
         // It stands where the body's first line stood.
         {oneSecond, kDroneMain}, SourceLine("data/enemy/drone.lua", "  SetVelocity(0, 3)\n")},
        // A finalizer, run by the collector with hooks off.
        {"FinalizerNeverReturns",
         "  local p = newproxy(true) getmetatable(p).__gc = function() while true do end end p = nil "
         "collectgarbage()\n",
         "1", 1, {oneSecond, kDroneMain}, ""},
        // One C call: a match that backtracks for ever.
        {"PatternMatchNeverEnds", "  string.rep(\"a\", 40):find(string.rep(\"a*\", 40) .. \"b\")\n", "1", 1,
         {oneSecond, kDroneMain}, ""},
        // Nothing stuck: the stage plays on to the close, far past the limit.
        {"NormalPlayUnderAShortLimit", "", "0.5", 0, {"pumps 420\n"}, ""},
    };
}

[[noreturn]] void RunGameOn(const StuckCall& row) {
    alarm(kAlarmSeconds);
    g_tree = std::make_unique<ScopedTempDir>();
    const fs::path root = g_tree->path();
    LinkSourceFolder(root.string(), "data");
    LinkSourceFolder(root.string(), "bgm");
    Replace(root, "data/setting/Script.tsv", "CallSecondsLimit\t5", std::string("CallSecondsLimit\t") + row.seconds);
    if (*row.line) Replace(root, "data/enemy/drone.lua", "function main()\n", std::string("function main()\n") + row.line);
    setenv("ORVENNA_SCREEN", "window", 1);
    g_kit = &kit::headless::Install();
    g_kit->logCalls = false;
    g_kit->closeAfterPumps = kStagePlayed;
    g_kit->onPump = [](int pump) { g_kit->keys[kKeyZ] = pump % kOkEvery == 0; };
    std::atexit(EchoBoxesAndClean);
    std::at_quick_exit(EchoBoxesAndClean);
    std::exit(RunProgram(DefaultStartupSteps()));
}

class ScriptWatchdog : public ::testing::TestWithParam<StuckCall> {};

}  // namespace

TEST_P(ScriptWatchdog, EndsTheGameOnlyOnAStuckCall) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const StuckCall& row = GetParam();
    using ::testing::HasSubstr;
    using ::testing::Not;
    std::vector<::testing::Matcher<const std::string&>> checks;
    for (const std::string& text : row.shown) checks.push_back(HasSubstr(text));
    for (const char* text : {"Sanitizer", "runtime error:"}) checks.push_back(Not(HasSubstr(text)));
    if (row.exitCode != 0) {
        checks.push_back(HasSubstr("The last line seen running: "));
        checks.push_back(Not(HasSubstr("pumps 420\n")));
        // The message ends the line's name with a newline where Lua's messages put a colon.
        if (!row.lineSeen.empty()) {
            const std::string line = row.lineSeen.substr(0, row.lineSeen.size() - 1);
            checks.push_back(HasSubstr("The last line seen running: " + line + "\n"));
        }
    } else {
        checks.push_back(Not(HasSubstr("box [")));
    }
    EXPECT_EXIT(RunGameOn(row), ::testing::ExitedWithCode(row.exitCode), ::testing::AllOfArray(checks));
}

INSTANTIATE_TEST_SUITE_P(Calls, ScriptWatchdog, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<StuckCall>& info) { return info.param.name; });
