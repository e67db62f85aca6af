/*
 * Paints the play screen's display from the global game state, frame by frame, and turns pointer
 * input on its panel into settings. DrawHud settles the tutorial first, because a running tutorial
 * suppresses the hovered button for the rest of the drawing, and ends with the panel of the
 * current mode, where the timed clock also counts down. HandleHudInput works on the mouse position
 * that DrawHud stores in mouseX and mouseY. Hints share four fixed lines near the bottom, so texts
 * shown together must use different line numbers.
 */
#include "game/hud.h"

#include <cstdio>

#include "engine/audio/audio_source.h"
#include "engine/graphics/font.h"
#include "engine/graphics/graphic.h"
#include "engine/platform/platform.h"
#include "engine/platform/polled_input.h"
#include "game/board.h"
#include "game/entry.h"
#include "game/hud_texts.h"
#include "game/moves.h"
#include "game/options.h"
#include "game/screens.h"
#include "game/sound_set.h"
#include "game/timers.h"

namespace {

constexpr int kHintLineY[4] = {415, 430, 445, 460};
constexpr uint32_t kTutorialMs = 30000;
constexpr uint32_t kBlinkMs = 2000;
constexpr uint32_t kClockTickMs = 1000;
constexpr int kPlaySlot = 6;

ZGraphic* FontPicture() {
    return imageSlots[kFontImageSlot].picture;
}

// A picture that is not loaded skips the piece, so the texts over it are still drawn.
void DrawPiece(ZGraphic* picture, float left, float top, float right, float bottom, int16_t x,
               int16_t y) {
    if (picture != nullptr)
        picture->DrawOpaque(left, top, right, bottom, x, y, false, false);
}

void DrawHint(const HintLine& hint) {
    smallFont->DrawTextCentred(hint.text, 150, 640, kHintLineY[hint.line - 1], 0);
}

void DrawHints(const HintSet& hints) {
    for (int i = 0; i < hints.count; ++i)
        DrawHint(hints.lines[i]);
}

// Unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFFF0 to 0x10 it
// gives 32. A start time in the future gives a huge value instead of a negative one.
uint32_t Elapsed(uint32_t since) {
    return ZPlatform::NowMilliseconds() - since;
}

void EndTutorialWhenDue() {
    if (tutorialActive != 1 || !TimerDue(ZPlatform::NowMilliseconds(), tutorialStart, kTutorialMs))
        return;
    tutorialActive = 0;
    blinkTimer = ZPlatform::NowMilliseconds() + 5000;
    tutorialStart = ZPlatform::NowMilliseconds();
}

// The tutorial's arrow, from the picture of the given slot.
void DrawArrow(int16_t slot, int16_t x, int16_t y) {
    // The slot can come from the button table, so a number outside the image slots or an empty
    // slot draws nothing.
    if (slot < 0 || slot >= kImageSlotCount || imageSlots[slot].picture == nullptr)
        return;
    imageSlots[slot].picture->DrawTransformed(425, 122, 462, 162, x, y, 0, 1.0f, 1.0f, false,
                                              false);
}

// Both ends are excluded: with 10000 and 20000 the accepted values run from 10001 to 19999.
bool Between(uint32_t value, uint32_t low, uint32_t high) {
    return low < value && value < high;
}

void DrawTutorialPages() {
    if (tutorialActive != 1 || Elapsed(tutorialStart) >= kTutorialMs)
        return;
    // The arrows change between shown and hidden about every two seconds, and 0 means shown.
    // blinkTimer is also written by RestartGame, so a restart shifts this rhythm.
    if (TimerDue(ZPlatform::NowMilliseconds(), blinkTimer, kBlinkMs)) {
        blinkTimer = ZPlatform::NowMilliseconds();
        tutorialBlink = tutorialBlink == 0 ? 1 : 0;
    }
    if (Elapsed(tutorialStart) < 10000) {
        DrawHints(kTutorialPage1);
        if (tutorialBlink == 0) {
            DrawArrow(kPlaySlot, 155, 225);
            DrawArrow(kPlaySlot, 590, 225);
        }
    }
    if (Between(Elapsed(tutorialStart), 10000, 10100) && tutorialBlink == 0)
        clearSound->Play();
    // The second page points at the two turn buttons, with positions taken from the button table,
    // so the arrows follow when a button is moved there.
    if (Between(Elapsed(tutorialStart), 10000, 20000)) {
        DrawHints(kTutorialPage2);
        if (tutorialBlink == 0) {
            const Button& left = buttons[kTurnLeftButton];
            const Button& right = buttons[kTurnRightButton];
            DrawArrow(left.imageSlot, static_cast<int16_t>(left.dstX + 45), left.dstY);
            DrawArrow(right.imageSlot, right.dstX, right.dstY);
        }
    }
    if (Between(Elapsed(tutorialStart), 20000, 20100) && tutorialBlink == 0)
        clearSound->Play();
    if (Between(Elapsed(tutorialStart), 20000, 30000)) {
        DrawHints(kTutorialPage3);
        if (gameMode == GameMode::Timed)
            DrawHint(kTutorialPage3TimedLine);
    }
}

// The frame is put together from a left cap, a middle piece drawn twice and a right cap, with
// neighbours overlapping by one pixel: the first middle piece covers x 298 to 395 and the second
// starts at 394. Game over replaces the count in every mode.
void DrawCounter() {
    ZGraphic* picture = FontPicture();
    DrawPiece(picture, 26, 199, 123, 224, 298, 25);
    DrawPiece(picture, 26, 199, 123, 224, 394, 25);
    DrawPiece(picture, 11, 199, 25, 224, 285, 25);
    DrawPiece(picture, 123, 199, 139, 224, 490, 25);
    if (gameOver == 1) {
        bigFont->DrawTextCentred("GAME OVER", 155, 640, 29, 0);
    } else if (gameMode == GameMode::Timed || gameMode == GameMode::Score) {
        bigFont->DrawTextCentred("BALLS LEFT    ", 115, 640, 29, 0);
        bigFont->DrawNumberCentred(ballsLeft, 420, 500, 29, 0);
    } else if (gameMode == GameMode::Puzzle) {
        bigFont->DrawTextCentred("MOVES LEFT    ", 115, 640, 29, 0);
        bigFont->DrawNumberCentred(movesLeft, 420, 500, 29, 0);
    }
}

// One "#" or "@" glyph per started 9.9 percent: none for 0, ten for 90 to 99.
void DrawVolumeBar(int16_t volume, const char* glyph, int y) {
    for (int i = 0; i < volume / 9.9; ++i)
        bigFont->DrawTextAt(glyph, 25 + 10 * i, y, 0);
}

void DrawOptionsPanel() {
    smallFont->DrawTextCentred("OPTIONS", 0, 148, 113, 0);
    DrawVolumeBar(sfxVolume, "#", 150);
    smallFont->DrawTextCentred("SFX VOLUME", 0, 148, 175, 0);
    DrawVolumeBar(musicVolume, "@", 200);
    smallFont->DrawTextCentred("MUSIC VOLUME", 0, 148, 225, 0);
    // The bar's length comes from the right edge of the source rectangle: 5 + 18 * gameSpeed
    // pixels, so 23 at speed 1 and 95 at speed 5.
    DrawPiece(FontPicture(), 205, 20, static_cast<float>(210 + 18 * gameSpeed), 38, 25, 250);
    smallFont->DrawTextCentred("GAME SPEED", 0, 148, 275, 0);
}

// The hint of the hovered button that holds in every mode.
void DrawButtonHints() {
    DrawHints(GeneralButtonHint(hoveredButton));
}

// These two areas and the board area of PointerOnBoard do not overlap: the options end before x
// 150 where the board begins after it, and the counter ends before y 50 while the others start
// below 110. So one area hint at most occupies the hint lines.
void DrawAreaHints() {
    if (15 < mouseX && mouseX < 150 && 110 < mouseY && mouseY < 300)
        DrawHints(kOptionsAreaHint);
    if (270 < mouseX && mouseX < 500 && 10 < mouseY && mouseY < 50) {
        if (gameMode == GameMode::Puzzle)
            DrawHints(kCounterAreaPuzzleHint);
        else if (gameMode == GameMode::Timed || gameMode == GameMode::Score)
            DrawHints(kCounterAreaHint);
    }
}

void DrawPraise() {
    bool ballMode = gameMode == GameMode::Timed || gameMode == GameMode::Score;
    if (wellDone == 1 && ballMode && gameOver == 0)
        smallFont->DrawTextCentred("Now get rid of the remaining matching balls.", 153, 640, 65, 0);
}

bool PointerOnBoard() {
    return 150 < mouseX && mouseX < 600 && 110 < mouseY && mouseY < 400;
}

void DrawBoardHint() {
    if (!PointerOnBoard())
        return;
    // Puzzle mode is settled before the gameOver test, so its hint does not depend on whether the
    // game has ended.
    if (gameMode == GameMode::Puzzle) {
        if (hoveredButton == 0)
            DrawHints(kBoardPuzzleHint);
        return;
    }
    if (gameOver == 1)
        return;
    // A hovered row arrow lies on the board: its hint wins over the well-done lines too.
    if (wellDone == 1 && hoveredButton == 0)
        DrawHints(kBoardWellDoneHint);
    else if (hoveredButton == 0)
        DrawHints(gameMode == GameMode::Timed ? kBoardTimedHint : kBoardScoreHint);
}

// timeLeft is in seconds: 605 gives 10 minutes and 605 - 600 = 5 seconds, shown as "10 : 05".
void DrawClock() {
    int minutes = timeLeft / 60;
    int seconds = timeLeft - 60 * minutes;
    char text[32];
    std::snprintf(text, sizeof text, "%02d : %02d", minutes, seconds);
    bigFont->DrawTextCentred(text, 0, 150, 74, 0);
}

// At most one second per frame, measured from the frame of the last tick.
void TickClock() {
    if (TimerDue(ZPlatform::NowMilliseconds(), clockTimer, kClockTickMs) && gameOver == 0) {
        --timeLeft;
        clockTimer = ZPlatform::NowMilliseconds();
    }
}

bool IsSlideButton(int16_t button) {
    return button >= kFirstLeftArrow && button < kPlayButtonCount;
}
bool IsTurnButton(int16_t button) {
    return button == kTurnLeftButton || button == kTurnRightButton;
}

// Adds the mode's own lines below those DrawButtonHints has already drawn for the same button.
void DrawModeHints(const HintSet& hints, bool when) {
    if (when)
        DrawHints(hints);
}

void DrawModePanel() {
    switch (gameMode) {
    case GameMode::Timed:
        DrawPiece(FontPicture(), 1, 87, 151, 192, 0, 0);
        DrawClock();
        // Ticking after drawing means that a lost second is first seen in the next frame.
        TickClock();
        DrawBoardHint();
        DrawModeHints(kRestartTimedHint, hoveredButton == kRestartButton);
        // Timed mode has no line for the slide buttons, since ClickSlide charges nothing in this
        // mode.
        DrawModeHints(kTurnTimedHint, IsTurnButton(hoveredButton));
        break;
    case GameMode::Score:
        DrawPiece(FontPicture(), 152, 87, 302, 192, 0, 0);
        // score is kept in tens of points, so 42 is shown as 420. The costs in the move code use
        // the same unit.
        bigFont->DrawNumberCentred(score * 10, 0, 150, 74, 0);
        DrawModeHints(kRestartScoreHint, hoveredButton == kRestartButton);
        DrawModeHints(kSlideScoreHint, IsSlideButton(hoveredButton));
        DrawBoardHint();
        DrawModeHints(kTurnScoreHint, IsTurnButton(hoveredButton));
        break;
    case GameMode::Puzzle:
        DrawPiece(FontPicture(), 303, 87, 453, 192, 0, 0);
        bigFont->DrawNumberCentred(puzzleLevel, 0, 150, 74, 0);
        DrawModeHints(kRestartPuzzleHint, hoveredButton == kRestartButton);
        DrawModeHints(kSlidePuzzleHint, IsSlideButton(hoveredButton));
        DrawBoardHint();
        DrawModeHints(kTurnPuzzleHint, IsTurnButton(hoveredButton));
        break;
    default:
        break;
    }
}

// While the button is held over a bar, the value follows the pointer from frame to frame.
bool OnBar(int top) {
    // The edges are excluded, so a volume set as mouseX - 25 runs from 1 to 99. For top 150 the
    // accepted rows are 151 to 166.
    return mouseClicked == 1 && 25 < mouseX && mouseX < 125 && top < mouseY && mouseY < top + 17;
}

void StartTutorial() {
    clickSound->Play();
    tutorialActive = 1;
    // The tutorial's time starts before the wait for the mouse release, so that wait counts
    // towards the first page.
    tutorialStart = ZPlatform::NowMilliseconds();
    WaitMouseRelease();
    clearSound->Play();
}

} // namespace

