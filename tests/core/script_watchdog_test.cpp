// The watchdog of the script call budgets: a call stuck where the count hook
// cannot stop it, or a run of short calls that holds up one frame, ends the
// process with a message naming the call and the last line seen; time spent
// outside calls, in a box the game shows, or stopped, never counts, nor do
// calls spread over many frames. Each case runs in a child process, since the
// watchdog ends the process it is in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include "core/data_error.h"
#include "core/script_call_limit.h"
#include "core/script_host.h"
#include "core/script_watchdog.h"
#include "kit/headless/headless.h"
#include "kit/kit.h"
#include "scenes/base_scene.h"
#include "script/fake_stage_scene.h"
#include "script/stage_event_interpreter.h"
#include "support/test_dirs.h"
#include "world/object_has_lua_thread.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using namespace std::chrono_literals;

// A backstop for a watchdog that never fires: the case fails, killed by the
// alarm. The limits here are a second or less (but for the calls of one
// frame, which have a backstop of their own), and no case's own waits come
// to more than 3.2 s: a loaded machine may stretch them many times over.
constexpr unsigned kAlarmSeconds = 30;
constexpr char kStuck[] = "string.rep('a', 40):find(string.rep('a*', 40) .. 'b')";
constexpr char kEnded[] = "orvenna: A script call has not returned to the game within ";
constexpr char kNoLineSeen[] =
    "none (the count looks once every thousand instructions and has not looked in this call: its time went to "
    "functions it called, or to code run with the count off)\n";

lua_State* WatchedState() {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    WatchScriptCalls(L);
    return L;
}

void RunChunk(lua_State* L, const std::string& code) {
    luaL_loadbuffer(L, code.data(), code.size(), "=watched");
    lua_pcall(L, 0, 0, 0);
}

// A call of the budget's own, run by a script: the game's nested calls.
int InnerCall(lua_State* L) {
    const bool named = lua_toboolean(L, 2);
    ScriptCallBudget budget(named ? "inner" : nullptr, named ? "the inner owner" : nullptr);
    lua_pushvalue(L, 1);
    lua_pcall(L, 0, 0, 0);
    return 0;
}

[[noreturn]] void RunStuck(const std::string& code, double seconds, unsigned alarmSeconds = kAlarmSeconds) {
    alarm(alarmSeconds);
    SetScriptCallTimeLimit(seconds);
    lua_State* L = WatchedState();
    lua_register(L, "inner", InnerCall);
    {
        ScriptCallBudget budget("outer", "the outer owner");
        RunChunk(L, code);
    }
    std::exit(0);
}

TEST(ScriptWatchdog, NamesTheCallAndTheLastLineSeen) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        std::string code;
        std::string call;
        std::string line;
    };
    const Case cases[] = {
        // Stuck at once: no line seen yet.
        {kStuck, "The call: outer of 'the outer owner'", kNoLineSeen},
        // Waiting on command after command, far fewer instructions than the
        // count looks at: it never stopped.
        {"while true do os.execute('sleep 0.05') end", "The call: outer of 'the outer owner'", kNoLineSeen},
        // The hook saw the loop on line 1 before the match on line 2.
        {std::string("for i = 1, 5000 do end\n") + kStuck, "The call: outer of 'the outer owner'", "watched:1\n"},
        // An inner call names itself; one without a name is its outer one's.
        {std::string("inner(function() ") + kStuck + " end, true)", "The call: inner of 'the inner owner'", "none"},
        {std::string("inner(function() ") + kStuck + " end, false)", "The call: outer of 'the outer owner'", "none"},
        {std::string("inner(function() end, true) ") + kStuck, "The call: outer of 'the outer owner'", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EXIT(RunStuck(c.code, 0.3), ::testing::ExitedWithCode(1),
                    ::testing::AllOf(HasSubstr(std::string(kEnded) + "0.3 seconds, so the game ends.\n"),
                                     HasSubstr(c.call + "\n"), HasSubstr("The last line seen running: " + c.line)));
    }
}

