#include "core/script_watchdog.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kit/kit.h"

namespace {

constexpr char kCaption[] = "Script not responding";

using namespace script_watchdog;

std::atomic<int64_t> g_limitNs{0};

// ------------------------------------------------------ the call's name --

// What the game's thread last told of the running call, copied into the
// watchdog's own storage. The game's thread alone writes it; the watchdog
// reads it whole or not at all (a sequence count, odd while a write is under
// way), so neither ever waits for the other.
constexpr size_t kWhatSize = 160;
constexpr size_t kAboutSize = 96;

struct CallText {
    uint64_t call = 0;  // the call the name belongs to; 0: none named yet
    char what[kWhatSize] = "";
    char about[kAboutSize] = "";
    uint64_t lineCall = 0;  // the call the line was seen in
    char source[LUA_IDSIZE] = "";
    int line = 0;
};

struct SharedCallText {
    std::atomic<uint32_t> sequence{0};
    std::atomic<uint64_t> call{0};
    std::atomic<char> what[kWhatSize] = {};
    std::atomic<char> about[kAboutSize] = {};
    std::atomic<uint64_t> lineCall{0};
    std::atomic<char> source[LUA_IDSIZE] = {};
    std::atomic<int> line{0};
};
SharedCallText g_shared;

// A text too long keeps its end, where a path keeps its file name.
template <size_t N>
void Put(std::atomic<char> (&to)[N], const char* from) {
    const size_t length = from ? std::strlen(from) : 0;
    size_t at = 0;
    if (length >= N) {
        for (const char c : {'.', '.', '.'}) to[at++].store(c, std::memory_order_relaxed);
        from += length - (N - 1 - at);
    }
    for (; at + 1 < N && from && *from; ++at, ++from) to[at].store(*from, std::memory_order_relaxed);
    to[at].store('\0', std::memory_order_relaxed);
}

template <size_t N>
void Get(char (&to)[N], const std::atomic<char> (&from)[N]) {
    for (size_t i = 0; i < N; ++i) to[i] = from[i].load(std::memory_order_relaxed);
    to[N - 1] = '\0';
}

// The game's thread around each write.
class Writing {
public:
    Writing() : sequence_(g_shared.sequence.load(std::memory_order_relaxed)) {
        g_shared.sequence.store(sequence_ + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
    }
    ~Writing() { g_shared.sequence.store(sequence_ + 2, std::memory_order_release); }
    Writing(const Writing&) = delete;
    Writing& operator=(const Writing&) = delete;

private:
    uint32_t sequence_;
};

CallText ReadCallText() {
    CallText text;
    for (;;) {
        const uint32_t before = g_shared.sequence.load(std::memory_order_acquire);
        if (before % 2 == 0) {
            text.call = g_shared.call.load(std::memory_order_relaxed);
            Get(text.what, g_shared.what);
            Get(text.about, g_shared.about);
            text.lineCall = g_shared.lineCall.load(std::memory_order_relaxed);
            Get(text.source, g_shared.source);
            text.line = g_shared.line.load(std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_acquire);
            if (g_shared.sequence.load(std::memory_order_relaxed) == before) return text;
        }
        std::this_thread::yield();
    }
}

// ---------------------------------------------------------- the message --

std::string Seconds(int64_t ns) {
    char text[48];
    const double seconds = static_cast<double>(ns) / 1e9;
    std::snprintf(text, sizeof text, seconds == 1 ? "%g second" : "%g seconds", seconds);
    return text;
}

// named: the call the message is about; its call number 0 when no name was
// seen.
std::string Message(const CallText& named, bool oneCall, int64_t limit) {
    std::string text = oneCall ? "A script call has not returned to the game within " + Seconds(limit) +
                                     ", so the game ends.\nThe call: "
                               : "Script calls have held up one frame of the game for " + Seconds(limit) +
                                     ", so the game ends.\nThe last call: ";
    text += *named.what ? named.what : "a script";
    if (*named.about) text.append(" of '").append(named.about).append("'");
    text += "\nThe last line seen running: ";
    if (named.call != 0 && named.lineCall == named.call) {
        text.append(named.source).append(":").append(std::to_string(named.line));
    } else {
        // The count may not have looked because the call has waited all along
        // (a command, a read): nothing says that it stopped early.
        text += "none (the count looks once every thousand instructions and has not looked in this call: its "
                "time went to functions it called, or to code run with the count off)";
    }
    return text;
}

// -------------------------------------------------------------- ending --

// Standard output and error given descriptions of their own that never
// block, where a write can block (a pipe, a terminal): the stuck thread may
// be blocked writing to a pipe nobody reads, a stream ready for a write may
// not take all of it, and the watchdog must not wait. The shared
// descriptions keep their flags. A regular file never blocks, and keeps its
// shared description: one of its own would write the message at the file's
// end without moving the offset that the shell and any child still write
// at, and their next lines would land on top of it. Where one cannot be
// opened again (a socket), the writes below still try only when the stream
// is ready.
void StopWaitingOnOutput() {
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat what = {};
        if (fstat(fd, &what) != 0 || !(S_ISFIFO(what.st_mode) || S_ISCHR(what.st_mode) || S_ISSOCK(what.st_mode)))
            continue;
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        const int own = open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (own < 0) continue;
        dup2(own, fd);
        close(own);
    }
}

// call: the one running at the deciding tick; firstCall: the first counted
// in the frame; seen: the last text read at a counting tick of the frame.
[[noreturn]] void EndTheGame(uint64_t call, uint64_t firstCall, int64_t limit, const CallText& seen) {
    decided.store(true);
    // From here the game's thread writes at most the one text under way. One
    // call is named as itself; a run of calls by the last of the frame.
    const bool oneCall = call == firstCall;
    CallText named = ReadCallText();
    if (oneCall ? named.call != call : named.call < firstCall) named = seen;
    const std::string text = Message(named, oneCall, limit);
    StopWaitingOnOutput();
    // What the scripts printed is still in the buffers when the output is a
    // file or a pipe. The game's C++ streams are synchronised with C's (the
    // default), so these two hold it all.
    kit::TryFlushOutput();
    // The play back end echoes its message boxes on standard error.
    if (kit::IsInitialised()) {
        kit::ShowMessage(text, kCaption, kit::AfterBox::kEndWithFailure);
    } else {
        kit::TryLog("orvenna: " + text);
    }
    // Nothing of the normal shutdown: the stuck thread cannot be unwound,
    // and the settings files stay as they were.
    std::quick_exit(1);
}

// ------------------------------------------------------------- stopping --

// Job-control continues (SIGCONT): a stop ends with one. The handler already
// there, if any, still runs.
std::atomic<uint64_t> g_continues{0};
static_assert(std::atomic<uint64_t>::is_always_lock_free);
struct sigaction g_previousContinue = {};

void CountContinue(int signal, siginfo_t* info, void* context) {
    g_continues.fetch_add(1, std::memory_order_relaxed);
    if (g_previousContinue.sa_flags & SA_SIGINFO) {
        g_previousContinue.sa_sigaction(signal, info, context);
    } else if (g_previousContinue.sa_handler != SIG_DFL && g_previousContinue.sa_handler != SIG_IGN) {
        g_previousContinue.sa_handler(signal);
    }
}

void CountContinues() {
    struct sigaction count = {};
    count.sa_sigaction = CountContinue;
    count.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&count.sa_mask);
    sigaction(SIGCONT, &count, &g_previousContinue);
}

