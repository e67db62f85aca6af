#include "host/msgbox.h"

#include "host/host_state.h"
#include "host/window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace host {
namespace {
MessageBoxRecorder gRecorder = nullptr;

bool BoxesGoToStderr() {
    const char* mode = std::getenv("TUMBALO_MESSAGE_BOXES");
    return (mode && std::strcmp(mode, "stderr") == 0) || !std::getenv("DISPLAY");
}
} // namespace

void SetMessageBoxRecorder(MessageBoxRecorder recorder) {
    gRecorder = recorder;
}

void ShowMessageBox(const char* title, const char* text) {
    if (gRecorder) {
        gRecorder(title, text);
        return;
    }
    // The box belongs to the window in front, so it stays above a fullscreen game window.
    WindowHandle front = ForegroundWindow();
    SDL_Window* owner = front ? front->sdl : nullptr;
    if (!BoxesGoToStderr() &&
        SDL_ShowSimpleMessageBox(0, title ? title : "", text ? text : "", owner) == 0)
        return;
    std::fprintf(stderr, "%s: %s\n", title ? title : "", text ? text : "");
}

} // namespace host
