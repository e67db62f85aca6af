/*
 * Answers questions about keys, the left mouse button and the pointer by asking SDL or the X
 * server at the moment of the call; the only state kept here is the cursor display count. Key
 * queries turn a virtual key into scan codes and look these up in SDL's key array, while pointer
 * queries try X11 first and fall back to SDL. Until video has started, keys and the button read as
 * up and no pointer position is given.
 */
#include "host/input.h"

#include "host/host_state.h"
#include <X11/Xlib.h>

namespace host {
namespace {
int gCursorCount = 0;
KeyboardLayoutObject* const kTheLayout = reinterpret_cast<KeyboardLayoutObject*>(1);

// The pointer straight from the X server: SDL's own global state goes stale outside the window.
bool QueryX11Pointer(int* x, int* y, bool* leftButton) {
    detail::WindowObject* window = detail::LiveWindow();
    SDL_SysWMinfo info;
    // SDL reads this version to know the layout of info, so it must be filled in before the window
    // query.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window->sdl, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* display = info.info.x11.display;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX,
                       &windowY, &mask))
        return false;
    *x = rootX;
    *y = rootY;
    *leftButton = (mask & Button1Mask) != 0;
    return true;
}
} // namespace

bool real::ScancodeDown(SDL_Scancode scancode) {
    if (scancode == SDL_SCANCODE_UNKNOWN || !detail::VideoStarted())
        return false;
    // Refreshes the key array without taking events off SDL's queue, so PollWindowSystem still
    // finds them.
    SDL_PumpEvents();
    return SDL_GetKeyboardState(nullptr)[scancode] != 0;
}

bool real::LeftButtonDown() {
    if (!detail::VideoStarted())
        return false;
    int x = 0, y = 0;
    bool left = false;
    if (QueryX11Pointer(&x, &y, &left))
        return left;
    return (SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
}

void detail::WindowOrigin(int* x, int* y) {
    *x = *y = 0;
    if (detail::WindowObject* window = detail::LiveWindow())
        SDL_GetWindowPosition(window->sdl, x, y);
}

bool SetKeyboardState(const uint8_t* state) {
    if (!state)
        return false;
    bool anyDown = false;
    // A table with any 0x80 bit set changes nothing and still returns true; only an all-up table
    // releases SDL's keys.
    for (int i = 0; i < 256; ++i)
        anyDown = anyDown || state[i] & 0x80;
    if (!anyDown && detail::VideoStarted())
        SDL_ResetKeyboard();
    return true;
}

KeyboardLayout GetKeyboardLayout(uint32_t) {
    return kTheLayout;
}

int16_t GetAsyncKeyState(int virtualKey) {
    bool down = false;
    switch (virtualKey) {
    case kVkLButton:
        down = detail::LeftButtonDown();
        break;
    // ScancodeOfVirtualKey gives just the left key for this code, so both sides are asked here.
    case kVkShift:
        down =
            detail::ScancodeDown(SDL_SCANCODE_LSHIFT) || detail::ScancodeDown(SDL_SCANCODE_RSHIFT);
        break;
    case kVkControl:
        down = detail::ScancodeDown(SDL_SCANCODE_LCTRL) || detail::ScancodeDown(SDL_SCANCODE_RCTRL);
        break;
    case kVkMenu:
        down = detail::ScancodeDown(SDL_SCANCODE_LALT) || detail::ScancodeDown(SDL_SCANCODE_RALT);
        break;
    default:
        down = detail::ScancodeDown(detail::ScancodeOfVirtualKey(virtualKey));
        break;
    }
    return down ? static_cast<int16_t>(0x8000) : 0;
}

bool real::GetCursorPos(Point* point) {
    if (!point || !detail::VideoStarted())
        return false;
    int x = 0, y = 0;
    bool left = false;
    if (!QueryX11Pointer(&x, &y, &left))
        SDL_GetGlobalMouseState(&x, &y);
    point->x = x;
    point->y = y;
    return true;
}

bool ScreenToClient(WindowHandle window, Point* point) {
    if (!point || !detail::IsLive(window))
        return false;
    int x, y;
    // With the window at (100, 50), the screen point (90, 80) becomes (-10, 30).
    detail::WindowOrigin(&x, &y);
    point->x -= x;
    point->y -= y;
    return true;
}

int ShowCursor(bool show) {
    // Calls nest: two hides take the count from 0 to -2, and two shows are needed before the
    // pointer is visible again.
    gCursorCount += show ? 1 : -1;
    detail::ApplyCursorVisibility();
    return gCursorCount;
}

int CursorDisplayCount() {
    return gCursorCount;
}

namespace detail {
void ApplyCursorVisibility() {
    if (VideoStarted())
        SDL_ShowCursor(gCursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
}
} // namespace detail

} // namespace host