// Many calls, each short beside the limit of 3 s (a command, started by the
// hundred on a machine loaded many times over, has been seen to take a
// second), then a wait outside any call longer than the limit. Spread over
// frames (one call a frame, as the game spreads its hooks), 500 of them, 5 s
// of calls, never come near the limit; within one frame they hold it up as
// one long call would, and the game ends naming the last: they go on until
// it does, since a loaded machine may hold the watchdog's ticks back for
// longer than any fixed number of calls would last. A call waits in the game
// (a C call) or on a command it runs: a child's exit is no sign of a stop.
constexpr char kWaitInTheGame[] = "";
constexpr char kWaitOnACommand[] = "os.execute('sleep 0.01')";
constexpr int kFramesOfCalls = 500;
// The backstop for a watchdog that never ends a frame's calls: many times
// the limit.
constexpr unsigned kManyCallsAlarmSeconds = 120;

[[noreturn]] void RunManyShortCalls(bool frameByFrame, const char* wait) {
    alarm(kManyCallsAlarmSeconds);
    SetScriptCallTimeLimit(3);
    lua_State* L = WatchedState();
    for (int i = 0; !frameByFrame || i < kFramesOfCalls; ++i) {
        if (frameByFrame) AdvanceScriptWatchdogFrame();
        ScriptCallBudget budget(i % 2 ? "odd" : "even", "the frame");
        RunChunk(L, std::string("for i = 1, 3000 do end ") + wait);
        if (!*wait) std::this_thread::sleep_for(10ms);
    }
    std::this_thread::sleep_for(3500ms);
    lua_close(L);
    std::exit(0);
}

TEST(ScriptWatchdog, AddsUpTheCallsOfOneFrame) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunManyShortCalls(true, kWaitInTheGame), ::testing::ExitedWithCode(0), Not(HasSubstr("orvenna:")));
    for (const char* wait : {kWaitInTheGame, kWaitOnACommand}) {
        SCOPED_TRACE(wait);
        EXPECT_EXIT(RunManyShortCalls(false, wait), ::testing::ExitedWithCode(1),
                    ::testing::AllOf(HasSubstr("orvenna: Script calls have held up one frame of the game for 3 "
                                               "seconds, so the game ends.\nThe last call: "),
                                     ::testing::ContainsRegex("The last call: (odd|even) of 'the frame'\n")));
    }
}

// A scene's start is a unit of time of its own, as each frame is: the last
// frame of one scene and the start of the next each wait in a call for 0.65
// of the limit (a third of it left for a loaded machine to wake the call
// late).
class WaitingScene : public Scene::BaseScene {
public:
    explicit WaitingScene(bool first) : first_(first) {}
    void Start() override {
        if (!first_) WaitInACall();
    }
    void Update() override {
        if (first_) WaitInACall();
        SetNextScene(first_ ? new WaitingScene(false) : nullptr);
    }

private:
    static void WaitInACall() {
        ScriptCallBudget budget("wait");
        std::this_thread::sleep_for(650ms);
    }
    bool first_;
};

[[noreturn]] void RunTwoScenes() {
    alarm(kAlarmSeconds);
    kit::headless::Install();
    if (kit::Init() != 0) std::exit(2);
    SetScriptCallTimeLimit(1);
    RunScenes(new WaitingScene(true));
    std::exit(0);
}

TEST(ScriptWatchdog, ASceneStartIsAUnitOfTimeOfItsOwn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunTwoScenes(), ::testing::ExitedWithCode(0), Not(HasSubstr("orvenna:")));
}

