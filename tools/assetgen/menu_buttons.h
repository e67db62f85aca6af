// The main menu's buttons: a glossy plaque with a label, painted over the part of the menu
// background that lies behind it on the screen, at rest or lit. The menu picture and the
// difficulty pieces of the big font's picture are both cut from these renders, so the pieces
// drawn over each other line up pixel for pixel.
#pragma once

#include "tools/assetgen/raster.h"

// Where the menu buttons stand on the screen.
constexpr int menuLeft = 198;
constexpr int menuTop = 302;
// Screen position of background picture pixel (0, 0).
constexpr int backScreenX = 30;
constexpr int backScreenY = -10;

// A 256 x 32 button whose top row lies on screen row screenY.
Picture RenderMenuButton(const Picture& background, int screenY, const char* label, bool lit);

// Button 2 lit: its resting look with a lit face inside rows 10..25, the rows that the
// highlight covers at every difficulty (the average and hard highlights are 16 rows tall).
Picture RenderDifficultyButtonLit(const Picture& background, int screenY, const char* label);

// The labels of the four menu buttons; button 2's depends on the difficulty (1..3).
const char* MenuLabel(int button, int difficulty);
