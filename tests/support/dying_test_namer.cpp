// Under --gtest_brief=1 a test is named only when it fails, and a test that
// ends the whole process (a crash, an abort, a sanitizer's report, a Lua panic,
// which calls exit) never gets that far: its shard's log would end without its
// name, and the rest of the shard would go unrun with no word why. So the
// running test's name is kept, and each of those ends writes it to standard
// error, once. A run that ends well prints nothing of it.
//
// The name goes where standard error went as the run started, though the
// test may have captured standard error since (as gtest's CaptureStderr
// does) and would take the name down with it; so does what the test had
// written into the capture by then (a data error's message, a sanitizer's
// report), which no one would read otherwise.
//
// So is a test that runs too long: CTest kills a run that passes its TIMEOUT
// with no word of where it was. Each CTest entry gives its TIMEOUT in
// ORVENNA_TEST_TIMEOUT too; when nine tenths of it have passed, the running
// test is named and the run ends as a failure, before CTest's kill.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Set only as a test starts, read by the signal handlers: no allocation there.
char g_name[512];
size_t g_nameLength = 0;
// A child forked by a death test inherits the name; its death is the outcome
// its parent checks for, not news.
pid_t g_testProcess = 0;
std::atomic<bool> g_running{false};
std::atomic<bool> g_named{false};
struct sigaction g_previous[NSIG];
// Standard output and error as the run started, kept on descriptors of their
// own; -1 where one was closed.
int g_startOutput = -1;
int g_startError = -1;

void Write(int fd, const char* text, size_t length) {
    while (length > 0) {
        const ssize_t written = write(fd, text, length);
        if (written <= 0) return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void WriteError(const char* text, size_t length) {
    Write(g_startError >= 0 ? g_startError : STDERR_FILENO, text, length);
}

void WriteError(const char* text) { WriteError(text, strlen(text)); }

// The signal of the run's time limit: a real-time one, which nothing else
// here sends (the tests' own alarms use SIGALRM).
int TimeLimitSignal() { return SIGRTMIN; }
char g_overrun[160];

void OnTimeLimit(int) {
    if (getpid() != g_testProcess) return;
    // A death already named is only taking its time to end.
    if (!g_named.exchange(true)) {
        WriteError("\n[ TIMEOUT  ] ");
        if (g_running) {
            WriteError(g_name, g_nameLength);
        } else {
            WriteError("(between tests)");
        }
        WriteError(g_overrun);
    }
    _exit(EXIT_FAILURE);
}

// Arms the time limit that ORVENNA_TEST_TIMEOUT gives, if any.
void StartTimeLimit() {
    const char* text = std::getenv("ORVENNA_TEST_TIMEOUT");
    const double limit = text ? std::strtod(text, nullptr) : 0.0;
    if (!(limit > 0.0)) return;
    const double fire = limit * 0.9;
    std::snprintf(g_overrun, sizeof g_overrun,
                  ": still running %.1f s into this run, whose limit is %.1f s (ORVENNA_TEST_TIMEOUT); "
                  "the run ends here as failed, and the tests after it did not run\n",
                  fire, limit);
    struct sigaction action = {};
    action.sa_handler = OnTimeLimit;
    sigemptyset(&action.sa_mask);
    sigaction(TimeLimitSignal(), &action, nullptr);
    sigevent event = {};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = TimeLimitSignal();
    timer_t timer;
    if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) return;
    itimerspec when = {};
    when.it_value.tv_sec = static_cast<time_t>(fire);
    when.it_value.tv_nsec = static_cast<long>((fire - static_cast<double>(when.it_value.tv_sec)) * 1e9);
    timer_settime(timer, 0, &when, nullptr);
}

bool SameFile(int a, int b) {
    struct stat first = {}, second = {};
    return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// What the test wrote into a capture of standard output or error (a file
// put in the stream's place), its last 64 KiB, after the name.
void ShowCapture(int fd, int startFd, const char* stream) {
    struct stat captured = {};
    if (startFd < 0 || SameFile(fd, startFd) || fstat(fd, &captured) != 0 || !S_ISREG(captured.st_mode)) return;
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) return;
    constexpr off_t kShown = 64 << 10;
    if (captured.st_size > kShown) lseek(file, captured.st_size - kShown, SEEK_SET);
    WriteError("[ CAPTURED ] what it had written to its captured standard ");
    WriteError(stream);
    WriteError(":\n");
    char block[4096];
    for (ssize_t got; (got = read(file, block, sizeof block)) > 0;) WriteError(block, static_cast<size_t>(got));
    WriteError("[ CAPTURED ] (end)\n");
    close(file);
}

void NameTheRunningTest(const char* how) {
    if (!g_running || getpid() != g_testProcess || g_named.exchange(true)) return;
    WriteError("\n[  DIED    ] ");
    WriteError(g_name, g_nameLength);
    WriteError(": the test process ended inside it (");
    WriteError(how);
    WriteError("); the tests after it in this run did not run\n");
    ShowCapture(STDOUT_FILENO, g_startOutput, "output");
    ShowCapture(STDERR_FILENO, g_startError, "error");
}

void OnSanitizerDeath() { NameTheRunningTest("a sanitizer's report"); }

// Each sanitizer's runtime that is loaded calls the callback back as it ends
// the process after a report. GCC links one runtime for each (ASan's and
// UBSan's), each with a callback of its own, so each is asked by name in its
// own library, not through the one name the program's own calls reach.
void SetSanitizerDeathCallbacks() {
    std::vector<std::string> libraries;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (*info->dlpi_name) static_cast<std::vector<std::string>*>(found)->emplace_back(info->dlpi_name);
            return 0;
        },
        &libraries);
    for (const std::string& library : libraries) {
        void* handle = dlopen(library.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        if (!handle) continue;
        using SetCallback = void (*)(void (*)());
        if (const auto set = reinterpret_cast<SetCallback>(dlsym(handle, "__sanitizer_set_death_callback")))
            set(OnSanitizerDeath);
        dlclose(handle);
    }
}