// A stuck call that runs commands (each child's exit a signal to the
// process) or stops and continues its own process again and again still
// runs, and is ended as any other.
TEST(ScriptWatchdog, ChildrenAndStopsOfItsOwnDoNotHideAStuckCall) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* code : {"while true do os.execute('true') end",
                             "while true do os.execute('kill -STOP $PPID; kill -CONT $PPID') end"}) {
        SCOPED_TRACE(code);
        EXPECT_EXIT(RunStuck(code, 0.3), ::testing::ExitedWithCode(1),
                    ::testing::AllOf(HasSubstr(std::string(kEnded) + "0.3 seconds, so the game ends.\n"),
                                     HasSubstr("The call: outer of 'the outer owner'\n")));
    }
}

// A loaded machine: the process held to one processor, shared with busy
// threads that the watchdog's thread, given the lowest priority, must wait
// behind, so every one of its ticks wakes late. Waiting for a turn is no
// stop: the stuck call is ended.
[[noreturn]] void RunStuckOnABusyProcessor() {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
    SetScriptCallTimeLimit(0.05);  // starts the watchdog's thread
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        const id_t thread = static_cast<id_t>(std::stol(task.path().filename()));
        if (thread != static_cast<id_t>(gettid())) setpriority(PRIO_PROCESS, thread, 19);
    }
    for (int i = 0; i < 16; ++i) {
        std::thread([] {
            for (std::atomic<unsigned> spin = 0;; spin.fetch_add(1, std::memory_order_relaxed)) {
            }
        }).detach();
    }
    // Each tick waits a good part of a second for its turn.
    RunStuck(kStuck, 0.05, 3 * kAlarmSeconds);
}

TEST(ScriptWatchdog, WaitingForAProcessorIsNoStop) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunStuckOnABusyProcessor(), ::testing::ExitedWithCode(1),
                ::testing::AllOf(HasSubstr(std::string(kEnded) + "0.05 seconds, so the game ends.\n"),
                                 HasSubstr("The call: outer of 'the outer owner'\n")));
}

// A pipe nobody reads, full, or with room for one page (a write of more
// waits for good, though the pipe is ready for one).
constexpr size_t kPage = 4096;

int FullPipe(bool aPageFree) {
    int ends[2];
    if (pipe(ends) != 0) std::exit(2);
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    std::string block(kPage, 'x');
    while (write(ends[1], block.data(), block.size()) > 0) {
    }
    if (aPageFree && read(ends[0], block.data(), block.size()) != static_cast<ssize_t>(kPage)) std::exit(2);
    fcntl(ends[1], F_SETFL, 0);
    return ends[1];
}

struct OutputCase {
    std::vector<int> outputs;  // to the pipe
    bool aPageFree;
    const char* code;
};

// The stuck call itself blocked writing to standard output or error, which
// go to a pipe nobody reads: the watchdog ends the game all the same,
// whatever of its message the pipe cannot take. With a page free, standard
// output's buffer holds four of them.
[[noreturn]] void RunStuckWritingTo(const OutputCase& output) {
    // What the test program printed goes where it was going.
    std::fflush(nullptr);
    const int pipe = FullPipe(output.aPageFree);
    for (const int fd : output.outputs) dup2(pipe, fd);
    if (output.aPageFree) {
        static char buffer[16 * kPage];
        std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
        std::fputs(std::string(4 * kPage, 'x').c_str(), stdout);
    }
    RunStuck(output.code, 0.3);
}

TEST(ScriptWatchdog, NeverWaitsOnTheOutput) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const OutputCase cases[] = {
        // print holds standard output's lock; the message goes to error, as full.
        {{STDOUT_FILENO, STDERR_FILENO}, false, "while true do print('x') end"},
        // The stuck write holds standard error's lock.
        {{STDERR_FILENO}, false, "while true do io.stderr:write('x') end"},
        // Standard output's buffer holds what was printed; the pipe takes none of it.
        {{STDOUT_FILENO}, false, "io.stdout:setvbuf('full') io.stdout:write(('x'):rep(100)) while true do end"},
        // The pipe is ready for a write, but takes a page of the four.
        {{STDOUT_FILENO}, true, kStuck},
    };
    for (const OutputCase& output : cases) {
        SCOPED_TRACE(output.code);
        EXPECT_EXIT(RunStuckWritingTo(output), ::testing::ExitedWithCode(1), ::testing::_);
    }
}

