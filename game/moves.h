// The moves of the play screen: the clicks on restart, menu, the two turn buttons and the 18
// row arrows, and the frame-by-frame quarter turn of the board.
#pragma once

#include <cstdint>

enum class TurnState : int16_t {
    Rest = 0,
    Clockwise = 1,
    CounterClockwise = 2,
};

extern TurnState turnState;
extern float boardAngle;   // degrees: 0 to -90 clockwise, 0 to +90 counter-clockwise
extern float boardZoom;    // 0.6 to 1.0 while turning, 1.0 at rest
extern int16_t scoreFloor; // the lowest score the running turn may drain to
extern int16_t timeFloor;  // the lowest timeLeft the running turn may drain to

// One frame of the quarter turn: zoom and angle, the cost drain, and at 90 degrees the
// rearrangement of the board.
void StepRotation();
// The play screen's clicks that act on the game (after the display's own input section).
void HandlePlayClicks();

// The pieces of HandlePlayClicks, one per button group.
void RestartGame();
void LeaveForMenu();
void ClickTurn(TurnState direction);
void ClickSlide(int16_t row, bool toLeft);
