#include "game/play_frame.h"

#include "engine/audio/audio_source.h"
#include "engine/graphics/graphic.h"
#include "engine/platform/platform.h"
#include "game/board.h"
#include "game/board_drawing.h"
#include "game/entry.h"
#include "game/evaluate.h"
#include "game/hud.h"
#include "game/moves.h"
#include "game/options.h"
#include "game/screens.h"
#include "game/sound_set.h"
#include "game/timers.h"

namespace {

constexpr int16_t kFallEnd = 34;
constexpr int16_t kClearFrames = 3;

void PlayPop() {
    popSound->Play();
}

// The fall: two pixels a step; past 34 pixels every ball over an empty cell moves down a row.
void StepFall() {
    const uint32_t now = ZPlatform::NowMilliseconds();
    if (dropOffset <= 0 || turnState != TurnState::Rest ||
        !TimerDue(now, menuTimer, (5 - gameSpeed) * 5))
        return;
    dropOffset = static_cast<int16_t>(dropOffset + 2);
    menuTimer = now;
    if (dropOffset > kFallEnd) {
        dropOffset = 0;
        if (GravityPass(grid))
            setSound->Play();
    }
}

// The clear animation: three frames, then the cells empty and new balls may come in.
void StepClear() {
    if (clearing != 1)
        return;
    const uint32_t now = ZPlatform::NowMilliseconds();
    if (TimerDue(now, slideTimer, (6 - gameSpeed) * 20)) {
        animStep = static_cast<int16_t>(animStep + 1);
        slideTimer = now;
    }
    if (animStep < kClearFrames)
        return;
    clearing = 0;
    ClearMarkedCells(grid);
    if (gameMode != GameMode::Puzzle)
        DropNewBalls(grid, ballsLeft, PlayPop);
}

// The level file could not be read: back to the menu.
bool LeftForMissingLevel() {
    if (levelMissing == 0)
        return false;
    screenState = ScreenState::Menu;
    EnterState();
    return true;
}

} // namespace

void DrawPlayFrame() {
    ZGraphic::ResetCamera();
    if (boardReady == 0) {
        SetupBoard();
        boardReady = 1;
    }
    if (LeftForMissingLevel())
        return;
    DrawPanels();
    DrawPlayButtons();
    DrawHoveredButton();
    DrawBoardBackground();
    StepFall();
    StepClear();
    if (turnState != TurnState::Rest)
        StepRotation();
    SetBoardTransform();
    DrawBalls();
    DrawSlidingRows();
    if (slideLeftRow == -1 && slideRightRow == -1 && clearing == 0 && dropOffset == 0) {
        EvaluateBoard();
        if (LeftForMissingLevel())
            return;
    }
    DrawBoardFrame();
    DrawSecondClearEffect();
    ZGraphic::ResetCamera();
    DrawBottomBar();
    DrawHud();
}
