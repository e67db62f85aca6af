/*
 * Draws the play screen from numbered picture slots, skipping a piece whose slot holds no picture.
 * Ball positions come from grid, which already holds the result of a slide while the slide is
 * being shown. The animations share animStep and dropOffset, and a finished slide sets its row to
 * -1, which hands the row back to DrawBalls. SetBoardTransform replaces the GL matrices, so it
 * must run before the parts that turn with the board.
 */
#include "game/board_drawing.h"

#include <GL/gl.h>

#include "engine/graphics/graphic.h"
#include "engine/platform/platform.h"
#include "game/board.h"
#include "game/moves.h"
#include "game/options.h"
#include "game/play_frame.h"
#include "game/screens.h"
#include "game/timers.h"

namespace {

constexpr int kBallSlot = 6;
// One cell pitch: after 34 one-pixel steps the balls stand in their new cells.
constexpr int16_t kSlideEnd = 34;
constexpr int16_t kBoardCutLeft = 166;
constexpr int16_t kBoardCutRight = 470;

ZGraphic* Picture(int slot) {
    return imageSlots[slot].picture;
}

int16_t CellX(int column) {
    return static_cast<int16_t>(kBoardLeft + kCellPitch * column);
}
int16_t CellY(int row) {
    return static_cast<int16_t>(kBoardTop + kCellPitch * row);
}

void DrawPiece(int slot, float x1, float y1, float x2, float y2, int x, int y, bool blended) {
    ZGraphic* picture = Picture(slot);
    if (picture == nullptr)
        return;
    if (blended)
        picture->DrawBlended(x1, y1, x2, y2, static_cast<short>(x), static_cast<short>(y), false,
                             false);
    else
        picture->DrawOpaque(x1, y1, x2, y2, static_cast<short>(x), static_cast<short>(y), false,
                            false);
}

void DrawClearEffect(int x, int y) {
    // The effect's pictures lie below the first five balls in the same sprite column: step 0
    // starts at 200, step 1 at 240.
    const float top = static_cast<float>(40 * (animStep + 6) - 40);
    DrawPiece(kBallSlot, 385, top, 425, top + 40, x, y, true);
}

void DrawButtonAtRest(int16_t index) {
    const Button& button = buttons[index];
    ZGraphic* picture = Picture(button.imageSlot);
    if (picture == nullptr)
        return;
    picture->DrawTransformed(button.srcX, button.srcY, button.srcX + button.width,
                             button.srcY + button.height, button.dstX, button.dstY, 0.0f, 1.0f,
                             0.7f, false, false);
}

// Part of a ball's sprite, from sprite column `from` to `to`, at board x.
void DrawBallPart(int16_t colour, int from, int to, int x, int y) {
    const float sx = BallSpriteX(colour);
    const float sy = BallSpriteY(colour);
    DrawPiece(kBallSlot, sx + from, sy, sx + to, sy + kBallSize, x, y, true);
}

void StepSlide() {
    const uint32_t now = ZPlatform::NowMilliseconds();
    // A higher gameSpeed shortens the wait between steps: speed 2 gives 18, speed 4 gives 6. At
    // most one step is taken per call, so the tests for equality with kSlideEnd cannot be jumped
    // over by a slide that starts below it.
    if (TimerDue(now, slideTimer, (5 - gameSpeed) * 6)) {
        animStep = static_cast<int16_t>(animStep + 1);
        slideTimer = now;
    }
}

// The row in grid is already slid, so each ball starts one cell to the right of its own and moves
// left: column 0 goes from 198 to 164.
void DrawLeftSlide(int16_t row) {
    StepSlide();
    const int y = CellY(row);
    for (int i = 0; i <= 7; ++i)
        if (grid[i][row] > 0)
            DrawBall(grid[i][row], static_cast<int16_t>(CellX(i + 1) - animStep),
                     static_cast<int16_t>(y));
    // The ball now in column 8 came from column 0, so it is drawn in two parts. At step 10, sprite
    // columns 12 to 35 remain at the left edge and columns 0 to 10 appear at 460, ending at the
    // right edge, 470.
    const int16_t wrapped = grid[8][row];
    if (wrapped > 0) {
        DrawBallPart(wrapped, 2 + animStep, 35, kBoardCutLeft, y);
        DrawBallPart(wrapped, 0, animStep, kBoardCutRight - animStep, y);
    }
    if (animStep == kSlideEnd)
        slideLeftRow = -1;
}

// Mirrors the left slide: each ball starts one cell to the left of its own and moves right.
void DrawRightSlide(int16_t row) {
    StepSlide();
    const int y = CellY(row);
    for (int i = 1; i <= 8; ++i)
        if (grid[i][row] > 0)
            DrawBall(grid[i][row], static_cast<int16_t>(CellX(i - 1) + animStep),
                     static_cast<int16_t>(y));
    // The ball now in column 0 left from column 8, at x 436. At step 10, sprite columns 26 to 40
    // show at the left edge and columns 0 to 24 at 446, again cut at 470.
    const int16_t wrapped = grid[0][row];
    if (wrapped > 0) {
        DrawBallPart(wrapped, 36 - animStep, 40, kBoardCutLeft, y);
        DrawBallPart(wrapped, 0, 34 - animStep, 436 + animStep, y);
    }
    if (animStep == kSlideEnd)
        slideRightRow = -1;
}

} // namespace

