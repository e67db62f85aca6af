/*
 * Switches the program between its screens and runs one frame of the current one. EnterState reads
 * screenState, empties the shared button, image and music tables and fills them again for that
 * screen. Each frame then goes through DrawFrame and HandleInput, which branch on the same
 * variable. HandleInput copies the pointer into shared variables and finds the hovered button
 * before the screen's own handler runs; DrawHoveredButton paints that button's highlight from its
 * image slot.
 */
#include "game/screens.h"

#include <new>

#include "engine/audio/audio_source.h"
#include "engine/graphics/graphic.h"
#include "engine/platform/game_window.h"
#include "engine/platform/platform.h"
#include "engine/platform/polled_input.h"
#include "game/board.h"
#include "game/entry.h"
#include "game/hud.h"
#include "game/logo.h"
#include "game/menu.h"
#include "game/mode_select.h"
#include "game/moves.h"
#include "game/options.h"
#include "game/play_frame.h"
#include "game/sound_set.h"

ImageSlot imageSlots[kImageSlotCount] = {};
ZAudioSource* musicSlots[kMusicSlotCount] = {};

namespace {

// One row of a screen's button table; every button is registered enabled and highlighted.
struct ButtonRow {
    int16_t index;
    int16_t srcX;
    int16_t srcY;
    int16_t width;
    int16_t height;
    int16_t dstX;
    int16_t dstY;
    int16_t imageSlot;
};

// Number 2 is left out because its picture depends on the difficulty; RegisterMenuDifficultyButton
// fills it in.
constexpr ButtonRow kMenuButtons[] = {
    {1, 0, 128, 256, 32, 198, 302, 3},
    {3, 0, 192, 256, 32, 198, 366, 3},
    {4, 0, 224, 256, 32, 198, 398, 3},
};

// Menu button 2 by difficulty 1 (easy), 2 (average), 3 (hard).
constexpr ButtonRow kDifficultyButtons[] = {
    {2, 0, 162, 256, 32, 198, 336, 3},
    {2, 256, 48, 256, 16, 198, 346, 7},
    {2, 0, 48, 256, 16, 198, 346, 7},
};

constexpr ButtonRow kModeSelectButtons[] = {
    {1, 158, 69, 354, 42, 220, 64, 5},
    {2, 158, 179, 354, 42, 220, 183, 5},
    {3, 158, 292, 354, 38, 220, 305, 5},
    {4, 0, 471, 512, 31, 70, 435, 5},
};

constexpr ButtonRow kPlayButtons[] = {
    {kTutorialButton, 155, 322, 120, 25, 12, 315, 6},
    {kRestartButton, 155, 352, 120, 25, 12, 345, 6},
    {kMenuButton, 155, 382, 120, 25, 12, 375, 6},
    {kTurnLeftButton, 302, 323, 86, 67, 170, 20, 6},
    {kTurnRightButton, 388, 323, 86, 67, 535, 20, 6},
};

void Register(const ButtonRow& row) {
    RegisterButton(row.index, row.srcX, row.srcY, row.width, row.height, row.dstX, row.dstY, 1, 1,
                   row.imageSlot);
}

// The row count is deduced from the array, so a table can grow without a change here, but the
// screen's buttonCount must stay above its highest number.
template <size_t N> void RegisterAll(const ButtonRow (&rows)[N]) {
    for (const ButtonRow& row : rows)
        Register(row);
}

// The 18 row-slide buttons, two a row.
void RegisterSlideButtons() {
    // Rows lie 34 pixels apart in the picture and on the screen. Row 8 gives y = 272, so buttons
    // 16 and 25 take their pieces from y 280 and sit at y 359. A height of 33 with inclusive edges
    // ends row 0 at 120, just above row 1 at 121.
    for (int16_t r = 0; r < 9; ++r) {
        int16_t y = static_cast<int16_t>(34 * r);
        RegisterButton(static_cast<int16_t>(kFirstLeftArrow + r), 320, static_cast<int16_t>(8 + y),
                       32, 33, 190, static_cast<int16_t>(87 + y), 1, 1, 6);
        RegisterButton(static_cast<int16_t>(kFirstRightArrow + r), 350, static_cast<int16_t>(8 + y),
                       32, 33, 560, static_cast<int16_t>(87 + y), 1, 1, 6);
    }
}

// The screen's looping track goes into the music slot numbered like the screen.
void StartScreenMusic(ScreenState state, const char* file) {
    // The pointer is overwritten without a delete, so the slot must be empty here; EnterState
    // frees every music slot first.
    ZAudioSource*& music = musicSlots[static_cast<int>(state)];
    music = new ZAudioSource;
    music->OpenStream(ZPlatform::ResolveAssetPath(file));
    music->StartStream(true);
    ZAudioSource::SetMasterLevels(musicVolume, sfxVolume);
}

void EnterMenu() {
    ZGraphic::SetClearColour(0, 0, 0, 1);
    StartScreenMusic(ScreenState::Menu, "snd\\Main.ogg");
    slideTimer = ZPlatform::NowMilliseconds();
    menuTimer = ZPlatform::NowMilliseconds();
    LoadImageSlot(0, "gfx\\back.jpg", 0);
    LoadImageSlot(1, "gfx\\Pelmora.tga", 0);
    LoadImageSlot(3, "gfx\\menu.jpg", 0);
    RegisterAll(kMenuButtons);
    RegisterMenuDifficultyButton();
    // One past the highest button number, since the hover test looks at 1 to buttonCount - 1.
    buttonCount = 5;
}

void EnterModeSelect() {
    StartScreenMusic(ScreenState::ModeSelect, "snd\\Select.ogg");
    LoadImageSlot(5, "gfx\\select.jpg", 0);
    RegisterAll(kModeSelectButtons);
    buttonCount = 5;
}

void EnterPlay() {
    tutorialStart = ZPlatform::NowMilliseconds();
    blinkTimer = ZPlatform::NowMilliseconds();
    // Makes the next DrawPlayFrame set up a new board.
    boardReady = 0;
    StartScreenMusic(ScreenState::Play, "snd\\theme.ogg");
    LoadImageSlot(6, "gfx\\play2.tga", 0);
    RegisterAll(kPlayButtons);
    RegisterSlideButtons();
    buttonCount = kPlayButtonCount;
}

bool IsHit(const Button& button) {
    return button.dstX <= mouseX && mouseX <= button.dstX + button.width && button.dstY <= mouseY &&
           mouseY <= button.dstY + button.height && button.enabled > 0;
}

// The hover test: the first enabled button whose inclusive rectangle holds the pointer.
void FindHoveredButton() {
    // Only a real button is remembered, so moving from button 3 to empty space and back to 3 plays
    // no second sound.
    if (hoveredButton > 0)
        prevHoveredButton = hoveredButton;
    hoveredButton = 0;
    // Number 0 means no button. Where inclusive edges meet, the lower number wins: at y 398 menu
    // button 3 (366 + 32) is taken before button 4.
    for (int16_t i = 1; i < buttonCount; ++i) {
        if (!IsHit(buttons[i]))
            continue;
        hoveredButton = i;
        if (i != prevHoveredButton)
            overSound->Play();
        return;
    }
}

} // namespace

