// The pictures of the play screen in their drawing order, and the two steps of the play frame
// that draw while they animate: the balls (which start a fall) and the sliding row.
#pragma once

#include <cstdint>

// Sprite corner of a ball colour in the ball picture.
int16_t BallSpriteX(int16_t colour);
int16_t BallSpriteY(int16_t colour);

void DrawPanels();
void DrawPlayButtons();
void DrawBoardBackground();
// The board's own transform: shifted right, turned and zoomed about its middle.
void SetBoardTransform();
// Every ball at rest or falling, starting a fall over an empty cell; the first clear effect.
void DrawBalls();
// The sliding row, one pixel per step, its wrapped ball cut at the board's edges.
void DrawSlidingRows();
void DrawBoardFrame();
void DrawSecondClearEffect();
void DrawBottomBar();
