// The board's rules as plain functions on a grid, with no drawing and no sound, so that the
// game, its tests and the level solver all run the very same steps.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

constexpr int kBoardColumns = 9;
constexpr int kBoardRows = 9;

// Cell codes. 1 to 7 are the colours.
constexpr int16_t BALL_BLACK = 8;
constexpr int16_t CELL_CLEARING = -1;
constexpr int16_t CELL_EMPTY = -2;
constexpr int16_t CELL_BLOCKED = -3;

using BoardCells = int16_t[kBoardColumns][kBoardRows];

// Row slides: the row turns one cell to the left (column 0 wraps to column 8) or to the right
// (column 8 wraps to column 0).
void SlideRowLeft(BoardCells& cells, int16_t row);
void SlideRowRight(BoardCells& cells, int16_t row);

// The rearrangement at the end of a quarter turn, through the work grid. Clockwise on the
// screen: new[c][r] = old[r][8 - c]; counter-clockwise: new[c][r] = old[8 - r][c].
void RearrangeClockwise(BoardCells& cells, BoardCells& work);
void RearrangeCounterClockwise(BoardCells& cells, BoardCells& work);

// Number of cells that hold the code.
int16_t CountCode(const BoardCells& cells, int16_t code);

// The line scan: every middle of a run of three or more equal codes (horizontal test first,
// then vertical, column by column, row by row) scores its whole run into score and timeLeft and
// marks the run's cells CELL_CLEARING in marks. onMiddle (may be null) runs once per middle,
// before the run is scored. Returns the number of middles found.
int16_t ScoreLines(const BoardCells& cells, BoardCells& marks, int16_t& score, int16_t& timeLeft,
                   void (*onMiddle)());
// Every cell marked CELL_CLEARING in marks becomes CELL_CLEARING in cells.
void MarkClearing(BoardCells& cells, const BoardCells& marks);
// Every CELL_CLEARING cell becomes CELL_EMPTY.
void ClearMarkedCells(BoardCells& cells);

// True when the cell holds a ball (0 or more) and the cell below it is CELL_EMPTY.
bool BallOverEmpty(const BoardCells& cells, int column, int row);
// True when any ball stands over an empty cell.
bool AnyBallOverEmpty(const BoardCells& cells);
// One gravity pass: every ball over an empty cell moves down exactly one row. Returns true when
// afterwards any cell of rows 1 to 8 holds a value above 0 (the landing sound's condition).
bool GravityPass(BoardCells& cells);

// Columns whose rows 0 and 1 are both empty.
int16_t CountOpenColumns(const BoardCells& cells);
// New balls from the top after a clear: when more than three columns are open and balls are
// left, each column takes a ball with rand() % 50 > 30 (colour rand() % 8 + 1) while balls are
// left and its top cell is empty. onBall (may be null) runs per new ball. Returns the count.
int16_t DropNewBalls(BoardCells& cells, int16_t& ballsLeft, void (*onBall)());

// The random board of the timed and score modes: column by column, top to bottom; each attempt
// makes exactly two rand() calls; a cell off row 0 and column 0 must differ from its left and
// upper neighbours.
void FillRandomBoard(BoardCells& cells);

// The file name of puzzle level n in the gfx folder: "level0" and the number, so level 12 is
// "level012.dat".
std::string LevelFileName(int level);
// A level file's value as a cell code: 1 is empty, an even 0 to 14 is colour v / 2 + 1,
// anything else is kept.
int16_t MapLevelValue(int value);
// Reads up to 81 decimal integers row by row from the top into cells (which the caller has
// emptied); stops at the end of the file or at the first text that is not an integer.
// Returns the number of values stored.
int16_t ReadLevelValues(std::FILE* file, BoardCells& cells);
