#include <gtest/gtest.h>

#include "kit/sdl/display_presence.h"

// The drivers SDL falls back to where it finds no display show nothing, and
// are refused unless the user named them in SDL_VIDEODRIVER, as SDL reads it:
// a list, any case.
TEST(DisplayPresence, AnUnseenDriverIsRefusedUnlessTheUserChoseIt) {
    struct Case {
        const char* driver;
        const char* chosen;
        bool refused;
    };
    for (const Case& c : {Case{"offscreen", nullptr, true},
                          Case{"dummy", "", true},
                          Case{"evdev", nullptr, true},
                          Case{"offscreen", "x11", true},
                          Case{"offscreen", "offscreenx", true},
                          Case{"offscreen", "offscreen", false},
                          Case{"offscreen", "OffScreen", false},
                          Case{"offscreen", "x11,wayland,offscreen", false},
                          Case{"dummy", "dummy,x11", false},
                          Case{"x11", nullptr, false},
                          Case{"wayland", nullptr, false},
                          Case{"KMSDRM", nullptr, false}}) {
        SCOPED_TRACE(std::string(c.driver) + " / " + (c.chosen ? c.chosen : "(unset)"));
        EXPECT_EQ(kit::sdl::ShowsNothingUnasked(c.driver, c.chosen), c.refused);
    }
}
