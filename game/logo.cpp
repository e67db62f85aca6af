#include "game/logo.h"

#include "engine/graphics/graphic.h"
#include "engine/platform/game_window.h"
#include "engine/platform/platform.h"
#include "game/entry.h"
#include "game/screens.h"

namespace {

constexpr int kLogoSlot = 10;
constexpr float kAlphaStep = 0.025f;

// One frame of the splash: a white screen with the logo over it at the given opacity.
void DrawLogoFrame(float alpha) {
    ZPlatform::BusyWait(25, true);
    ZGraphic::FillColourRect(0, 0, 640, 480, 1, 1, 1, 1);
    ZGraphic* logo = imageSlots[kLogoSlot].picture;
    if (logo != nullptr)
        logo->DrawTransformed(0, 0, 640, 480, 0, 0, 0, 1.0f, alpha, false, false);
}

} // namespace

void RunLogoSplash() {
    float alpha = 0.0f;
    // A quit signal ends the splash early (the program is about to end).
    while (alpha <= 1.0f && !ZPlatform::QuitSignalled()) {
        DrawLogoFrame(alpha);
        alpha += kAlphaStep;
        gameWindow->EndFrame(true);
    }
    ZPlatform::BusyWait(1000, true);
    while (alpha > 0.0f && !ZPlatform::QuitSignalled()) {
        DrawLogoFrame(alpha);
        alpha -= kAlphaStep;
        gameWindow->EndFrame(true);
    }
    if (ZPlatform::QuitSignalled())
        return; // the program ends: no menu to load
    screenState = ScreenState::Menu;
    EnterState();
}
