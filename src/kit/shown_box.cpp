#include "kit/shown_box.h"

#include <atomic>
#include <csignal>
#include <iterator>
#include <mutex>

#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace kit {
namespace {

// The requests that the game, in play, takes as a closed window.
constexpr int kRequests[] = {SIGTERM, SIGINT};

// Boxes up, by what follows them: all the signal handler reads.
std::atomic<int> g_playingOn{0};
std::atomic<int> g_failing{0};
static_assert(std::atomic<int>::is_always_lock_free);

std::atomic<int>& BoxesUp(AfterBox after) { return after == AfterBox::kPlayOn ? g_playingOn : g_failing; }

// Taking the requests over with the first box and handing them back with
// the last. A box is counted before the requests are taken over and after
// they are handed back, so the handler always finds one up, but for a
// request that came as the last box closed.
std::mutex g_handOver;
int g_shown = 0;
struct sigaction g_before[std::size(kRequests)];

void EndOnRequest(int request) {
    if (g_failing.load(std::memory_order_relaxed) > 0) _exit(1);
    // Play goes on after the box, and a request ends play as a closed
    // window does: with success.
    if (g_playingOn.load(std::memory_order_relaxed) > 0) _exit(0);
    // Where it went before the box, handed back by now: it comes there as
    // this handler returns.
    raise(request);
}

// A box may be shown by a child process of the thread that asks for it
// (SDL's on X11, zenity on Wayland): it goes when the game goes.
thread_local bool t_showing = false;
std::atomic<pid_t> g_gamePid{0};

void GoWithTheGame() {
    if (!t_showing) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The game may have gone before that took hold.
    if (getppid() != g_gamePid.load(std::memory_order_relaxed)) _exit(1);
}

}  // namespace

ShownBox::ShownBox(AfterBox after) : after_(after) {
    static std::once_flag forks;
    std::call_once(forks, [] { pthread_atfork(nullptr, nullptr, GoWithTheGame); });
    g_gamePid.store(getpid(), std::memory_order_relaxed);
    t_showing = true;
    BoxesUp(after_).fetch_add(1);
    const std::lock_guard lock(g_handOver);
    if (g_shown++ > 0) return;
    struct sigaction end = {};
    end.sa_handler = EndOnRequest;
    sigemptyset(&end.sa_mask);
    for (size_t i = 0; i < std::size(kRequests); ++i) {
        sigaction(kRequests[i], nullptr, &g_before[i]);
        // A request the game ignores (Ctrl+C to a job in the background) stays ignored.
        if (g_before[i].sa_handler != SIG_IGN) sigaction(kRequests[i], &end, nullptr);
    }
}

ShownBox::~ShownBox() {
    {
        const std::lock_guard lock(g_handOver);
        if (--g_shown == 0) {
            for (size_t i = 0; i < std::size(kRequests); ++i) sigaction(kRequests[i], &g_before[i], nullptr);
        }
    }
    BoxesUp(after_).fetch_sub(1);
    t_showing = false;
}

}  // namespace kit
