// Entry routine: start the engine, open the window from the "prefs" settings, end frames until
// Escape is held or the window closes, then take the window down.
#include "engine/platform/game_window.h"
#include "engine/platform/platform.h"
#include "engine/platform/polled_input.h"

#include <cstdint>
#include <cstdio>

int main() {
    ZPlatform::RememberProgramFolder();
    ZPolledInput::HideSystemPointer();
    auto* window = new ZGameWindow;

    int32_t windowed = 0;
    int32_t online = 0;
    int16_t unused = 0;
    if (std::FILE* prefs = std::fopen(ZPlatform::ResolveAssetPath("prefs"), "rb")) {
        (void)!std::fread(&windowed, 4, 1, prefs);
        (void)!std::fread(&online, 4, 1, prefs);
        (void)!std::fread(&unused, 2, 1, prefs);
        std::fclose(prefs);
    }
    if (!window->Create(640, 480, 16, windowed != 0, "TUMBALO")) {
        delete window;
        return 0;
    }
    for (;;) {
        if (ZPolledInput::IsKeyHeld(ZKey::Escape))
            break;
        ZGameWindow::EndFrame(true);
        if (ZGameWindow::IsClosing())
            break;
    }
    window->RequestClose();
    delete window;
    return 0;
}
