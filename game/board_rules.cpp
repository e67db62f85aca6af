/*
 * Holds the board rules as functions on grids passed in by the caller, with std::rand as the only
 * outside state. Clearing takes separate steps: ScoreLines records runs in a second grid,
 * MarkClearing copies those marks to the board, and ClearMarkedCells empties them. GravityPass
 * then lowers balls one row per call, so a long fall needs repeated calls.
 */
#include "game/board_rules.h"

#include <cstdlib>

namespace {

constexpr int kLastColumn = kBoardColumns - 1;
constexpr int kLastRow = kBoardRows - 1;

int16_t Add16(int16_t value, int amount) {
    return static_cast<int16_t>(value + amount);
}

// Follows the run through the middle (column, row), across or down, back to its first cell and
// on to its last, never past the board's edges.
void FindRunEnds(const BoardCells& cells, int column, int row, bool across, int& first, int& last) {
    const int16_t code = cells[column][row];
    const int lastIndex = across ? kLastColumn : kLastRow;
    auto at = [&](int index) { return across ? cells[index][row] : cells[column][index]; };
    first = across ? column : row;
    while (first > 0 && at(first - 1) == code)
        --first;
    last = across ? column : row;
    while (last < lastIndex && at(last + 1) == code)
        ++last;
}

// Scores every cell of the run, k counted from 0 at its first cell, and marks it.
void ScoreRun(const BoardCells& cells, BoardCells& marks, int column, int row, bool across,
              int16_t& score, int16_t& timeLeft) {
    int first = 0;
    int last = 0;
    FindRunEnds(cells, column, row, across, first, last);
    // Later cells are worth more: three balls give 2 * (0 + 1 + 2) = 6 score and 3 time. Three
    // black ones add 18 and 6 to that, making 24 and 9.
    for (int index = first; index <= last; ++index) {
        const int k = index - first;
        const int c = across ? index : column;
        const int r = across ? row : index;
        if (cells[c][r] == BALL_BLACK) {
            timeLeft = Add16(timeLeft, 2 * k);
            score = Add16(score, 6 * k);
        }
        // The mark goes to the other grid so that the cell keeps its colour for a run crossing it.
        marks[c][r] = CELL_CLEARING;
        score = Add16(score, 2 * k);
        timeLeft = Add16(timeLeft, k);
    }
}

} // namespace

void SlideRowLeft(BoardCells& cells, int16_t row) {
    const int16_t taken = cells[0][row];
    // Moves upward through the columns so that each cell is read before it is overwritten;
    // SlideRowRight goes downward for the same reason.
    for (int column = 1; column <= kLastColumn; ++column)
        cells[column - 1][row] = cells[column][row];
    cells[kLastColumn][row] = taken;
}

void SlideRowRight(BoardCells& cells, int16_t row) {
    const int16_t taken = cells[kLastColumn][row];
    for (int column = kLastColumn - 1; column >= 0; --column)
        cells[column + 1][row] = cells[column][row];
    cells[0][row] = taken;
}

// A quarter turn: the top-left cell (0, 0) ends at (8, 0) and the bottom-left (0, 8) at (0, 0).
// The copy in work is needed because cells is overwritten during the turn, and the index swap
// relies on the board being square.
void RearrangeClockwise(BoardCells& cells, BoardCells& work) {
    for (int c = 0; c < kBoardColumns; ++c)
        for (int r = 0; r < kBoardRows; ++r)
            work[c][r] = cells[c][r];
    for (int c = 0; c < kBoardColumns; ++c)
        for (int r = 0; r < kBoardRows; ++r)
            cells[c][r] = work[r][kLastColumn - c];
}

// The opposite quarter turn: the top-left cell (0, 0) ends at (0, 8). The previous contents of
// work are lost.
void RearrangeCounterClockwise(BoardCells& cells, BoardCells& work) {
    for (int c = 0; c < kBoardColumns; ++c)
        for (int r = 0; r < kBoardRows; ++r)
            work[c][r] = cells[c][r];
    for (int c = 0; c < kBoardColumns; ++c)
        for (int r = 0; r < kBoardRows; ++r)
            cells[c][r] = work[kLastRow - r][c];
}

int16_t CountCode(const BoardCells& cells, int16_t code) {
    int16_t count = 0;
    for (int c = 0; c < kBoardColumns; ++c)
        for (int r = 0; r < kBoardRows; ++r)
            if (cells[c][r] == code)
                ++count;
    return count;
}

// Finds runs by their middles, cells with an equal neighbour on both sides, and returns the number
// of middles, not of runs. Marks are only added, so marks must come in without old ones, or
// MarkClearing would clear those cells too.
int16_t ScoreLines(const BoardCells& cells, BoardCells& marks, int16_t& score, int16_t& timeLeft,
                   void (*onMiddle)()) {
    int16_t middles = 0;
    for (int c = 0; c < kBoardColumns; ++c) {
        for (int r = 0; r < kBoardRows; ++r) {
            const int16_t code = cells[c][r];
            // Only empty cells are passed over; other equal codes in a line count as a run.
            if (code == CELL_EMPTY)
                continue;
            const bool across = c >= 1 && c <= kLastColumn - 1 && cells[c - 1][r] == code &&
                                cells[c + 1][r] == code;
            if (across) {
                ++middles;
                if (onMiddle != nullptr)
                    onMiddle();
                // The whole run is scored once per middle, so length pays off: four in a row have
                // two middles and score 12 twice, 24 in all.
                ScoreRun(cells, marks, c, r, true, score, timeLeft);
            }
            // Tested separately from across, so the centre of a cross counts as two middles and
            // scores both runs.
            const bool down =
                r >= 1 && r <= kLastRow - 1 && cells[c][r - 1] == code && cells[c][r + 1] == code;
            if (down) {
                ++middles;
                if (onMiddle != nullptr)
                    onMiddle();
                ScoreRun(cells, marks, c, r, false, score, timeLeft);
            }
        }
    }
    return middles;
}