// The game's output going to a file that is written to again after the game
// ends (`( ./orvenna; echo done ) >game.log 2>&1`), as this death test's own
// standard error is: the game runs in a child, and its parent writes after it
// through the same open file.
[[noreturn]] void WriteAfterTheGame() {
    const pid_t game = fork();
    if (game == 0) RunStuck(kStuck, 0.3);
    int status = 0;
    waitpid(game, &status, 0);
    std::fputs("done\n", stderr);
    std::exit(WIFEXITED(status) ? WEXITSTATUS(status) : 2);
}

TEST(ScriptWatchdog, ItsMessageStaysWholeInALogFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(WriteAfterTheGame(), ::testing::ExitedWithCode(1),
                HasSubstr(std::string(kEnded) + "0.3 seconds, so the game ends.\nThe call: outer of 'the outer owner'\n" +
                          "The last line seen running: " + kNoLineSeen + "done\n"));
}

// One call that outlasts the limit four times over by waiting on a command
// (a loaded machine may hold the watchdog back to twice the limit), then
// returns, and the game plays on (a frame, a short call each) until asked to
// close, as the play back end turns SIGTERM into a closed window. The box,
// meanwhile, stays open: it is shown by a child process (as SDL shows one
// on X11), which writes its number to a file; the player reads it, then
// sends SIGTERM, and the box never returns: the request alone ends the game.
std::atomic<bool> g_closed{false};
std::atomic<int> g_frames{0};

std::string BoxPidFile(pid_t test) { return ::testing::TempDir() + "watchdog_box_" + std::to_string(test); }

[[noreturn]] void PlayBehindTheBox() {
    alarm(kAlarmSeconds);
    static kit::headless::HeadlessBackend& backend = kit::headless::Install();
    if (kit::Init() != 0) std::exit(2);
    backend.onBox = [](const kit::headless::Box& shown) {
        std::fprintf(stderr, "box [%s]\n", shown.caption.c_str());
        const pid_t box = fork();
        if (box == 0) {
            // Off the test's pipes, which are read until every writer has gone.
            const int none = open("/dev/null", O_WRONLY);
            for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) dup2(none, fd);
            closefrom(3);
            for (;;) pause();
        }
        std::ofstream(BoxPidFile(getppid())) << box;
        const int before = g_frames.load();
        std::this_thread::sleep_for(1s);
        std::fprintf(stderr, "frames behind the box: %d\n", g_frames.load() - before);
        kill(getpid(), SIGTERM);
        for (;;) pause();
    };
    std::signal(SIGTERM, [](int) { g_closed = true; });
    SetScriptCallTimeLimit(0.3);
    lua_State* L = WatchedState();
    for (int frame = 0; !g_closed; ++frame) {
        AdvanceScriptWatchdogFrame();
        ++g_frames;
        ScriptCallBudget budget("frame");
        RunChunk(L, frame == 0 ? "os.execute('sleep 1.2')" : "");
        std::this_thread::sleep_for(10ms);
    }
    std::exit(0);
}

bool ProcessGone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string self, name, state;
    // A child left to a parent that does not reap it stays as a zombie.
    return !(stat >> self >> name >> state) || state == "Z";
}

TEST(ScriptWatchdog, TheGameEndsAsItsBoxSays) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string pidFile = BoxPidFile(getpid());
    EXPECT_EXIT(PlayBehindTheBox(), ::testing::ExitedWithCode(1),
                ::testing::AllOf(HasSubstr("box [Script not responding]"), HasSubstr("frames behind the box: 0\n")));
    pid_t box = 0;
    ASSERT_TRUE(std::ifstream(pidFile) >> box);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kAlarmSeconds);
    while (!ProcessGone(box) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(ProcessGone(box)) << "the box's process outlived the game";
    if (!ProcessGone(box)) kill(box, SIGKILL);
    std::remove(pidFile.c_str());
}

