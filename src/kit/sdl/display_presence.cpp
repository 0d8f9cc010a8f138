#include "kit/sdl/display_presence.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <mutex>

#include "kit/kit.h"
// Last: Xlib's None macro would clash with the kit's answer.
#include <X11/Xlib.h>

namespace kit::sdl {

namespace {

// SDL compares driver names ignoring case.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

pid_t g_gamePid = 0;

// Xlib calls this once a connection is broken, and ends the process by exit()
// should it return: the exit handlers would then take SDL down on
// the dead connection, where its teardown waits for an answer for ever,
// spinning. Nothing of the normal shutdown runs here, so the settings files
// stay as they were. SDL shows its message boxes from a child process, which
// inherits this handler; a box's child ends silently, and the game, told that
// its box failed, finds the lost display on its own connection and says so.
int EndTheGame(Display*) {
    if (getpid() == g_gamePid) {
        TryLog("orvenna: the display has gone away (its X server closed the connection), so the game ends");
    }
    _exit(1);
}

}  // namespace

bool ShowsNothingUnasked(std::string_view driver, const char* chosen) {
    // "evdev" is the dummy driver reading the console's input devices.
    constexpr std::array<std::string_view, 3> kUnseen = {"offscreen", "dummy", "evdev"};
    if (std::none_of(kUnseen.begin(), kUnseen.end(), [&](std::string_view name) { return SameName(name, driver); }))
        return false;
    for (std::string_view left = chosen ? chosen : ""; !left.empty();) {
        const size_t comma = left.find(',');
        if (SameName(left.substr(0, comma), driver)) return false;
        left.remove_prefix(comma == std::string_view::npos ? left.size() : comma + 1);
    }
    return true;
}

void EndOnLostDisplay() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        g_gamePid = getpid();
        XSetIOErrorHandler(EndTheGame);
    });
}

}  // namespace kit::sdl
