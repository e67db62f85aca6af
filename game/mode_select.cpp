/*
 * Shows the choice of game mode and starts the chosen game. DrawModeSelect advances a timed title
 * animation and paints it between the fixed pieces, while HandleModeSelectInput turns the hovered
 * button into a game mode or a return to the menu. The animation lives in globals: menuTimer swaps
 * the titles, slideTimer paces the steps, and animStep, also used by the row slides, holds the
 * position.
 */
#include "game/mode_select.h"

#include "engine/audio/audio_source.h"
#include "engine/graphics/font.h"
#include "engine/graphics/graphic.h"
#include "engine/platform/platform.h"
#include "game/board.h"
#include "game/entry.h"
#include "game/fade.h"
#include "game/play_frame.h"
#include "game/screens.h"
#include "game/sound_set.h"
#include "game/timers.h"

namespace {

constexpr int kSelectSlot = 5;
constexpr uint32_t kToggleIntervalMs = 5000;

// A piece of the mode-select picture: source rectangle and screen position.
struct Piece {
    float left;
    float top;
    float right;
    float bottom;
    int16_t x;
    int16_t y;
};

// Button 4's resting look, the three mode pictures and the three mode labels, in drawing order.
constexpr Piece kButton4Rest = {0, 442, 512, 470, 70, 435};
// The first three are the mode pictures and the last three their labels; entries three apart
// belong together and share a y of 65, 185 or 305.
constexpr Piece kModePieces[] = {
    {0, 0, 158, 111, 20, 65},   {0, 111, 158, 221, 20, 185},    {0, 221, 158, 330, 20, 305},
    {158, 0, 512, 41, 220, 65}, {158, 111, 512, 151, 220, 185}, {158, 221, 512, 261, 220, 305},
};
constexpr Piece kTitles[2] = {
    {70, 384, 445, 434, 140, 6},
    {70, 330, 445, 384, 145, 2},
};

struct HoverText {
    const char* lines[2];
    int y[2];
};
// Indexed by hoveredButton - 1, in the order of the mode buttons.
constexpr HoverText kHoverTexts[3] = {
    {{"PLAY AGAINST THE TIME IN THIS MODE", "10 MINUTES TO BEAT THE HIGHSCORE"}, {120, 140}},
    {{"TRY TO MAKE MORE POINTS POSSIBLE", "AND BEAT THE ONLINE HIGHSCORES!"}, {240, 260}},
    {{"GO THROUGH SEVERAL PUZZLE LEVELS", "WITH INCREASING DIFFICULTY"}, {360, 380}},
};

void DrawPiece(ZGraphic* picture, const Piece& piece) {
    picture->DrawOpaque(piece.left, piece.top, piece.right, piece.bottom, piece.x, piece.y, false,
                        false);
}

// Steps 0 to 100 grow the title at 10 ms or more each, step 100 rests for 750 ms, and steps up to
// 200 shrink it. That takes about 2.75 seconds at best, since a frame makes one step at most; the
// title then stays hidden until the five-second swap restarts it.
void StepTitle() {
    uint32_t now = ZPlatform::NowMilliseconds();
    if (TimerDue(now, menuTimer, kToggleIntervalMs)) {
        selectPulseAlt = selectPulseAlt == 0 ? 1 : 0;
        menuTimer = now;
        animStep = 0;
    }
    now = ZPlatform::NowMilliseconds();
    if (TimerDue(now, slideTimer, pulseInterval)) {
        slideTimer = now;
        ++animStep;
        pulseInterval = 10;
    }
    // Tested after the step, so the long interval applies to leaving step 100; the next step sets
    // 10 again.
    if (animStep == 100)
        pulseInterval = 750;
}

// The title grows out of its middle while it fades in, rests, then shrinks while it fades out.
void DrawTitle(ZGraphic* picture) {
    // f is both size and opacity: step 50 gives 0.5, step 100 gives 1.0, step 150 gives 0.5. From
    // step 200 on it is 0 or less and nothing is drawn.
    float f = animStep < 100 ? animStep / 100.0f : (200 - animStep) / 100.0f;
    if (f <= 0.0f)
        return;
    const Piece& title = kTitles[selectPulseAlt == 0 ? 0 : 1];
    picture->DrawTransformed(title.left, title.top, title.right, title.bottom, title.x, title.y, 0,
                             f, f, false, false);
}

} // namespace

void DrawModeSelect() {
    ZGraphic* picture = imageSlots[kSelectSlot].picture;
    if (picture != nullptr)
        DrawPiece(picture, kButton4Rest);
    // Runs even without a picture, so the timing does not depend on the image being loaded.
    StepTitle();
    if (picture != nullptr) {
        DrawTitle(picture);
        for (const Piece& piece : kModePieces)
            DrawPiece(picture, piece);
    }
    if (hoveredButton >= 1 && hoveredButton <= 3) {
        const HoverText& text = kHoverTexts[hoveredButton - 1];
        for (int i = 0; i < 2; ++i)
            bigFont->DrawTextCentred(text.lines[i], 160, 640, text.y[i], 0);
    }
    DrawHoveredButton();
}

void HandleModeSelectInput() {
    if (mouseClicked != 1 || hoveredButton <= 0)
        return;
    clickSound->Play();
    FadeOutScreen();
    if (hoveredButton >= 1 && hoveredButton <= 3) {
        // Waits for the release before the play screen starts, so this press is not taken as a
        // click there.
        WaitMouseRelease();
        // The button number doubles as the enumerator value; the range test above admits just 1 to
        // 3.
        gameMode = static_cast<GameMode>(hoveredButton);
        puzzleLevel = 1;
        screenState = ScreenState::Play;
        EnterState();
    } else if (hoveredButton == 4) {
        screenState = ScreenState::Menu;
        EnterState();
    }
}