void RegisterMenuDifficultyButton() {
    int row = (difficulty >= 1 && difficulty <= 3) ? difficulty - 1 : 0;
    Register(kDifficultyButtons[row]);
}

// Clearing comes first because LoadImageSlot refuses an occupied slot and the old screen's buttons
// would still react.
bool EnterState() {
    for (int i = 0; i < kImageSlotCount; ++i) {
        // Slot 7 keeps its picture, which belongs to the big font and also holds the highlights of
        // two difficulty rows.
        if (i == kFontImageSlot || imageSlots[i].picture == nullptr)
            continue;
        delete imageSlots[i].picture;
        imageSlots[i].picture = nullptr;
    }
    for (Button& button : buttons)
        button.enabled = -1;
    for (ZAudioSource*& music : musicSlots) {
        delete music;
        music = nullptr;
    }
    switch (screenState) {
    case ScreenState::Menu:
        EnterMenu();
        break;
    case ScreenState::ModeSelect:
        EnterModeSelect();
        break;
    case ScreenState::Play:
        EnterPlay();
        break;
    case ScreenState::Logo:
        LoadImageSlot(10, "gfx\\logo.jpg", 0);
        break;
    }
    return true;
}

void RegisterButton(int16_t index, int16_t srcX, int16_t srcY, int16_t width, int16_t height,
                    int16_t dstX, int16_t dstY, int16_t enabled, int16_t highlight,
                    int16_t imageSlot) {
    if (index < 0 || index >= kButtonTableSize)
        return;
    // Replaces whatever the number held, which lets menu button 2 be registered again for another
    // difficulty. buttonCount is not changed.
    buttons[index] = {srcX, srcY, width, height, dstX, dstY, enabled, highlight, imageSlot};
}

