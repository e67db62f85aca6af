#pragma once
// Polled keyboard and mouse: virtual-key codes, their scan codes, the key state at the moment
// of the call, the pointer position and the system pointer's display count.

#include "host/window.h"

#include <cstdint>

namespace host {

// Virtual-key codes the host knows by name (letters and digits are their capital characters).
constexpr int kVkLButton = 0x01;
constexpr int kVkShift = 0x10;
constexpr int kVkControl = 0x11;
constexpr int kVkMenu = 0x12;
constexpr int kVkEscape = 0x1B;
constexpr int kVkLShift = 0xA0;
constexpr int kVkRShift = 0xA1;
constexpr int kVkLControl = 0xA2;
constexpr int kVkRControl = 0xA3;

struct KeyboardLayoutObject;
using KeyboardLayout = KeyboardLayoutObject*;

// Modes of MapVirtualKeyEx.
constexpr uint32_t kMapVkToScan = 0;
constexpr uint32_t kMapScanToVk = 1;

// Sets every key of the keyboard state to up (all 256 bytes of state are read).
bool SetKeyboardState(const uint8_t* state);
KeyboardLayout GetKeyboardLayout(uint32_t thread);
// Virtual key -> scan code (mode 0), scan code -> side-less virtual key (mode 1): left and
// right Shift, Control and Alt give the shared Shift, Control and Alt codes. 0: no key.
uint32_t MapVirtualKeyEx(uint32_t code, uint32_t mode, KeyboardLayout layout);
// Bit 0x8000 set while the key (or the left mouse button, kVkLButton) is down now.
int16_t GetAsyncKeyState(int virtualKey);

struct Point {
    long x = 0;
    long y = 0;
};
// The pointer on the screen, and screen -> client coordinates of a window; not clamped.
bool GetCursorPos(Point* point);
bool ScreenToClient(WindowHandle window, Point* point);

// The system pointer's display count (starts at 0); the pointer is hidden while it is negative.
// Returns the new count.
int ShowCursor(bool show);
int CursorDisplayCount();

} // namespace host
