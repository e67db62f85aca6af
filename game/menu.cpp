/*
 * Runs the main menu in two halves that share hoveredButton: DrawMenu paints the screen, advances
 * the credit cycle and shows the hovered button's text, and HandleMenuInput carries out a click on
 * that button. Changing the difficulty stays on this screen; the other choices fade it out before
 * they switch the state or ask the program to end.
 */
#include "game/menu.h"

#include "engine/audio/audio_source.h"
#include "engine/graphics/font.h"
#include "engine/graphics/graphic.h"
#include "engine/platform/game_window.h"
#include "engine/platform/platform.h"
#include "game/board.h"
#include "game/entry.h"
#include "game/fade.h"
#include "game/screens.h"
#include "game/sound_set.h"
#include "game/timers.h"

const char* const kCreditLines[3] = {
    "FENWRAY PRESENTS TUMBALO",
    "A GAME BY THE TUMBALO TEAM",
    "(C) 2004 THE TUMBALO TEAM",
};

namespace {

constexpr uint32_t kCreditIntervalMs = 5000;

// Indexed by hoveredButton - 1, so the order must match the cases in HandleMenuInput.
const char* const kMenuHoverTexts[4] = {
    "START A NEW GAME",
    "CHANGE DIFFICULTY LEVEL",
    "QUIT THE GAME AND VIEW THE ONLINE HIGHSCORES",
    "QUIT THE GAME",
};

// Average and hard show a band over the easy resting look; easy shows nothing.
void DrawDifficultyIndicator() {
    ZGraphic* picture = imageSlots[kFontImageSlot].picture;
    if (picture == nullptr)
        return;
    if (difficulty == 2)
        picture->DrawOpaque(256, 64, 512, 82, 198, 345, false, false);
    else if (difficulty == 3)
        picture->DrawOpaque(0, 64, 256, 82, 198, 345, false, false);
}

// Five items of at least five seconds make a cycle of about 25 seconds. Item 4 has nothing to draw
// in DrawCreditItem, so the cycle ends with an empty pause.
void StepCredits() {
    uint32_t now = ZPlatform::NowMilliseconds();
    if (!TimerDue(now, menuTimer, kCreditIntervalMs))
        return;
    ++creditStep;
    if (creditStep > 4)
        creditStep = 0;
    menuTimer = now;
}

void DrawCreditItem() {
    if (creditStep == 0) {
        const ImageSlot& logo = imageSlots[1];
        if (logo.picture != nullptr)
            logo.picture->DrawOpaque(0, 0, logo.width, logo.height, 295, 20, false, false);
    } else if (creditStep >= 1 && creditStep <= 3) {
        bigFont->DrawTextCentred(kCreditLines[creditStep - 1], 0, 640, 25, 0);
    }
}

void ChangeDifficulty() {
    // Waiting for the release first keeps one press from counting as several steps. The level then
    // runs 1, 2, 3 and back to 1.
    WaitMouseRelease();
    ++difficulty;
    if (difficulty > 3)
        difficulty = 1;
    // Must follow the change, so that the button is registered for the new level.
    RegisterMenuDifficultyButton();
}

} // namespace

void DrawMenu() {
    DrawImageFrame(0, 30, -10, 1);
    ZGraphic* menuPicture = imageSlots[3].picture;
    if (menuPicture != nullptr)
        menuPicture->DrawOpaque(0, 0, 256, 128, 198, 302, false, false);
    // Drawn after the menu picture, which spans y 302 to 430 and would otherwise cover the band at
    // 345.
    DrawDifficultyIndicator();
    StepCredits();
    if (hoveredButton >= 1 && hoveredButton <= 4)
        bigFont->DrawTextCentred(kMenuHoverTexts[hoveredButton - 1], 0, 640, 455, 0);
    DrawCreditItem();
    DrawHoveredButton();
}

void HandleMenuInput() {
    if (mouseClicked != 1 || hoveredButton <= 0)
        return;
    clickSound->Play();
    if (hoveredButton != 2)
        FadeOutScreen();
    switch (hoveredButton) {
    case 1:
        // The new state is stored before EnterState, which takes no argument.
        screenState = ScreenState::ModeSelect;
        EnterState();
        break;
    case 2:
        ChangeDifficulty();
        break;
    case 3:
        clickSound->Play();
        gameWindow->RequestClose();
        openScoresPageOnExit = 1;
        break;
    case 4:
        quitRequested = 1;
        break;
    }
}