int64_t NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// Until the time given, whatever signals come meanwhile (a child's exit).
void SleepUntil(int64_t ns) {
    const timespec until{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

// The time the watchdog's thread has spent waiting for a processor, from the
// kernel's scheduler statistics (its own thread's, so read from that thread);
// 0 where the kernel keeps none.
class TurnWaits {
public:
    TurnWaits() : fd_(open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)) {}
    TurnWaits(const TurnWaits&) = delete;
    TurnWaits& operator=(const TurnWaits&) = delete;

    int64_t Ns() const {
        char text[96];
        const ssize_t got = fd_ < 0 ? -1 : pread(fd_, text, sizeof text - 1, 0);
        if (got <= 0) return 0;
        text[got] = '\0';
        unsigned long long ran = 0;
        unsigned long long waited = 0;
        return std::sscanf(text, "%llu %llu", &ran, &waited) == 2 ? static_cast<int64_t>(waited) : 0;
    }

private:
    int fd_;
};

// ------------------------------------------------------------- watching --

// After a continue, ticks this short for a while: a process stopped again
// and again (by a script of its own, say) then loses to its stops no more
// than a millisecond each, and its running time still counts.
constexpr int64_t kStepAfterAContinue = 1'000'000;

// Wakes every tenth of the limit (5 ms to 0.2 s). A tick that finds a script
// call running adds its step to the time counted against the frame the game
// is in, and the game ends once that reaches the limit: one call that never
// returns, and a run of short calls that keeps the frame from ending, add up
// alike (each tick samples whether a call runs, so short calls count in the
// share of the frame they take), while a new frame starts the count again.
// The first tick of a frame counts nothing, so the scripts have run at least
// the limit.
//
// Time the process was stopped is not the scripts'. A job-control stop ends
// with a continue, which a handler counts: a tick in which one came counts
// nothing. A debugger's break continues the process without a signal, but
// the tick then wakes late, by more than it waited for a processor: one
// whose lateness, less that wait, passes a step counts nothing either. A
// loaded machine makes ticks late too, but by the wait alone: such a tick
// counts its step, never its lateness, so a stuck call on a loaded machine
// ends within about twice the limit. Nor does a tick count while a box the
// game shows is open.
[[noreturn]] void Watch() {
    uint64_t frame = frameNumber.load(std::memory_order_relaxed);
    uint64_t seenPausesEnded = pausesEnded.load(std::memory_order_acquire);
    uint64_t seenContinues = g_continues.load(std::memory_order_relaxed);
    uint64_t firstCall = 0;
    int64_t countedNs = 0;
    int64_t shortTicksUntil = 0;
    const TurnWaits turnWaits;
    int64_t waited = turnWaits.Ns();
    int64_t tickStart = NowNs();
    CallText seen;
    for (;;) {
        const int64_t limit = g_limitNs.load(std::memory_order_relaxed);
        const int64_t fullStep = limit > 0 ? std::clamp<int64_t>(limit / 10, 5'000'000, 200'000'000) : 200'000'000;
        const int64_t step = tickStart < shortTicksUntil ? std::min(kStepAfterAContinue, fullStep) : fullStep;
        SleepUntil(tickStart + step);
        const int64_t now = NowNs();
        const int64_t waitedBefore = std::exchange(waited, turnWaits.Ns());
        const int64_t stopped = now - (tickStart + step) - (waited - waitedBefore);
        tickStart = now;
        const uint64_t continues = g_continues.load(std::memory_order_relaxed);
        const bool continued = continues != std::exchange(seenContinues, continues);
        if (continued) shortTicksUntil = now + fullStep;
        const uint64_t call = callNumber.load(std::memory_order_acquire);
        const uint64_t nowFrame = frameNumber.load(std::memory_order_relaxed);
        const uint64_t begun = pausesBegun.load(std::memory_order_acquire);
        const uint64_t ended = pausesEnded.load(std::memory_order_acquire);
        const bool paused = begun != ended || ended != std::exchange(seenPausesEnded, ended);
        if (limit <= 0 || nowFrame != frame) {
            frame = nowFrame;
            countedNs = 0;
            seen = {};
            continue;
        }
        if (call == 0 || paused || continued || stopped > fullStep) continue;
        if (countedNs == 0) firstCall = call;
        countedNs += step;
        // The name as it stands now, in case the call ends before the message.
        if (const CallText text = ReadCallText(); text.call == call) seen = text;
        if (countedNs >= limit) EndTheGame(call, firstCall, limit, seen);
    }
}

}  // namespace