int16_t BallSpriteX(int16_t colour) {
    return colour < 6 ? 385 : 425;
}

// Colours 1 to 5 fill the first sprite column from 0 to 160; the second restarts at 0 with colour
// 6, so colour 8 is at 80.
int16_t BallSpriteY(int16_t colour) {
    return static_cast<int16_t>(colour < 6 ? 40 * colour - 40 : 40 * colour - 240);
}

void DrawBall(int16_t colour, int16_t x, int16_t y) {
    const float sx = BallSpriteX(colour);
    const float sy = BallSpriteY(colour);
    DrawPiece(kBallSlot, sx, sy, sx + kBallSize, sy + kBallSize, x, y, true);
}

void DrawPanels() {
    DrawPiece(kFontImageSlot, 1, 198, 151, 404, 0, 105, false);
    DrawPiece(kBallSlot, 2, 324, 152, 495, 0, 310, false);
    for (int i = 0; i < 16; ++i)
        DrawPiece(kBallSlot, 479, 1, 511, 481, 151 + 32 * i, 0, false);
}

void DrawPlayButtons() {
    // Each row has two buttons, one from 8 to 16 and one from 17 to 25.
    for (int16_t i = 0; i <= 8; ++i) {
        DrawButtonAtRest(static_cast<int16_t>(8 + i));
        DrawButtonAtRest(static_cast<int16_t>(17 + i));
    }
    DrawButtonAtRest(6);
    DrawButtonAtRest(7);
}

void DrawBoardBackground() {
    DrawPiece(kFontImageSlot, 191, 192, 511, 512, 235, 80, false);
}

// GL applies these calls to a point in reverse order: the middle (320, 240) moves to the origin,
// the board is zoomed and turned there, moved back, and last shifted right. Reordering them would
// change the point it turns about.
void SetBoardTransform() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 640, 0, 480, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(kBoardShiftX, 0, 0);
    glTranslatef(320, 240, 0);
    glRotatef(boardAngle, 0, 0, 1);
    glScalef(boardZoom, boardZoom, 0);
    glTranslatef(-320, -240, 0);
}

void DrawBalls() {
    for (int c = 0; c < kBoardColumns; ++c) {
        for (int r = 0; r < kBoardRows; ++r) {
            const int16_t cell = grid[c][r];
            const int16_t x = CellX(c);
            const int16_t y = CellY(r);
            // Sliding rows are left to DrawSlidingRows; drawing them here too would show their
            // balls twice.
            if (r != slideLeftRow && r != slideRightRow && cell >= 0) {
                if (BallOverEmpty(grid, c, r)) {
                    // The first ball found over a gap starts the fall, but not during a slide. The
                    // offset is shared, so the balls over gaps move together, while a ball resting
                    // on a falling one stays until its own lower cell is empty.
                    if (dropOffset == 0 && slideLeftRow == -1 && slideRightRow == -1)
                        dropOffset = 1;
                    DrawBall(cell, x, static_cast<int16_t>(y + dropOffset));
                } else {
                    DrawBall(cell, x, y);
                }
            }
            if (clearing == 1 && cell == CELL_CLEARING)
                DrawClearEffect(x, y);
        }
    }
}

void DrawSlidingRows() {
    if (slideLeftRow >= 0)
        DrawLeftSlide(slideLeftRow);
    if (slideRightRow >= 0)
        DrawRightSlide(slideRightRow);
}

void DrawBoardFrame() {
    DrawPiece(kBallSlot, 7, 7, 315, 315, 166, 87, true);
}

// A second copy of the effect that drifts up and left as it plays: at step 7 it is 3 pixels left
// and 4 up.
void DrawSecondClearEffect() {
    if (clearing != 1)
        return;
    for (int c = 0; c < kBoardColumns; ++c)
        for (int r = 0; r < kBoardRows; ++r)
            if (grid[c][r] == CELL_CLEARING)
                DrawClearEffect(CellX(c) - animStep / 2,
                                CellY(r) - static_cast<int>(animStep / 1.75));
}

// The middle pieces run from 214 to 610; the two ends are drawn afterwards because they overlap
// them.
void DrawBottomBar() {
    for (int i = 0; i < 6; ++i)
        DrawPiece(kBallSlot, 220, 410, 286, 476, 214 + 66 * i, 410, true);
    DrawPiece(kBallSlot, 154, 410, 220, 476, 170, 410, true);
    DrawPiece(kBallSlot, 285, 410, 351, 476, 556, 410, true);
}