void Spin(std::chrono::microseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
    }
}

// Calls each named by a text that its owner frees as the call returns,
// many to a frame, each far shorter than the time between them: the
// watchdog decides while one runs, but writes its message after it has
// returned. The message names one of them as it was. The time between them
// is spent busy, not asleep, so a loaded machine holds up the calls and the
// gaps alike, and the share of the ticks that find a call stays the same;
// one call held up for the whole limit is named alone.
[[noreturn]] void NameCallsWithFreedTexts() {
    alarm(kAlarmSeconds);
    SetScriptCallTimeLimit(0.02);
    for (;;) {
        auto name = std::make_unique<std::string>("a call named by a text of its own");
        {
            ScriptCallBudget budget(name->c_str(), "the loop");
            Spin(2us);
        }
        name.reset();
        Spin(20us);
    }
}

TEST(ScriptWatchdog, NamesTheCallFromItsOwnCopy) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(NameCallsWithFreedTexts(), ::testing::ExitedWithCode(1),
                ::testing::ContainsRegex("The (last )?call: a call named by a text of its own of 'the loop'\n"));
}

// One call within the limit, while the process is held again and again
// from outside, or its watchdog woken: only the time it ran counts, and the
// call is not ended. The holding is done by a child of the process, given
// the process's threads, which the call waits for from the moment the child
// says it is ready (a child is slow to start on a loaded machine).
using Holder = void (*)(pid_t game, const std::vector<pid_t>& threads);
int g_ready = -1;

std::chrono::steady_clock::time_point Ready() {
    if (write(g_ready, "r", 1) != 1) _exit(2);
    return std::chrono::steady_clock::now();
}

// Each hold on the clock, from the start: a late hold runs longer and holds
// less, so a loaded machine adds no time in all.
template <typename Hold, typename Let>
void HoldAndLet(int holds, std::chrono::microseconds running, std::chrono::microseconds held, Hold hold, Let let) {
    const auto start = Ready();
    for (int i = 0; i < holds; ++i) {
        std::this_thread::sleep_until(start + i * (running + held) + running);
        hold();
        std::this_thread::sleep_until(start + (i + 1) * (running + held));
        let();
    }
}

// Job control, under a limit of 1 s: stopped for 95 ms after each 110 ms of
// running, each stop within a tick of a tenth of the limit that the last
// continue did not shorten. Running 0.88 s; 1.64 s in all.
void StopAndContinue(pid_t game, const std::vector<pid_t>&) {
    HoldAndLet(8, 110ms, 95ms, [game] { kill(game, SIGSTOP); }, [game] { kill(game, SIGCONT); });
}

// A debugger's breaks, which no signal ends, under a limit of 2 s: every
// thread held for 2.5 ticks after each quarter of one of running. Running
// 0.6 s; 6.6 s in all. A tick counts only when a let outlasts it, so a loaded
// machine that wakes this holder late must do so by three quarters of a tick
// (150 ms) at ten lets of the twelve before the limit is reached; at a limit
// of 0.5 s, 37 ms did, at load 33.
void BreakAgainAndAgain(pid_t, const std::vector<pid_t>& threads) {
    for (const pid_t thread : threads) {
        if (ptrace(PTRACE_SEIZE, thread, nullptr, nullptr) != 0) {
            std::perror("ptrace");
            _exit(3);
        }
    }
    const auto holdAll = [&threads] {
        for (const pid_t thread : threads) ptrace(PTRACE_INTERRUPT, thread, nullptr, nullptr);
        for (const pid_t thread : threads) {
            int status = 0;
            waitpid(thread, &status, __WALL);
        }
    };
    const auto letAll = [&threads] {
        for (const pid_t thread : threads) ptrace(PTRACE_CONT, thread, nullptr, nullptr);
    };
    HoldAndLet(12, 50ms, 500ms, holdAll, letAll);
}

