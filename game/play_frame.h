// The play screen's frame: a new game when one is due, the falls, the clear animation and the
// new balls, the row slides, the board's turn and transform, the evaluation of settled boards,
// and every picture of the screen but the heads-up display.
#pragma once

#include <cstdint>

extern int16_t dropOffset; // pixels every falling ball is drawn below its cell; 0: no fall
extern uint8_t clearing;   // the clear animation of the CELL_CLEARING cells runs
extern int16_t animStep;   // clear frame (0 to 2) or slide offset (0 to 34)
// Time of the last clear or slide step; the turn's cost tick and the mode-select title's step
// use it too, and entering the menu stamps it.
extern uint32_t slideTimer;

// Draws one ball sprite with its top-left corner at (x, y).
void DrawBall(int16_t colour, int16_t x, int16_t y);
// The play branch of DrawFrame.
void DrawPlayFrame();
