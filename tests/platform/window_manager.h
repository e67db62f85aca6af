// Plays the window manager's part where the test display has none: the close box, moving.
#pragma once

#include <functional>

// Sends the close request (WM_DELETE_WINDOW) to the top-level window titled title.
bool ClickCloseBox(const char* title);
// Moves the window titled title so its top-left corner lies at (x, y), off the screen or not.
bool MoveWindow(const char* title, int x, int y);
// Runs action and counts the requests to minimise (iconify) the window titled title that reach
// the window manager meanwhile.
int IconifyRequests(const char* title, const std::function<void()>& action);
