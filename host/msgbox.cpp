#include "host/msgbox.h"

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

void SetMessageBoxRecorder(MessageBoxRecorder recorder) { gRecorder = recorder; }

void ShowMessageBox(const char* title, const char* text) {
    if (gRecorder) {
        gRecorder(title, text);
        return;
    }
    if (!BoxesGoToStderr() &&
        SDL_ShowSimpleMessageBox(0, title ? title : "", text ? text : "", nullptr) == 0)
        return;
    std::fprintf(stderr, "%s: %s\n", title ? title : "", text ? text : "");
}

} // namespace host
