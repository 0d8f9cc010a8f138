/*
 * Walks the X window tree depth first for the first window a predicate accepts, with a temporary
 * error handler that drops BadWindow and BadDrawable errors on the searching connection. The two
 * globals hand that connection and the prior handler to the handler, since Xlib gives it no
 * context pointer. Named and ShownWithTitle are predicates for FindWindow.
 */
#include "x_window_search.h"

#include <cstring>

namespace {

Display* g_searching = nullptr;
XErrorHandler g_previous = nullptr;

int PassOverVanishedWindows(Display* display, XErrorEvent* error) {
    // Errors on other connections, or other codes, go to the previous handler; with none, they are
    // dropped by returning 0.
    if (display == g_searching && (error->error_code == BadWindow || error->error_code == BadDrawable)) return 0;
    return g_previous ? g_previous(display, error) : 0;
}

Window Search(Display* display, Window window, const std::function<bool(Display*, Window)>& matches) {
    if (matches(display, window)) return window;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    // For a window that has vanished XQueryTree fails, its error is dropped and the subtree is
    // skipped with found left 0.
    if (XQueryTree(display, window, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i) found = Search(display, children[i], matches);
        if (children) XFree(children);
    }
    return found;
}

}  // namespace

Window FindWindow(Display* display, const std::function<bool(Display*, Window)>& matches) {
    // Errors of earlier requests go to the handler they were made under.
    XSync(display, False);
    g_searching = display;
    g_previous = XSetErrorHandler(PassOverVanishedWindows);
    const Window found = Search(display, DefaultRootWindow(display), matches);
    // Syncing before restoring the handler makes every error the search caused arrive while it is
    // still being ignored.
    XSync(display, False);
    XSetErrorHandler(g_previous);
    g_searching = nullptr;
    return found;
}

bool Named(Display* display, Window window, const char* name) {
    char* title = nullptr;
    if (!XFetchName(display, window, &title) || !title) return false;
    const bool match = std::strcmp(title, name) == 0;
    XFree(title);
    return match;
}

bool ShownWithTitle(Display* display, Window window, const std::string& title) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    if (XGetWindowProperty(display, window, name, 0, 256, False, utf8, &type, &format, &count, &after, &value) !=
        Success) {
        return false;
    }
    // The value is compared using count as its length, so no terminating zero is needed, and a
    // property of any type other than UTF8_STRING never matches.
    const bool match = value && type == utf8 && std::string(reinterpret_cast<char*>(value), count) == title;
    if (value) XFree(value);
    return match;
}
