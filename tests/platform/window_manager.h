// Plays the window manager's part where the test display has none: the close box, moving; and
// what the window system says of the windows (a window manager may run, TUMBALO_TEST_WM).
#pragma once

#include <functional>

// Sends the close request (WM_DELETE_WINDOW) to the top-level window titled title.
bool ClickCloseBox(const char* title);
// Moves the window titled title so its top-left corner lies at (x, y), off the screen or not.
bool MoveWindow(const char* title, int x, int y);
// The size of the display's root window (the screen as the window system has it now).
bool RootSize(int* width, int* height);
// True while a window manager runs on the display (it names itself on the root window).
bool WindowManagerRuns();
// Where the client area of the window titled title lies on the screen.
bool ClientOrigin(const char* title, int* x, int* y);
// The outer rectangle of the window titled title: the window manager's frame around it where
// one is drawn, otherwise the window itself.
bool OuterRect(const char* title, int* x, int* y, int* width, int* height);
// Runs action and counts the requests to minimise (iconify) the window titled title that reach
// the window manager meanwhile.
int IconifyRequests(const char* title, const std::function<void()>& action);