void Nothing(int) {}

// A signal with a handler to every thread but the calling one, every 2 ms,
// for half the limit of 0.3 s: the watchdog's sleeps are cut short again and
// again.
void WakeTheWatchdog(pid_t game, const std::vector<pid_t>& threads) {
    const auto end = Ready() + 150ms;
    while (std::chrono::steady_clock::now() < end) {
        for (const pid_t thread : threads) {
            if (thread != game) tgkill(game, thread, SIGUSR1);
        }
        std::this_thread::sleep_for(2ms);
    }
}

std::vector<pid_t> ThreadsOf(pid_t process) {
    std::vector<pid_t> threads;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/task"))
        threads.push_back(static_cast<pid_t>(std::stol(task.path().filename())));
    return threads;
}

[[noreturn]] void RunHeld(Holder holder, double limit) {
    alarm(kAlarmSeconds);
    std::signal(SIGUSR1, Nothing);
    SetScriptCallTimeLimit(limit);
    // Where only a process's ancestors may trace it.
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);
    int ends[2];
    if (pipe(ends) != 0) std::exit(2);
    const pid_t game = getpid();
    const pid_t hold = fork();
    if (hold == 0) {
        // Not left behind, holding the test's pipes, when the game ends first.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != game) _exit(2);
        alarm(kAlarmSeconds);
        close(ends[0]);
        g_ready = ends[1];
        holder(game, ThreadsOf(game));
        _exit(0);
    }
    close(ends[1]);
    char byte;
    while (read(ends[0], &byte, 1) < 0 && errno == EINTR) {
    }
    {
        ScriptCallBudget budget("held");
        // Until the holder has ended: its end of the pipe closes with it.
        while (read(ends[0], &byte, 1) < 0 && errno == EINTR) {
        }
    }
    int status = 0;
    waitpid(hold, &status, 0);
    std::exit(WIFEXITED(status) ? WEXITSTATUS(status) : 2);
}

TEST(ScriptWatchdog, OnlyTheTimeACallRunsCounts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::tuple<const char*, Holder, double> cases[] = {
        {"job control", StopAndContinue, 1},
        {"a debugger", BreakAgainAndAgain, 2},
        {"signals", WakeTheWatchdog, 0.3},
    };
    for (const auto& [name, holder, limit] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EXIT(RunHeld(holder, limit), ::testing::ExitedWithCode(0), Not(HasSubstr("orvenna:")));
    }
}

// A data error found inside a call: its box stays open for three times the
// limit while the player reads it, and the game ends by the box alone.
[[noreturn]] void ShowADataErrorInACall() {
    alarm(kAlarmSeconds);
    static kit::headless::HeadlessBackend& backend = kit::headless::Install();
    if (kit::Init() != 0) std::exit(2);
    backend.onBox = [](const kit::headless::Box&) { std::this_thread::sleep_for(900ms); };
    const auto echoBoxes = [] {
        for (const kit::headless::Box& box : backend.boxes) std::fprintf(stderr, "box [%s]\n", box.caption.c_str());
    };
    std::atexit(echoBoxes);
    std::at_quick_exit(echoBoxes);
    SetScriptCallTimeLimit(0.3);
    ScriptCallBudget budget("talk");
    FatalDataError(DataError("data/talk/bad.txt", 3, "a bad line"));
}

TEST(ScriptWatchdog, TimeInADataErrorBoxDoesNotCount) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ShowADataErrorInACall(), ::testing::ExitedWithCode(1),
                ::testing::AllOf(HasSubstr("box [Data error]"), Not(HasSubstr("Script not responding"))));
}

