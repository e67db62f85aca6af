#pragma once
// State shared by the host's own files (not for the engine): the video system, the one game
// window, and the calls with a scripted variant (host/real.h).

#include "host/display.h"
#include "host/real.h"
#include "host/window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdint>
#include <vector>

struct host::WindowObject {
    SDL_Window* sdl = nullptr;
    WindowProcedure procedure = nullptr;
    uint32_t style = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    int requestedX = 0; // where the caller put the window, its frame included
    int requestedY = 0;
    bool framePlaced = false; // the window manager's frame has been centred where asked
    bool active = true;
    bool hadFocus = false; // the window has had the keyboard focus at least once
    bool readableByWindowSystem = false;
    std::vector<uint8_t> frontCopy;
    bool frontCopyCurrent = false; // frontCopy holds the frame of the last swap
};

namespace host::detail {
using WindowObject = host::WindowObject;

// True when a display can be reached: DISPLAY or WAYLAND_DISPLAY is set, or the user chose
// SDL's video driver himself.
bool HaveDisplay();
// Starts SDL's video system once; false when there is no display or it fails.
bool VideoReady();
bool VideoStarted();

// The one live game window (null when none).
WindowObject* LiveWindow();
bool IsLive(WindowHandle window);
void AddLive(WindowObject* window);
void RemoveLive(WindowObject* window);

// Puts an icon of LoadIcon on the window (nothing for null).
void SetWindowIcon(SDL_Window* window, IconHandle icon);

// Display modes: a popup window follows the mode in force (fullscreen while it is changed).
void ApplyDisplayModeToWindow(WindowObject* window);

// The system pointer's visibility, applied to SDL once the video system runs.
void ApplyCursorVisibility();

// Called before each swap: keeps a copy of the frame about to be shown when the window system
// cannot read the window (hidden, not under X11, or reaching beyond the screen).
void KeepFrontCopy(WindowObject* window);

// Whether the physical key with this scan code is down, and the left mouse button (both
// reached through the entry points, so a scripted host can answer them).
bool ScancodeDown(SDL_Scancode scancode);
bool LeftButtonDown();

// The game window's client origin in screen pixels (0, 0 when there is none).
void WindowOrigin(int* x, int* y);

// Scan code of a virtual key under the current layout (side-less keys give the left-hand one).
SDL_Scancode ScancodeOfVirtualKey(int virtualKey);

} // namespace host::detail
