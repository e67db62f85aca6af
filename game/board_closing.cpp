/*
 * Shows the two messages the board setup can end in: the missing-file box and the closing screen.
 * The closing screen runs its own frame loop over a picture of the last screen and returns once
 * the player or a quit signal ends it.
 */
#include <cstdio>

#include "engine/graphics/font.h"
#include "engine/graphics/graphic.h"
#include "engine/platform/game_window.h"
#include "engine/platform/platform.h"
#include "engine/platform/polled_input.h"
#include "game/board.h"
#include "game/entry.h"
#include "game/screens.h"

namespace {

constexpr int kPanelSlot = 6;

// The panel of the closing screen: five middle pieces, then its two ends.
void DrawClosingPanel() {
    ZGraphic* panel = imageSlots[kPanelSlot].picture;
    if (panel == nullptr)
        return;
    // Pieces 60 wide start at 240, 300, 360, 420 and 480, so they meet the left end (212 + 28 =
    // 240) and the right end at 540.
    for (short x = 240; x <= 480; x = static_cast<short>(x + 60))
        panel->DrawBlended(386, 395, 446, 495, x, 192, false, false);
    panel->DrawBlended(358, 395, 386, 495, 212, 192, false, false);
    panel->DrawBlended(446, 395, 473, 495, 540, 192, false, false);
}

void DrawClosingTexts() {
    smallFont->DrawTextCentred("WELL DONE", 275, 510, 198, 0);
    smallFont->DrawTextCentred("You've finished all the 15 puzzle levels!", 275, 510, 230, 0);
    smallFont->DrawTextCentred("You're truly a master of Tumbalo.", 275, 510, 250, 0);
}

} // namespace

void ReportMissingLevel(const char* fileName) {
    char text[96];
    std::snprintf(text, sizeof text, "The puzzle level file %s is missing.", fileName);
    ZPlatform::ShowMessageBox(kGameTitle, text);
}

void ShowPuzzleClosingScreen() {
    gameOver = 1;
    ZGraphic* capture = new ZGraphic;
    // Taken once before the loop, so that the panel is not captured into its own background.
    capture->CaptureFrontBuffer();
    // The state is polled, not a fresh press: Space or the button already held on entry ends the
    // screen before its first frame.
    while (!ZPolledInput::IsKeyHeld(ZKey::Space) && !ZPolledInput::IsLeftButtonHeld() &&
           !ZPlatform::QuitSignalled()) {
        ZGraphic::ResetCamera();
        capture->DrawOpaque(0, 0, 639, 479, 0, 0, false, false);
        DrawClosingPanel();
        DrawClosingTexts();
        ZGameWindow::EndFrame(true);
    }
    delete capture;
}