// A finalizer that never returns, left for the collector, and the collector
// set to run a whole cycle at the next allocation. Lua runs finalizers with
// hooks off, so only the watchdog can end it, and only inside a budget.
void LeaveAStuckFinalizer(lua_State* L) {
    RunChunk(L, "collectgarbage('stop') local p = newproxy(true) getmetatable(p).__gc = function() while true do end end");
    lua_gc(L, LUA_GCSETSTEPMUL, 1000000);
    lua_gc(L, LUA_GCRESTART, 0);
}

// An object run by a script, as an enemy is: its body is the global
// function __call_main.
class Scripted : public Object_HasLuaThread {
protected:
    int PushMainFunction() override { return PushGlobalCall(ScriptHook::kCallMain, 1); }
    const char* ScriptOwnerName() const override { return "drone"; }
};

// The game's calls into Lua, each made with the collector due at its first
// push.
void CallTheHost() {
    lua_State* L = WatchedState();
    RunChunk(L, "function f() end");
    ScriptHost host(L);
    LeaveAStuckFinalizer(L);
    host.CallFunction("f", nullptr, 0, nullptr);
}

void RunAScriptFile() {
    lua_State* L = WatchedState();
    LeaveAStuckFinalizer(L);
    RunScriptFile(ORVENNA_SOURCE_DIR "/data/script/common.lua", L);
}

void CallFromTheTimeline() {
    ScopedTempDir dir;
    dir.Write("data/stage/stage1.csv", "0,CALL,f,text\n");
    dir.Write("data/stage/stage1.lua", "function f() end\n");
    FakeStageScene scene;
    StageEventInterpreter timeline(scene);
    timeline.LoadStage(1);
    LeaveAStuckFinalizer(timeline.ScriptState());
    timeline.Step();
}

// The body is pushed on the object's first resume; a yielded body is resumed
// with a boolean, which allocates nothing.
void StartABody() {
    OpenScriptStateWith({});
    RunChunk(GetScriptState(), "function __call_main() end");
    Scripted object;
    LeaveAStuckFinalizer(GetScriptState());
    object.ResumeThread();
}

// A hook's numbers go on the stack without allocating; the first push that
// can run the collector is the call's stand-in.
void CallAHook() {
    OpenScriptStateWith({});
    RunChunk(GetScriptState(), "function __pop_storage() end");
    Scripted object;
    LeaveAStuckFinalizer(GetScriptState());
    object.CallScriptFunction(ScriptHook::kPopStorage, 1);
}

[[noreturn]] void CollectAtTheFirstPush(void (*call)()) {
    alarm(kAlarmSeconds);
    SetScriptCallTimeLimit(0.3);
    call();
    std::exit(0);
}

TEST(ScriptWatchdog, CallsAreWatchedFromTheirFirstPush) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::pair<void (*)(), std::string> cases[] = {
        {CallTheHost, "The call: f\n"},
        {RunAScriptFile, "The call: [^\n]*common\\.lua\n"},
        {CallFromTheTimeline, "The call: f of 'data/stage/stage1\\.csv:1'\n"},
        {StartABody, "The call: main of 'drone'\n"},
        {CallAHook, "The call: __pop_storage of 'drone'\n"},
    };
    for (const auto& [call, named] : cases) {
        SCOPED_TRACE(named);
        EXPECT_EXIT(CollectAtTheFirstPush(call), ::testing::ExitedWithCode(1),
                    ::testing::AllOf(HasSubstr(kEnded), ::testing::ContainsRegex(named)));
    }
}

// The limit can be turned off again: a stuck call then stays stuck, and only
// the alarm ends it.
[[noreturn]] void RunWithTheLimitOff() {
    SetScriptCallTimeLimit(0.2);
    SetScriptCallTimeLimit(0);
    alarm(1);
    lua_State* L = WatchedState();
    ScriptCallBudget budget("off");
    RunChunk(L, kStuck);
    std::exit(0);
}

TEST(ScriptWatchdog, OffWhenTheLimitIsZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunWithTheLimitOff(), ::testing::KilledBySignal(SIGALRM), Not(HasSubstr("not returned")));
}

}  // namespace
