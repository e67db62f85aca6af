/*
 * Defines the globals that the screens, the board, the moves and the options share, and puts them
 * back to their start values on demand. One macro table lists type, name and start value, and two
 * small macros expand it, once into definitions and once into assignments, so the two cannot drift
 * apart. A new row is therefore defined and reset alike, while a global defined outside the table
 * must be reset by hand, as the three arrays are.
 */
#include "game/game_state.h"

#include <cstring>

#include "game/board.h"
#include "game/entry.h"
#include "game/menu.h"
#include "game/mode_select.h"
#include "game/moves.h"
#include "game/options.h"
#include "game/play_frame.h"
#include "game/screens.h"

// Each value of the game's state with its start value, once: the definitions below and
// ResetGameState both expand this table. The three tables (grid, scratchGrid, buttons) start
// all zero and are defined and cleared on their own.
#define TUMBALO_GAME_STATE(X)                                                                      \
    /* screens.h */                                                                                \
    X(ScreenState, screenState, ScreenState::Logo)                                                 \
    X(int16_t, buttonCount, 0)                                                                     \
    X(int16_t, hoveredButton, 0)                                                                   \
    X(int16_t, prevHoveredButton, 0)                                                               \
    X(int16_t, mouseX, 0)                                                                          \
    X(int16_t, mouseY, 0)                                                                          \
    X(uint8_t, mouseClicked, 0)                                                                    \
    /* board.h */                                                                                  \
    X(GameMode, gameMode, GameMode::None)                                                          \
    X(int16_t, difficulty, 1)                                                                      \
    X(int16_t, puzzleLevel, 1)                                                                     \
    X(int16_t, score, 0)                                                                           \
    X(int16_t, timeLeft, 0)                                                                        \
    X(int16_t, ballsLeft, 0)                                                                       \
    X(int16_t, movesLeft, 0)                                                                       \
    X(uint8_t, gameOver, 0)                                                                        \
    X(uint8_t, wellDone, 0)                                                                        \
    X(uint8_t, boardReady, 0)                                                                      \
    X(int16_t, slideLeftRow, 0)                                                                    \
    X(int16_t, slideRightRow, 0)                                                                   \
    X(uint8_t, levelMissing, 0)                                                                    \
    /* moves.h */                                                                                  \
    X(TurnState, turnState, TurnState::Rest)                                                       \
    X(float, boardAngle, 0.0f)                                                                     \
    X(float, boardZoom, 1.0f)                                                                      \
    X(int16_t, scoreFloor, 0)                                                                      \
    X(int16_t, timeFloor, 0)                                                                       \
    /* play_frame.h */                                                                             \
    X(int16_t, dropOffset, 0)                                                                      \
    X(uint8_t, clearing, 0)                                                                        \
    X(int16_t, animStep, 0)                                                                        \
    X(uint32_t, slideTimer, 0)                                                                     \
    /* options.h */                                                                                \
    X(int16_t, sfxVolume, 80)                                                                      \
    X(int16_t, musicVolume, 99)                                                                    \
    X(int16_t, gameSpeed, 3)                                                                       \
    X(uint32_t, clockTimer, 0)                                                                     \
    X(uint8_t, tutorialActive, 0)                                                                  \
    X(uint32_t, tutorialStart, 0)                                                                  \
    X(uint8_t, tutorialBlink, 0)                                                                   \
    X(uint32_t, blinkTimer, 0)                                                                     \
    /* menu.h, mode_select.h */                                                                    \
    X(int16_t, creditStep, 0)                                                                      \
    X(uint8_t, selectPulseAlt, 0)                                                                  \
    X(int16_t, pulseInterval, 0)                                                                   \
    /* entry.h */                                                                                  \
    X(int32_t, prefWindowed, 0)                                                                    \
    X(int32_t, prefOnlineScores, 0)                                                                \
    X(uint8_t, quitRequested, 0)                                                                   \
    X(uint8_t, openScoresPageOnExit, 0)                                                            \
    X(uint32_t, menuTimer, 0)

// Turns a row into a definition, for example the difficulty row into int16_t difficulty = 1; and
// so on down the table. The rows carry no semicolon, so it has to come from here.
#define TUMBALO_DEFINE_STATE(type, name, start) type name = start;
TUMBALO_GAME_STATE(TUMBALO_DEFINE_STATE)
#undef TUMBALO_DEFINE_STATE

int16_t grid[kBoardColumns][kBoardRows] = {};
// Working space of the line scan: EvaluateBoard zeroes it on each call, ScoreLines marks cells in
// it and MarkClearing carries the marks to grid. Kept apart from grid because one ball can belong
// to a horizontal and a vertical run at once.
int16_t scratchGrid[kBoardColumns][kBoardRows] = {};
// Arrays cannot be assigned as a whole, so this one and the two grids do not fit the table's name
// = start form.
Button buttons[kButtonTableSize] = {};

// The preferences go to 0 too, so prefWindowed and prefOnlineScores lose whatever was read into
// them. Time stamps become 0 rather than the current clock: TimerDue with now 5000, stamp 0 and
// interval 100 is true at once, since 5000 is more than 100.
void ResetGameState() {
// The type is left unused on purpose: with it each row would declare a local variable that hides
// the global, and the global would keep its old value.
#define TUMBALO_RESET_STATE(type, name, start) name = start;
    TUMBALO_GAME_STATE(TUMBALO_RESET_STATE)
#undef TUMBALO_RESET_STATE
    std::memset(grid, 0, sizeof grid);
    // Zero means unmarked here, as MarkClearing looks for CELL_CLEARING, which is -1. In grid,
    // cleared just above, zero is not an empty cell: CELL_EMPTY is -2, and BallOverEmpty takes 0
    // as a ball.
    std::memset(scratchGrid, 0, sizeof scratchGrid);
    // Clears the whole table, not just the first buttonCount entries. This works only while Button
    // is plain data; a member such as std::string would have its insides overwritten.
    std::memset(buttons, 0, sizeof buttons);
}
