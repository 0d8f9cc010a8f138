// The whole program meeting a script call that the count hook cannot stop:
// each row edits a copy of the data (most put one line at the top of the
// drone's main(), which stage 1's first enemies run from frame 600; some put
// one at the end of a start-up script) and plays the real start-up on the
// headless kit into stage 1, with a one-second wall-time limit on a call.
// The game must end by itself, with status 1 and a message naming the call,
// rather than hang. A row that breaks nothing plays on under a shorter limit
// still.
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
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/input.h"
#include "kit/headless/headless.h"
#include "program/startup.h"
#include "support/output_checks.h"
#include "support/source_tree.h"
#include "support/test_dirs.h"

namespace {

namespace fs = std::filesystem;

kit::headless::HeadlessBackend* g_kit = nullptr;
std::unique_ptr<ScopedTempDir> g_tree;
// The game's standard output goes to this file of the tree.
constexpr char kPrinted[] = "stdout.txt";

// The watchdog ends the process with quick_exit, past the atexit handlers:
// the child's boxes and what it printed are echoed, and its folder removed,
// from both.
void EchoBoxesAndClean() {
    for (const kit::headless::Box& box : g_kit->boxes) {
        std::fprintf(stderr, "box [%s] %s\n", box.caption.c_str(), box.wholeText.c_str());
    }
    std::fprintf(stderr, "pumps %d\n", g_kit->pumps);
    std::ostringstream printed;
    printed << std::ifstream(g_tree->path() + "/" + kPrinted).rdbuf();
    std::fprintf(stderr, "printed [%s]\n", printed.str().c_str());
    g_tree.reset();
}

struct FileEdit {
    std::string file;  // below the tree
    std::string from;  // its first occurrence is replaced; empty: the end of the file
    std::string to;
};

// The file, edited, in place of its link (or of an edited copy).
void Apply(const fs::path& root, const FileEdit& edit) {
    const fs::path path = root / edit.file;
    std::ostringstream read;
    read << std::ifstream(path, std::ios::binary).rdbuf();
    std::string text = read.str();
    const size_t at = edit.from.empty() ? text.size() : text.find(edit.from);
    if (at == std::string::npos) throw std::runtime_error(edit.file + " holds no \"" + edit.from + "\"");
    text.replace(at, edit.from.size(), edit.to);
    fs::remove(path);
    std::ofstream(path, std::ios::binary) << text;
}

FileEdit DroneMainStartsWith(const std::string& line) {
    return {"data/enemy/drone.lua", "function main()\n", "function main()\n" + line};
}

struct StuckCall {
    const char* name;
    std::vector<FileEdit> edits;
    const char* seconds;  // the wall-time limit
    int exitCode;
    std::vector<std::string> shown;
    std::string lineSeen;  // the last line the message names ("path:N:"); empty: not checked
};

void PrintTo(const StuckCall& row, std::ostream* out) { *out << row.name; }

// Start-up, the title and the selection screen (OK every 30 pumps) take
// stage 1 to its first drones near pump 730; by 900 they have come and fired.
constexpr int kOkEvery = 30;
constexpr int kStagePlayed = 900;
// A backstop for a watchdog that never fires: the row fails, killed by the
// alarm, once the game has gone this long without a frame (a stuck call
// holds them all up; start-up pumps between its batches and files). The
// longest stretch without one when nothing is stuck is the start-up
// scripts', 1.3 s in the row that makes them wait: a loaded machine may
// stretch it many times over.
constexpr unsigned kQuietSeconds = 30;

const std::string kBox = "box [Script not responding] A script call has not returned to the game within ";
const std::string kOneSecond = kBox + "1 second, so the game ends.";
const std::string kDroneMain = "The call: main of 'drone'\n";
const std::string kLastLine = "The last line seen running: ";
const std::string kSystemScript = "data/script/system.lua";

const std::string kCommonScript = "data/script/common.lua";

// Common.lua, system.lua and two enemy files, each waiting on a command for
// that many seconds. A wait is on the machine's clock, as the watchdog's
// count is, so a loaded machine stretches only what the file does besides
// (its own run, the command's start); busy loops of processor time would be
// stretched whole.
std::vector<FileEdit> StartUpFilesEachWaiting(const std::string& seconds) {
    const std::string wait = "os.execute('sleep " + seconds + "')\n";
    std::vector<FileEdit> edits = {{kCommonScript, "", wait}, {kSystemScript, "", wait}};
    for (const std::string name : {"waits0", "waits1"}) {
        edits.push_back({"data/enemy/" + name + ".lua", "",
                         "setting = { name = \"" + name + "\", graph = \"enemy6\", hp = 1, r = 8 }\n" + wait});
    }
    return edits;
}

std::vector<StuckCall> Rows() {
    return {
        // The hook stops the loop; the error handler that Lua then runs,
        // with hooks off, never returns.
        {"ErrorHandlerNeverReturns",
         {DroneMainStartsWith("  xpcall(function() while true do end end, function() while true do end end)\n")}, "1",
         1,
         // It stands where the body's first line stood.
         {kOneSecond, kDroneMain}, SourceLine("data/enemy/drone.lua", "  SetVelocity(0, 3)\n")},
        // A finalizer, run by the collector with hooks off.
        {"FinalizerNeverReturns",
         {DroneMainStartsWith("  local p = newproxy(true) getmetatable(p).__gc = function() while true do end end "
                              "p = nil collectgarbage()\n")},
         "1", 1, {kOneSecond, kDroneMain}, ""},
        // One C call: a match that backtracks for ever; what the script
        // printed before it reaches the file standard output goes to.
        {"PatternMatchNeverEnds",
         {DroneMainStartsWith(
             "  print('the drone began') string.rep(\"a\", 40):find(string.rep(\"a*\", 40) .. \"b\")\n")},
         "1", 1, {kOneSecond, kDroneMain, "printed [the drone began\n]"}, ""},
        // Start-up scripts run under the same limits as any other call: a
        // loop at the end of system.lua is stopped by the count...
        {"StartUpScriptLoops", {{kSystemScript, "", "while true do end\n"}}, "1", 1,
         {"box [Failed to initialise the script engine.] SCRIPT RUNTIME ERROR: data/script/system.lua:",
          "the call ran past 10000000 instructions without returning to the game; it is stopped"},
         ""},
        // ... and, with the count off, ended by the watchdog ...
        {"StartUpScriptLoopsWithoutACount",
         {{kSystemScript, "", "while true do end\n"},
          {"data/setting/Script.tsv", "CallInstructionLimit\t10000000", "CallInstructionLimit\t0"}},
         "1", 1, {kOneSecond, "The call: data/script/system.lua\n"},
         SourceLine(kSystemScript, "")},
        // ... as is one that waits on a command that takes longer.
        {"StartUpScriptWaitsOnACommand", {{kSystemScript, "", "os.execute('sleep 3')\n"}}, "1", 1,
         {kOneSecond, "The call: data/script/system.lua\n"}, ""},
        // A loop of commands: each child's exit is a signal to the game, but
        // not a stop, and the count would take hours.
        {"StartUpScriptRunsCommandsForEver", {{kCommonScript, "", "while true do os.execute('true') end\n"}}, "1", 1,
         {kOneSecond, "The call: data/script/common.lua\n"}, ""},
        // Nothing stuck: the stage plays on to the close, far past the limit.
        {"NormalPlayUnderAShortLimit", {}, "0.5", 0, {"pumps 900\n"}, ""},
        // Start-up files each within the limit by a third of it, any two
        // together past it: each is a unit of time of its own.
        {"StartUpFilesEachWithinTheLimit", StartUpFilesEachWaiting("0.65"), "1", 0, {"pumps 900\n"}, ""},
    };
}

[[noreturn]] void RunGameOn(const StuckCall& row) {
    alarm(kQuietSeconds);
    g_tree = std::make_unique<ScopedTempDir>();
    const fs::path root = g_tree->path();
    LinkSourceFolder(root.string(), "data");
    LinkSourceFolder(root.string(), "bgm");
    Apply(root, {"data/setting/Script.tsv", "CallSecondsLimit\t5", std::string("CallSecondsLimit\t") + row.seconds});
    for (const FileEdit& edit : row.edits) Apply(root, edit);
    if (!std::freopen((root / kPrinted).c_str(), "w", stdout)) std::exit(2);
    setenv("ORVENNA_SCREEN", "window", 1);
    g_kit = &kit::headless::Install();
    g_kit->logCalls = false;
    g_kit->closeAfterPumps = kStagePlayed;
    g_kit->onPump = [](int pump) {
        alarm(kQuietSeconds);
        g_kit->keys[kKeyZ] = pump % kOkEvery == 0;
    };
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
    std::vector<::testing::Matcher<const std::string&>> checks = OutputChecks(row.shown, {});
    if (row.exitCode != 0) {
        checks.push_back(Not(HasSubstr("pumps 900\n")));
        // The message ends the line's name with a newline where Lua's messages put a colon.
        if (!row.lineSeen.empty()) {
            const std::string line = row.lineSeen.substr(0, row.lineSeen.size() - 1);
            checks.push_back(HasSubstr(kLastLine + line + "\n"));
        }
    } else {
        checks.push_back(Not(HasSubstr("box [")));
    }
    EXPECT_EXIT(RunGameOn(row), ::testing::ExitedWithCode(row.exitCode), ::testing::AllOfArray(checks));
}

INSTANTIATE_TEST_SUITE_P(Calls, ScriptWatchdog, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<StuckCall>& info) { return info.param.name; });
