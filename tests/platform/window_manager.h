// Plays the window manager's part where the test display has none: the close box.
#pragma once

// Sends the close request (WM_DELETE_WINDOW) to the top-level window titled title.
bool ClickCloseBox(const char* title);
