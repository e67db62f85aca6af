#include "host/display.h"
#include "host/host_state.h"
#include "host/window.h"

namespace host {
namespace {
// The game's fullscreen mode while the display is changed.
bool gChanged = false;
SDL_DisplayMode gGameMode{};

int DisplayOf(detail::WindowObject* window) {
    int index = window ? SDL_GetWindowDisplayIndex(window->sdl) : 0;
    return index < 0 ? 0 : index;
}

bool DesktopMode(SDL_DisplayMode* mode) {
    return detail::VideoReady() &&
           SDL_GetDesktopDisplayMode(DisplayOf(detail::LiveWindow()), mode) == 0;
}

uint32_t BitsOf(const SDL_DisplayMode& mode) {
    return SDL_BITSPERPIXEL(mode.format);
}

bool IsDesktopMode(const DisplaySettings& settings) {
    SDL_DisplayMode desktop;
    if (!DesktopMode(&desktop))
        return false;
    return settings.pelsWidth == static_cast<uint32_t>(desktop.w) &&
           settings.pelsHeight == static_cast<uint32_t>(desktop.h) &&
           (!(settings.fields & kDmBitsPerPel) || settings.bitsPerPel == BitsOf(desktop));
}

void LeaveChangedMode() {
    gChanged = false;
    detail::ApplyDisplayModeToWindow(detail::LiveWindow());
}
} // namespace

namespace detail {
void ApplyDisplayModeToWindow(WindowObject* window) {
    if (!window || !(window->style & kStylePopup))
        return;
    if (gChanged) {
        SDL_SetWindowDisplayMode(window->sdl, &gGameMode);
        SDL_SetWindowFullscreen(window->sdl, SDL_WINDOW_FULLSCREEN);
    } else if (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN) {
        SDL_SetWindowFullscreen(window->sdl, 0);
        // Leaving fullscreen forgets the window's size: set it again.
        SDL_SetWindowSize(window->sdl, window->clientWidth, window->clientHeight);
    }
}
} // namespace detail

bool EnumCurrentSettings(DisplaySettings* settings) {
    SDL_DisplayMode mode;
    if (!settings || !DesktopMode(&mode))
        return false;
    if (gChanged)
        mode = gGameMode;
    settings->fields = kDmBitsPerPel | kDmPelsWidth | kDmPelsHeight | kDmDisplayFrequency;
    settings->bitsPerPel = BitsOf(mode);
    settings->pelsWidth = static_cast<uint32_t>(mode.w);
    settings->pelsHeight = static_cast<uint32_t>(mode.h);
    settings->displayFrequency = static_cast<uint32_t>(mode.refresh_rate);
    return true;
}

bool real::ChangeDisplaySettings(const DisplaySettings* settings, uint32_t) {
    if (!detail::VideoReady())
        return false;
    const uint32_t fields = settings ? settings->fields : 0;
    if (fields == 0) {
        // A record that names nothing: back to the desktop's own mode.
        LeaveChangedMode();
        return true;
    }
    // The colour depth alone cannot be changed here.
    if (!(fields & kDmPelsWidth) || !(fields & kDmPelsHeight))
        return false;
    if (IsDesktopMode(*settings)) {
        LeaveChangedMode();
        return true;
    }
    SDL_DisplayMode wanted{};
    wanted.w = static_cast<int>(settings->pelsWidth);
    wanted.h = static_cast<int>(settings->pelsHeight);
    const bool frequencyNamed = fields & kDmDisplayFrequency;
    wanted.refresh_rate = frequencyNamed ? static_cast<int>(settings->displayFrequency) : 0;
    SDL_DisplayMode closest;
    if (!SDL_GetClosestDisplayMode(DisplayOf(detail::LiveWindow()), &wanted, &closest))
        return false;
    // Only the size asked for will do: the game draws its frame at that size from the screen's
    // corner, and a bigger mode would leave it off-centre with the pointer read from elsewhere.
    if (closest.w != wanted.w || closest.h != wanted.h)
        return false;
    if (frequencyNamed && closest.refresh_rate != wanted.refresh_rate)
        return false;
    gGameMode = closest;
    gChanged = true;
    detail::ApplyDisplayModeToWindow(detail::LiveWindow());
    return true;
}

bool DisplayModeChanged() {
    return gChanged;
}

int ScreenWidth() {
    DisplaySettings settings;
    return EnumCurrentSettings(&settings) ? static_cast<int>(settings.pelsWidth) : 0;
}

int ScreenHeight() {
    DisplaySettings settings;
    return EnumCurrentSettings(&settings) ? static_cast<int>(settings.pelsHeight) : 0;
}

} // namespace host
