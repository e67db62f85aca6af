/*
 * Applies the player's moves to the board and charges for them. HandlePlayClicks sends a click to
 * one handler, and clicks are ignored while a turn runs. A slide changes the grid at once, whereas
 * a turn merely starts in ClickTurn: StepRotation then advances it one degree per call, drains its
 * cost towards floors fixed at the click, and rearranges the grid at the end.
 */
#include "game/moves.h"

#include "engine/audio/audio_source.h"
#include "engine/graphics/graphic.h"
#include "engine/platform/platform.h"
#include "game/board.h"
#include "game/fade.h"
#include "game/options.h"
#include "game/play_frame.h"
#include "game/screens.h"
#include "game/sound_set.h"
#include "game/timers.h"

namespace {

constexpr float kZoomStep = 0.03f;
constexpr float kSmallestZoom = 0.6f;
constexpr float kQuarterTurn = 90.0f;

// The turn's zoom falls over its first 15 degrees and rises over its last 15.
void StepZoomAndAngle() {
    // Clockwise angles are negative, so the sign is flipped to get 0 to 90 degrees travelled in
    // either direction.
    const float travelled = turnState == TurnState::Clockwise ? -boardAngle : boardAngle;
    if (travelled < 15.0f)
        boardZoom -= kZoomStep;
    if (travelled > 75.0f)
        boardZoom += kZoomStep;
    // The clamps absorb the overshoot: 14 steps of 0.03 from 1.0 reach 0.58, held at 0.6, and the
    // 14 steps after 75 degrees would reach 1.02, held at 1.0.
    if (boardZoom < kSmallestZoom)
        boardZoom = kSmallestZoom;
    if (boardZoom > 1.0f)
        boardZoom = 1.0f;
    boardAngle += turnState == TurnState::Clockwise ? -1.0f : 1.0f;
}

// The turn's cost, one unit or second per tick, never below the floors set at the click.
void DrainTurnCost() {
    const uint32_t now = ZPlatform::NowMilliseconds();
    // Speed 1 gives a tick every 125 ms and speed 5 every 25 ms. A speed of 6 or more would break
    // the interval.
    const bool tick = TimerDue(now, slideTimer, (6 - gameSpeed) * 25);
    if (gameMode == GameMode::Score) {
        if (tick) {
            --score;
            slideTimer = now;
        }
        if (score < 0)
            score = 0;
        if (score < scoreFloor)
            score = scoreFloor;
    } else if (gameMode == GameMode::Timed) {
        if (tick) {
            --timeLeft;
            slideTimer = now;
        }
        // TickClock lowers timeLeft too, so the floor catches the combined loss.
        if (timeLeft < timeFloor)
            timeLeft = timeFloor;
    }
}

// A turn needs at least 26 seconds, 10 units of score (100 points shown) or one move. Both drains
// therefore start with a floor of 0 or higher.
bool TurnAffordable() {
    switch (gameMode) {
    case GameMode::Timed:
        return timeLeft > 25;
    case GameMode::Score:
        return score > 9;
    case GameMode::Puzzle:
        return movesLeft > 0;
    default:
        return false;
    }
}

} // namespace

void StepRotation() {
    StepZoomAndAngle();
    DrainTurnCost();
    // The exact comparison works because the angle moves in whole degrees, which a float holds
    // exactly. A fractional step could miss 90 and never finish the turn.
    const bool clockwiseDone = turnState == TurnState::Clockwise && boardAngle == -kQuarterTurn;
    const bool counterDone = turnState == TurnState::CounterClockwise && boardAngle == kQuarterTurn;
    if (!clockwiseDone && !counterDone)
        return;
    if (clockwiseDone)
        RearrangeClockwise(grid, scratchGrid);
    else
        RearrangeCounterClockwise(grid, scratchGrid);
    // The angle returns to 0 together with the rearranged grid; doing one without the other would
    // show the board a quarter turn off.
    turnState = TurnState::Rest;
    boardAngle = 0.0f;
}

void RestartGame() {
    // Does not refill the board itself; it just marks it as not ready.
    boardReady = 0;
    blinkTimer = ZPlatform::NowMilliseconds();
    swirlSound->Play();
    WaitMouseRelease();
}

void LeaveForMenu() {
    clickSound->Play();
    ZGraphic::ResetCamera();
    turnSound->Play();
    FadeOutScreen(); // grabs the screen as last shown and fades it out
    screenState = ScreenState::Menu;
    EnterState();
}

void ClickTurn(TurnState direction) {
    if (gameOver != 0)
        return;
    // The floors are taken before any drain: a score of 42 may fall to 32, and 100 seconds to 75.
    scoreFloor = static_cast<int16_t>(score - 10);
    timeFloor = static_cast<int16_t>(timeLeft - 25);
    if (dropOffset == 0 && TurnAffordable()) {
        // Puzzle mode pays its move here at once; the other modes pay during the turn.
        if (gameMode == GameMode::Puzzle)
            --movesLeft;
        turnState = direction;
        boardZoom = 1.0f;
        boardAngle = 0.0f;
        turnSound->Play();
    }
    WaitMouseRelease();
}

void ClickSlide(int16_t row, bool toLeft) {
    // A negative row number means that no row is sliding. One slide at a time is accepted, and
    // none while dropOffset is not 0.
    const bool free = slideLeftRow < 0 && slideRightRow < 0 && dropOffset == 0 && gameOver == 0;
    if (!free || (gameMode == GameMode::Puzzle && movesLeft <= 0))
        return;
    moveSound->Play();
    animStep = 0;
    if (gameMode == GameMode::Puzzle)
        --movesLeft;
    slideTimer = ZPlatform::NowMilliseconds();
    if (toLeft) {
        slideLeftRow = row;
        SlideRowLeft(grid, row);
    } else {
        slideRightRow = row;
        SlideRowRight(grid, row);
    }
    // A slide costs one unit, 10 points shown. Unlike a turn it is allowed at score 0, where the
    // clamp below keeps the score from going negative.
    if (gameMode == GameMode::Score)
        --score;
    if (score < 0)
        score = 0;
    WaitMouseRelease();
}

void HandlePlayClicks() {
    if (mouseClicked == 0 || hoveredButton <= 0 || turnState != TurnState::Rest)
        return;
    // Arrow numbers are a base plus the row: kFirstLeftArrow + 3 slides row 3 to the left, and
    // kFirstRightArrow + 3 slides it to the right.
    const int16_t button = hoveredButton;
    if (button == kRestartButton)
        RestartGame();
    else if (button == kMenuButton)
        LeaveForMenu();
    else if (button == kTurnLeftButton)
        ClickTurn(TurnState::CounterClockwise);
    else if (button == kTurnRightButton)
        ClickTurn(TurnState::Clockwise);
    else if (button >= kFirstLeftArrow && button < kFirstRightArrow)
        ClickSlide(static_cast<int16_t>(button - kFirstLeftArrow), true);
    else if (button >= kFirstRightArrow && button < kFirstRightArrow + kBoardRows)
        ClickSlide(static_cast<int16_t>(button - kFirstRightArrow), false);
}