namespace script_watchdog {

void Park() {
    for (;;) pause();
}

}  // namespace script_watchdog

void SetScriptWatchdogLimit(double seconds) {
    // A limit below a nanosecond is the shortest there is, never none.
    const int64_t limit =
        std::isfinite(seconds) && seconds > 0 ? std::max<int64_t>(1, std::llround(std::min(seconds, 1e9) * 1e9)) : 0;
    g_limitNs.store(limit, std::memory_order_relaxed);
    static std::once_flag started;
    if (limit > 0) {
        std::call_once(started, [] {
            CountContinues();
            std::thread(Watch).detach();
        });
    }
}

double GetScriptWatchdogLimit() { return static_cast<double>(g_limitNs.load(std::memory_order_relaxed)) / 1e9; }

void NameWatchedCall(const char* what, const char* about) {
    ParkOnceDecided();
    Writing writing;
    g_shared.call.store(lastCallNumber, std::memory_order_relaxed);
    Put(g_shared.what, what);
    Put(g_shared.about, about);
}

void NoteWatchedLine(lua_State* L, lua_Debug* ar) {
    ParkOnceDecided();
    const uint64_t call = callNumber.load(std::memory_order_relaxed);
    if (call == 0 || g_limitNs.load(std::memory_order_relaxed) <= 0) return;
    lua_getinfo(L, "Sl", ar);
    Writing writing;
    g_shared.lineCall.store(call, std::memory_order_relaxed);
    Put(g_shared.source, ar->short_src);
    g_shared.line.store(ar->currentline, std::memory_order_relaxed);
}
