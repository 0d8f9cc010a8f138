// A window that goes away in the middle of a search is passed over.
#include <gtest/gtest.h>
// After gtest: Xlib's None macro would clash with gtest's type.
#include "x_window_search.h"

TEST(XWindowSearch, PassesOverAWindowThatGoesAwayWhileItIsSearched) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) GTEST_SKIP() << "no X display (run the tests through ./test.sh)";
    // Another client's windows: the first goes away once the search has
    // listed it, before the search asks for its children.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Window root = DefaultRootWindow(other);
    const Window doomed = XCreateSimpleWindow(other, root, 0, 0, 10, 10, 0, 0, 0);
    const Window wanted = XCreateSimpleWindow(other, root, 0, 0, 10, 10, 0, 0, 0);
    XSync(other, False);

    bool destroyed = false;
    const Window found = FindWindow(display, [&](Display*, Window w) {
        if (w == doomed) {
            XDestroyWindow(other, doomed);
            XSync(other, False);
            destroyed = true;
        }
        return w == wanted;
    });
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(found, wanted);
    XCloseDisplay(other);
    XCloseDisplay(display);
}
