// Screen states, the button table, the image slots and the music slots of the current screen,
// and the two per-frame routines that branch on the screen.
#pragma once

#include <cstdint>

class ZGraphic;
class ZAudioSource;

enum class ScreenState : int16_t {
    Menu = 1,
    ModeSelect = 2,
    Play = 3,
    Logo = 4,
};

// One record of the button table: the hit rectangle on the screen and the picture piece shown
// while the button is hovered.
struct Button {
    int16_t srcX;
    int16_t srcY;
    int16_t width;
    int16_t height;
    int16_t dstX;
    int16_t dstY;
    int16_t enabled;   // > 0: can be hovered and clicked; every change of screen sets -1
    int16_t highlight; // 1: the highlight picture is drawn while hovered
    int16_t imageSlot; // the slot whose picture holds the highlight
};

// One record of the image slot table.
struct ImageSlot {
    ZGraphic* picture; // null = empty; owned by the slot, except slot 7 (the big font's)
    int16_t frame;
    int16_t width;
    int16_t height;
    int16_t originX;
    int16_t originY;
    int16_t frameWidth;
    int16_t frameHeight;
    int16_t extra;
};

constexpr int kButtonTableSize = 50;
constexpr int kImageSlotCount = 100;
constexpr int kMusicSlotCount = 10;
constexpr int kFontImageSlot = 7;

// The play screen's buttons by their number in the button table.
constexpr int16_t kTutorialButton = 1;
constexpr int16_t kRestartButton = 2;
constexpr int16_t kMenuButton = 3;
constexpr int16_t kTurnLeftButton = 6;   // turns the board counter-clockwise
constexpr int16_t kTurnRightButton = 7;  // turns the board clockwise
constexpr int16_t kFirstLeftArrow = 8;   // kFirstLeftArrow + r slides row r to the left
constexpr int16_t kFirstRightArrow = 17; // kFirstRightArrow + r slides row r to the right
constexpr int16_t kPlayButtonCount = 26; // the play screen's buttonCount: the arrows end at 25

extern ScreenState screenState;
extern Button buttons[kButtonTableSize];
extern int16_t buttonCount;
extern int16_t hoveredButton;
extern int16_t prevHoveredButton;
extern int16_t mouseX;
extern int16_t mouseY;
extern uint8_t mouseClicked;
extern ImageSlot imageSlots[kImageSlotCount];
extern ZAudioSource* musicSlots[kMusicSlotCount];

// Enters the screen named by screenState: empties the tables and fills them for it.
bool EnterState();
void RegisterButton(int16_t index, int16_t srcX, int16_t srcY, int16_t width, int16_t height,
                    int16_t dstX, int16_t dstY, int16_t enabled, int16_t highlight,
                    int16_t imageSlot);
void DrawHoveredButton();
// Registers menu button 2 from the row of the current difficulty.
void RegisterMenuDifficultyButton();
bool LoadImageSlot(int32_t slot, const char* file, int16_t extra);
void DrawImageFrame(int16_t slot, int16_t x, int16_t y, int16_t mode);
void FreeImages();
void WaitMouseRelease();

// The per-frame drawing and input routines of the main loop.
void DrawFrame();
void HandleInput();
