/*
 * Answers input questions by asking the host at the moment of each call, with no event queue of
 * its own. Init has to run first: it stores the window that pointer positions are measured against
 * and the layout that IsKeyHeld translates through, and may rewrite entries of gKeyTable.
 */
#include "engine/platform/polled_input.h"

#include "host/system.h"

#include <cstring>

host::WindowHandle gInputWindow = nullptr;
host::KeyboardLayout gKeyboardLayout = nullptr;
uint8_t gKeyState[256];

namespace {
constexpr int32_t kVkShift = 0x10;
constexpr int32_t kVkControl = 0x11;

// Replaces the low 16 bits, the part IsKeyHeld looks up, and keeps the high half: 0x002A00A0 with
// 0x10 becomes 0x002A0010.
void SetLowCode(ZKeyEntry& entry, int32_t code) {
    entry.code = static_cast<int32_t>((static_cast<uint32_t>(entry.code) & 0xFFFF0000u) |
                                      static_cast<uint32_t>(code));
}

// The old Windows family knows no left- and right-hand Shift and Control codes.
void AdaptKeyTableToOldFamily() {
    for (int i = 0; i < 20; ++i) {
        const int32_t key = gKeyTable[i].key;
        // 5 and 6 are the ZKey numbers of the two Shift keys, 8 and 9 those of the two Control
        // keys.
        if (key == 5 || key == 6)
            SetLowCode(gKeyTable[i], kVkShift);
        else if (key == 8 || key == 9)
            SetLowCode(gKeyTable[i], kVkControl);
    }
}
} // namespace

void ZPolledInput::Init(host::WindowHandle window) {
    gInputWindow = window;
    std::memset(gKeyState, 0, sizeof gKeyState);
    host::SetKeyboardState(gKeyState);
    gKeyboardLayout = host::GetKeyboardLayout(0);
    host::VersionInfo version{};
    version.size = sizeof version;
    // A failed version query is treated like the NT family: the table keeps its separate left and
    // right codes.
    if (!host::GetVersionEx(&version) || version.platformId == host::kPlatformWin32NT)
        return;
    AdaptKeyTableToOldFamily();
}

bool ZPolledInput::IsKeyHeld(ZKey key) {
    const int index = static_cast<int>(key);
    if (index < 0 || index >= kKeyCount)
        return false;
    // The table's key, through its scan code, back to the key it is under the current layout.
    const uint32_t tableKey = static_cast<uint32_t>(gKeyTable[index].code) & 0xFFFFu;
    const uint32_t scan = host::MapVirtualKeyEx(tableKey, host::kMapVkToScan, gKeyboardLayout);
    const uint32_t layoutKey = host::MapVirtualKeyEx(scan, host::kMapScanToVk, gKeyboardLayout);
    // The high bit means down now; the mask drops the other bits.
    return (host::GetAsyncKeyState(static_cast<int>(layoutKey)) & 0x8000) != 0;
}

void ZPolledInput::WaitKeyUp(ZKey key) {
    // Spins without sleeping or pumping messages; a quit signal ends the wait even while the key
    // is down.
    while (IsKeyHeld(key) && !host::QuitSignalled()) {
    }
}

int16_t ZPolledInput::PointerX() {
    host::Point point;
    host::GetCursorPos(&point);
    host::ScreenToClient(gInputWindow, &point);
    return static_cast<int16_t>(point.x);
}

int16_t ZPolledInput::PointerY() {
    host::Point point;
    host::GetCursorPos(&point);
    host::ScreenToClient(gInputWindow, &point);
    return static_cast<int16_t>(point.y);
}

bool ZPolledInput::IsLeftButtonHeld() {
    return (host::GetAsyncKeyState(host::kVkLButton) & 0x8000) != 0;
}

void ZPolledInput::ShowSystemPointer() {
    // The host keeps a display count, so one call may not be enough: this raises it to at least 0,
    // and HideSystemPointer lowers it below 0.
    while (host::ShowCursor(true) < 0) {
    }
}

void ZPolledInput::HideSystemPointer() {
    while (host::ShowCursor(false) >= 0) {
    }
}