void DrawHoveredButton() {
    if (hoveredButton <= 0 || hoveredButton >= kButtonTableSize)
        return;
    const Button& button = buttons[hoveredButton];
    if (button.highlight != 1 || button.imageSlot < 0 || button.imageSlot >= kImageSlotCount)
        return;
    ZGraphic* picture = imageSlots[button.imageSlot].picture;
    if (picture == nullptr)
        return;
    picture->DrawOpaque(button.srcX, button.srcY, button.srcX + button.width,
                        button.srcY + button.height, button.dstX, button.dstY, false, false);
}

bool LoadImageSlot(int32_t slot, const char* file, int16_t extra) {
    if (slot < 0 || slot >= kImageSlotCount)
        return false;
    ImageSlot& entry = imageSlots[slot];
    // An occupied slot keeps its picture and the call fails, so the old one must be freed first.
    if (entry.picture != nullptr)
        return false;
    entry.picture = new (std::nothrow) ZGraphic;
    if (entry.picture == nullptr)
        return false;
    if (!entry.picture->LoadImageFile(ZPlatform::ResolveAssetPath(file), true, true)) {
        delete entry.picture;
        entry.picture = nullptr;
        return false;
    }
    entry.frame = 0;
    entry.width = static_cast<int16_t>(entry.picture->imageWidth);
    entry.height = static_cast<int16_t>(entry.picture->imageHeight);
    entry.frameWidth = entry.width;
    entry.frameHeight = entry.height;
    entry.originX = 0;
    entry.originY = 0;
    entry.extra = extra;
    return true;
}

void DrawImageFrame(int16_t slot, int16_t x, int16_t y, int16_t mode) {
    if (slot < 0 || slot >= kImageSlotCount)
        return;
    const ImageSlot& entry = imageSlots[slot];
    if (entry.picture == nullptr)
        return;
    int column = 0;
    int row = 0;
    // Frames run left to right, then down. A width of 256 with frames of 64 gives 4 a row, so
    // frame 6 is row 1, column 2 and starts at x 128. A frame width of 0 skips the division.
    int perRow = entry.frameWidth > 0 ? entry.width / entry.frameWidth : 0;
    if (entry.frame != 0 && perRow > 0) {
        row = entry.frame / perRow;
        column = entry.frame - row * perRow;
    }
    float left = static_cast<float>(entry.frameWidth * column);
    float top = static_cast<float>(entry.frameHeight * row);
    float right = static_cast<float>(entry.frameWidth * (column + 1));
    float bottom = static_cast<float>(entry.frameHeight * (row + 1));
    if (mode == 1)
        entry.picture->DrawOpaque(left, top, right, bottom, x, y, false, false);
    else if (mode == 2)
        entry.picture->DrawBlended(left, top, right, bottom, x, y, false, false);
}

void FreeImages() {
    for (ImageSlot& entry : imageSlots) {
        delete entry.picture;
        entry.picture = nullptr;
    }
}

// Pumps at least one message even when the button is already up; a quit signal ends the wait while
// it is still held.
void WaitMouseRelease() {
    do {
        ZGameWindow::PumpOneMessage();
    } while (ZPolledInput::IsLeftButtonHeld() && !ZPlatform::QuitSignalled());
}

// A screen change made while drawing, such as the missing level's return to the menu, shows at the
// next call.
void DrawFrame() {
    switch (screenState) {
    case ScreenState::Menu:
        DrawMenu();
        break;
    case ScreenState::ModeSelect:
        DrawModeSelect();
        break;
    case ScreenState::Play:
        DrawPlayFrame();
        break;
    case ScreenState::Logo:
        RunLogoSplash();
        break;
    }
}

void HandleInput() {
    if (tutorialActive == 1)
        return;
    // This is the held state, so it stays 1 in every frame until the button is released.
    mouseClicked = ZPolledInput::IsLeftButtonHeld() ? 1 : 0;
    mouseX = ZPolledInput::PointerX();
    mouseY = ZPolledInput::PointerY();
    // Must follow the pointer update, and comes before the handlers so that they see this frame's
    // button.
    FindHoveredButton();
    switch (screenState) {
    case ScreenState::Menu:
        HandleMenuInput();
        break;
    case ScreenState::ModeSelect:
        HandleModeSelectInput();
        break;
    case ScreenState::Play:
        HandleHudInput();
        HandlePlayClicks();
        break;
    case ScreenState::Logo:
        break;
    }
}