void OnFatalSignal(int signal, siginfo_t* info, void*) {
    const char* name = sigabbrev_np(signal);
    NameTheRunningTest(name ? name : "a fatal signal");
    // The handler that was there before (the sanitizer's report, or the
    // default end) takes over: a fault meets it as its instruction runs again
    // on return, a signal that was sent is sent again.
    sigaction(signal, &g_previous[signal], nullptr);
    if (info->si_code <= 0) raise(signal);
}

class DyingTestNamer : public testing::EmptyTestEventListener {
    void OnTestProgramStart(const testing::UnitTest&) override {
        // A death test's child: its end is what the test expects.
        if (!GTEST_FLAG_GET(internal_run_death_test).empty()) return;
        struct sigaction action = {};
        action.sa_sigaction = OnFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (int signal : kFatalSignals) sigaction(signal, &action, &g_previous[signal]);
        g_startOutput = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 10);
        g_startError = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 10);
        SetSanitizerDeathCallbacks();
        std::atexit([] { NameTheRunningTest("exit"); });
        std::at_quick_exit([] { NameTheRunningTest("quick_exit"); });
        g_testProcess = getpid();
        StartTimeLimit();
    }
    void OnTestStart(const testing::TestInfo& test) override {
        size_t length = 0;
        for (const char* part : {test.test_suite_name(), ".", test.name()}) {
            const size_t n = std::min(strlen(part), sizeof g_name - length);
            memcpy(g_name + length, part, n);
            length += n;
        }
        g_nameLength = length;
        g_running = true;
    }
    void OnTestEnd(const testing::TestInfo&) override { g_running = false; }
};

[[maybe_unused]] const bool g_registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new DyingTestNamer);
    return true;
}();

}  // namespace