void MarkClearing(BoardCells& cells, const BoardCells& marks) {
    for (int c = 0; c < kBoardColumns; ++c)
        for (int r = 0; r < kBoardRows; ++r)
            if (marks[c][r] == CELL_CLEARING)
                cells[c][r] = CELL_CLEARING;
}

void ClearMarkedCells(BoardCells& cells) {
    for (int c = 0; c < kBoardColumns; ++c)
        for (int r = 0; r < kBoardRows; ++r)
            if (cells[c][r] == CELL_CLEARING)
                cells[c][r] = CELL_EMPTY;
}

bool BallOverEmpty(const BoardCells& cells, int column, int row) {
    // The row test comes first and keeps the last row from reading below the grid.
    return row < kLastRow && cells[column][row] >= 0 && cells[column][row + 1] == CELL_EMPTY;
}

bool AnyBallOverEmpty(const BoardCells& cells) {
    for (int c = 0; c < kBoardColumns; ++c)
        for (int r = 0; r < kLastRow; ++r)
            if (BallOverEmpty(cells, c, r))
                return true;
    return false;
}

// Lowers by one row the balls that had an empty cell directly below; a ball resting on one of them
// waits for the next pass.
bool GravityPass(BoardCells& cells) {
    for (int c = 0; c < kBoardColumns; ++c) {
        for (int r = 0; r < kLastRow; ++r) {
            // For a ball at row 0 above empty cells: it moves to row 1 and row 2 is blocked, so
            // the test at row 1 finds no empty cell and the ball stops there.
            if (cells[c][r + 1] != CELL_EMPTY || cells[c][r] < 0)
                continue;
            cells[c][r + 1] = cells[c][r];
            cells[c][r] = CELL_EMPTY;
            // The ball just moved must not move again when the next row is tested.
            if (r + 2 <= kLastRow && cells[c][r + 2] == CELL_EMPTY)
                cells[c][r + 2] = CELL_BLOCKED;
        }
    }
    // The temporary blocks must become empty again before returning. The result tells whether a
    // ball lies below the top row, not whether one moved.
    bool ballBelowTop = false;
    for (int c = 0; c < kBoardColumns; ++c) {
        for (int r = 0; r < kBoardRows; ++r) {
            if (cells[c][r] == CELL_BLOCKED)
                cells[c][r] = CELL_EMPTY;
            if (r >= 1 && cells[c][r] > 0)
                ballBelowTop = true;
        }
    }
    return ballBelowTop;
}

int16_t CountOpenColumns(const BoardCells& cells) {
    int16_t open = 0;
    for (int c = 0; c < kBoardColumns; ++c)
        if (cells[c][0] == CELL_EMPTY && cells[c][1] == CELL_EMPTY)
            ++open;
    return open;
}

int16_t DropNewBalls(BoardCells& cells, int16_t& ballsLeft, void (*onBall)()) {
    // At least four columns must have their top two cells empty before new balls come.
    if (CountOpenColumns(cells) <= 3 || ballsLeft <= 0)
        return 0;
    int16_t dropped = 0;
    for (int c = 0; c < kBoardColumns; ++c) {
        // Values 31 to 49 pass, 19 of 50, so a call can drop nothing. Unlike the count above, a
        // column needs just its top cell empty.
        if (std::rand() % 50 > 30 && ballsLeft > 0 && cells[c][0] == CELL_EMPTY) {
            cells[c][0] = static_cast<int16_t>(std::rand() % 8 + 1);
            if (onBall != nullptr)
                onBall();
            --ballsLeft;
            ++dropped;
        }
    }
    return dropped;
}

void FillRandomBoard(BoardCells& cells) {
    for (int c = 0; c < kBoardColumns; ++c) {
        for (int r = 0; r < kBoardRows; ++r) {
            for (;;) {
                int16_t colour = static_cast<int16_t>(std::rand() % 7 + 1);
                // Three of 50 rolls replace the colour with black.
                if (std::rand() % 50 < 3)
                    colour = BALL_BLACK;
                cells[c][r] = colour;
                // The first row and column accept what was rolled, so lines of three can already
                // exist there. Other cells are rolled again until they differ from the left and
                // upper neighbours, which rules out ready-made lines elsewhere.
                if (c == 0 || r == 0)
                    break;
                if (colour != cells[c - 1][r] && colour != cells[c][r - 1])
                    break;
            }
        }
    }
}

std::string LevelFileName(int level) {
    // The zero is fixed, not padding: level 3 gives level03.dat and level 10 gives level010.dat.
    return "level0" + std::to_string(level) + ".dat";
}

int16_t MapLevelValue(int value) {
    if (value == 1)
        return CELL_EMPTY;
    // Even values 0 to 14 become the ball codes 1 to 8, for example 6 becomes 4; values outside
    // both cases pass through unchanged.
    if (value >= 0 && value <= 14 && value % 2 == 0)
        return static_cast<int16_t>(value / 2 + 1);
    return static_cast<int16_t>(value);
}

int16_t ReadLevelValues(std::FILE* file, BoardCells& cells) {
    int16_t count = 0;
    int value = 0;
    // Stops at 81 values, at the end of the file or at the first text that is not a number; cells
    // not reached keep what they held.
    while (count < kBoardColumns * kBoardRows && std::fscanf(file, "%d", &value) == 1) {
        // The file runs row by row while the grid is indexed by column first: value number 10,
        // counted from 0, goes to column 1, row 1.
        cells[count % kBoardColumns][count / kBoardColumns] = MapLevelValue(value);
        ++count;
    }
    return count;
}
