#include "host/host_state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace host::detail {
namespace {
bool gVideoStarted = false;
bool gVideoFailed = false;

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// SDL falls back to a driver that shows nothing when the display named cannot be reached
// (DISPLAY names a server that is gone): a window there would run unseen and never get the
// focus. Such a driver serves only when the user chose it himself.
bool ShowsNothing(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

void IgnoreInputEvents() {
    // Input is polled: key and mouse state still update, but no input event is queued, so the
    // message queue cannot fill while nobody reads it.
    const Uint32 ignored[] = {SDL_KEYDOWN,         SDL_KEYUP,         SDL_TEXTEDITING,
                              SDL_TEXTINPUT,       SDL_KEYMAPCHANGED, SDL_MOUSEMOTION,
                              SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,
                              SDL_FINGERDOWN,      SDL_FINGERUP,      SDL_FINGERMOTION,
                              SDL_MULTIGESTURE,    SDL_DOLLARGESTURE, SDL_DROPFILE,
                              SDL_DROPTEXT,        SDL_DROPBEGIN,     SDL_DROPCOMPLETE};
    for (Uint32 type : ignored)
        SDL_EventState(type, SDL_IGNORE);
}
} // namespace

bool HaveDisplay() {
    return Set("SDL_VIDEODRIVER") || Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

bool VideoStarted() {
    return gVideoStarted;
}

bool VideoReady() {
    if (gVideoStarted)
        return true;
    if (gVideoFailed || !HaveDisplay())
        return false;
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "tumbalo: the video system cannot start: %s\n", SDL_GetError());
        gVideoFailed = true;
        return false;
    }
    if (!Set("SDL_VIDEODRIVER") && ShowsNothing(SDL_GetCurrentVideoDriver())) {
        std::fprintf(stderr, "tumbalo: the display cannot be reached (DISPLAY=%s)\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        gVideoFailed = true;
        return false;
    }
    gVideoStarted = true;
    IgnoreInputEvents();
    ApplyCursorVisibility();
    return true;
}

} // namespace host::detail
