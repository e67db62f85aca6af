#pragma once
// Display settings: the mode in force, and temporary changes to a fullscreen mode and back.
// A full request (width and height named) switches the game's window to a mode of exactly the
// size asked for (refused when the display has none); a frequency named in it must be met by
// that mode. A request that names
// no size (only the colour depth) cannot be met here: the desktop's depth does not change on
// this window system, and the request is refused. A request equal to the desktop's own mode
// leaves fullscreen.

#include <cstdint>

namespace host {

constexpr uint32_t kDmBitsPerPel = 0x00040000u;
constexpr uint32_t kDmPelsWidth = 0x00080000u;
constexpr uint32_t kDmPelsHeight = 0x00100000u;
constexpr uint32_t kDmDisplayFrequency = 0x00400000u;

constexpr uint32_t kCdsFullscreen = 0x00000004u;

struct DisplaySettings {
    uint16_t size = 0;
    uint32_t fields = 0;
    uint32_t bitsPerPel = 0;
    uint32_t pelsWidth = 0;
    uint32_t pelsHeight = 0;
    uint32_t displayFrequency = 0;
};

// Reads the mode in force into settings (all four fields named). False without a display.
bool EnumCurrentSettings(DisplaySettings* settings);
// True when the change was made.
bool ChangeDisplaySettings(const DisplaySettings* settings, uint32_t flags);
// True while a changed (fullscreen) mode is in force.
bool DisplayModeChanged();

} // namespace host
