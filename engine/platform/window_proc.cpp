/*
 * Turns closing the window into the gWindowClosing flag and keeps the display mode in step with
 * activation when fullscreen; other messages get the default handling.
 */
#include "engine/platform/game_window.h"

intptr_t ZGameWindow::WindowProc(host::WindowHandle window, uint32_t message, uintptr_t wParam,
                                 intptr_t lParam) {
    switch (message) {
    case host::kMsgDestroy:
        gWindowClosing = 1;
        host::PostQuitMessage(0);
        return 0;
    case host::kMsgClose:
        // The window stays: the game leaves its loop and deletes the window object.
        gWindowClosing = 1;
        return 0;
    case host::kMsgActivateApp:
        // In windowed mode, or once the window no longer exists, there is no display mode to
        // switch.
        if (gFullscreen == 1 && host::IsWindow(gWindowHandle)) {
            if (wParam != 0) {
                // A nonzero wParam means the program is becoming the active one.
                SwitchDisplayMode(gWindowWidth, gWindowHeight, gWindowDepth);
            } else {
                RestoreDisplayMode();
                host::ShowWindow(gWindowHandle, host::kShowMinimize);
            }
        }
        return 0;
    default:
        return host::DefWindowProc(window, message, wParam, lParam);
    }
}
