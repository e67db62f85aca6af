#pragma once
// What a test has scripted (host/script.h sets it; the scripted entry points read it).

#include "host/display.h"

#include <SDL_scancode.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace host::script {

struct State {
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
// The one script (defined beside the entry points that read it, so that a program that sets a
// script always gets them).
State& TheState();
// Buffer swaps so far; Reset does not clear it.
int& SwapCounter();

} // namespace host::script
