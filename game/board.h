// The board model: the 9 x 9 grid and its cell codes, its geometry, the game modes and the
// per-game counters; SetupBoard starts a game (a random board, or a puzzle level read from its
// file, or the closing screen once all fifteen levels are done).
#pragma once

#include <cstdint>

#include "game/board_rules.h"

// Board geometry, in board space (y down): cell (column, row) has its ball's top-left corner at
// (kBoardLeft + kCellPitch * column, kBoardTop + kCellPitch * row). Board space is the screen
// shifted kBoardShiftX pixels to the right (and turned and zoomed while the board turns).
constexpr int16_t kBoardLeft = 164;
constexpr int16_t kBoardTop = 86;
constexpr int16_t kCellPitch = 34;
constexpr int16_t kBallSize = 40;
constexpr int16_t kBoardShiftX = 76;
constexpr int16_t kLastPuzzleLevel = 15;

enum class GameMode : int16_t {
    None = 0,
    Timed = 1,
    Score = 2,
    Puzzle = 3,
};

// Both grids are indexed [column][row]; column 0 is the left, row 0 the top.
extern int16_t grid[kBoardColumns][kBoardRows];
extern int16_t scratchGrid[kBoardColumns][kBoardRows];

extern GameMode gameMode;     // chosen on the mode-select screen; 0 at start
extern int16_t difficulty;    // 1 easy, 2 average, 3 hard
extern int16_t puzzleLevel;   // 1 to 15; 16 once every level is done
extern int16_t score;         // in units; shown multiplied by 10
extern int16_t timeLeft;      // seconds on the timed mode's clock; clears add to it
extern int16_t ballsLeft;     // balls still to drop in from the top
extern int16_t movesLeft;     // moves left in the current puzzle level
extern uint8_t gameOver;      // the game or level has ended
extern uint8_t wellDone;      // every ball dropped while every colour kept three or more
extern uint8_t boardReady;    // the current game's board is set up
extern int16_t slideLeftRow;  // row whose left slide is animating, -1 for none
extern int16_t slideRightRow; // row whose right slide is animating, -1 for none
// Set when the current puzzle level's file could not be opened: the player has been told, and
// the play frame goes back to the menu instead of counting the empty board as a cleared level.
extern uint8_t levelMissing;

// Starts a new game or puzzle level from gameMode, difficulty and puzzleLevel.
void SetupBoard();
// Number of cells of grid that hold the code.
int16_t CountColour(int16_t code);

// The pieces of SetupBoard.
void SetupRandomBoard();
void SetupPuzzleLevel();
// Formats the level's file name ("gfx\level0%d.dat") into name (at least 32 chars).
void FormatLevelFileName(char* name, int16_t level);
// The modal closing screen shown after the last puzzle level (draws its own frames).
void ShowPuzzleClosingScreen();
// Tells the player that the level file could not be opened (a message box).
void ReportMissingLevel(const char* fileName);
