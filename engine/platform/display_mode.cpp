/*
 * Switches the display mode for the game and later puts the desktop's mode back. SwitchDisplayMode
 * saves the current mode in gDesktopMode before it changes anything, and RestoreDisplayMode
 * applies that copy.
 */
#include "engine/platform/game_window.h"

bool ZGameWindow::SwitchDisplayMode(int16_t width, int16_t height, int16_t depth) {
    host::DisplaySettings request{};
    request.size = sizeof request;

    gDesktopMode.size = sizeof gDesktopMode;
    host::EnumCurrentSettings(&gDesktopMode);

    if (width >= 1 && height >= 1) {
        request.fields = host::kDmBitsPerPel | host::kDmPelsWidth | host::kDmPelsHeight |
                         host::kDmDisplayFrequency;
        request.displayFrequency = 75;
    } else {
        // Only the colour depth changes: the desktop keeps its size and refresh rate.
        request.fields = host::kDmBitsPerPel | host::kDmDisplayFrequency;
        request.displayFrequency = gDesktopMode.displayFrequency;
    }
    request.bitsPerPel = static_cast<uint32_t>(depth);
    // For a size of -1 x -1 these values mean nothing, but their bits in fields are unset, so they
    // are not applied.
    request.pelsWidth = static_cast<uint32_t>(width);
    request.pelsHeight = static_cast<uint32_t>(height);

    if (host::ChangeDisplaySettings(&request, host::kCdsFullscreen))
        return true;

    gDesktopMode.size = sizeof gDesktopMode;
    host::EnumCurrentSettings(&gDesktopMode);
    // The second try leaves the refresh rate to the system, in case the display refused the
    // requested one.
    request.fields &= ~host::kDmDisplayFrequency;
    return host::ChangeDisplaySettings(&request, host::kCdsFullscreen);
}

void ZGameWindow::RestoreDisplayMode() {
    host::ChangeDisplaySettings(&gDesktopMode, host::kCdsFullscreen);
}
