#include "game/fade.h"

#include <new>

#include "engine/graphics/graphic.h"
#include "engine/platform/game_window.h"
#include "engine/platform/platform.h"
#include "game/entry.h"

void FadeOutScreen() {
    ZGraphic* capture = new (std::nothrow) ZGraphic;
    if (capture == nullptr)
        return;
    capture->CaptureFrontBuffer();
    // The camera's zoom shrinks everything toward the middle while the capture fades into the
    // clear colour.
    // A quit signal ends the fade early (the program is about to end).
    for (float alpha = 1.0f; alpha > 0.0f && !ZPlatform::QuitSignalled(); alpha -= 0.025f) {
        ZPlatform::BusyWait(15, true);
        ZGraphic::SetCamera(0, 0, 0, alpha, true);
        capture->DrawTransformed(0, 0, 640, 480, 0, 0, 0, 1.0f, alpha, false, false);
        gameWindow->EndFrame(true);
    }
    delete capture;
}
