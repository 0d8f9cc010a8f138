// Finding a window on the X server the window tests run in. Other clients'
// windows come and go during a search: a game that has just ended, a test's
// own window from before, whose connection the server has not yet closed. A
// window gone between being listed and being asked about is passed over;
// under Xlib's default error handler it would end the test process.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <string>

// The first window, depth first from the root, for which `matches` holds.
Window FindWindow(Display* display, const std::function<bool(Display*, Window)>& matches);
// Whether the window's name (WM_NAME) is `name`.
bool Named(Display* display, Window window, const char* name);
// Whether the window is on screen (mapped and viewable) with the title
// `title`. SDL titles its message boxes in UTF-8 only (_NET_WM_NAME), which
// XFetchName does not read.
bool ShownWithTitle(Display* display, Window window, const std::string& title);