void DrawHud() {
    EndTutorialWhenDue();
    DrawTutorialPages();
    // Clearing the hovered button keeps button hints off the lines that the tutorial page
    // occupies. It must come before the hint drawing below.
    if (tutorialActive == 1)
        hoveredButton = 0;
    DrawCounter();
    DrawOptionsPanel();
    DrawButtonHints();
    // While the tutorial runs, the stored pointer position is left as it was.
    if (tutorialActive != 1) {
        mouseX = ZPolledInput::PointerX();
        mouseY = ZPolledInput::PointerY();
    }
    DrawAreaHints();
    DrawPraise();
    DrawModePanel();
}

void HandleHudInput() {
    if (OnBar(150))
        sfxVolume = static_cast<int16_t>(mouseX - 25);
    if (OnBar(200))
        musicVolume = static_cast<int16_t>(mouseX - 25);
    // Integer division makes five steps of about 21 pixels: x 26 gives 1 / 21 + 1 = 1, and x 124
    // gives 99 / 21 + 1 = 5. The turn's drain interval relies on this range of 1 to 5.
    if (OnBar(250))
        gameSpeed = static_cast<int16_t>((mouseX - 25) / 21 + 1);
    // Comes after the bars, so a dragged volume takes effect in the same frame.
    ZAudioSource::SetMasterLevels(musicVolume, sfxVolume);
    // A tutorial cannot be started while the board is turning.
    if (mouseClicked == 1 && hoveredButton == kTutorialButton && turnState == TurnState::Rest)
        StartTutorial();
}
