#pragma once
// State shared by the host's own files (not for the engine): the video system, the one game
// window, and the scripted overrides.

#include "host/display.h"
#include "host/window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct host::WindowObject {
    SDL_Window* sdl = nullptr;
    WindowProcedure procedure = nullptr;
    uint32_t style = 0;
    int clientWidth = 0;
    int clientHeight = 0;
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

struct Script {
    bool counterScripted = false;
    bool hasCounter = true;
    int64_t frequency = 0;
    std::function<int64_t()> counter;
    std::function<uint32_t()> timerMs;

    bool keysScripted = false;
    bool keyDown[SDL_NUM_SCANCODES] = {};
    std::function<void()> keyPoll;
    bool pointerScripted = false;
    int pointerX = 0;
    int pointerY = 0;
    bool buttonScripted = false;
    bool leftButton = false;

    std::function<bool()> foreground;
    bool hiddenWindows = false;
    bool failWindow = false;
    bool failPixelFormat = false;
    bool failContext = false;
    bool failMakeCurrent = false;
    bool moduleNameScripted = false;
    bool moduleNameMissing = false;
    std::string moduleName;
    bool platformScripted = false;
    uint32_t platformId = 0;
    bool extensionsScripted = false;
    std::string extensions;
    std::vector<std::pair<std::string, std::string>> boxes;
    std::function<bool(const DisplaySettings&)> displayAnswer;
    std::vector<DisplaySettings> displayRequests;
};
Script& TheScript();
int& SwapCounter();

// Scan code of a virtual key under the current layout (side-less keys give the left-hand one).
SDL_Scancode ScancodeOfVirtualKey(int virtualKey);

} // namespace host::detail
