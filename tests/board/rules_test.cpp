// The board's rules on plain grids, without a window: slides, the turn's rearrangement, line
// scoring, gravity, new balls, the random board and the level reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/board_rules.h"

namespace {

// Each test fills a 9 by 9 grid indexed [column][row], row 0 at the top, runs board rules on it
// and compares cells, marks, totals and return values. A clear goes through fixed steps:
// ScoreLines reads the cells and writes marks, MarkClearing carries the marks into the cells,
// ClearMarkedCells empties those cells, and only then can GravityPass drop balls into them. The
// tests of random rules seed std::rand, run the rule, then seed it again and replay the draws, so
// the number and order of draws are checked as well as the result.
void Fill(BoardCells& cells, int16_t code) {
    for (auto& column : cells)
        for (int16_t& cell : column)
            cell = code;
}

// A board with every cell empty.
struct Board {
    BoardCells cells;
    BoardCells marks;
    // Both grids need a fill, since int16_t cells have no starting value of their own. A mark of 0
    // means that no line has claimed the cell.
    Board() {
        Fill(cells, CELL_EMPTY);
        Fill(marks, 0);
    }
};

// Marks use the same CELL_CLEARING code as the cells, so CountCode works on either grid. A cell
// shared by two lines counts once.
int16_t CountMarks(const BoardCells& marks) {
    return CountCode(marks, CELL_CLEARING);
}

TEST(RowSlides, RowFourTurnsOneCellEachWayAndLeavesOtherRowsAlone) {
    Board board;
    for (int c = 0; c < 9; ++c) {
        board.cells[c][4] = static_cast<int16_t>(c + 1); // a b c d e f g h i as 1 .. 9
        // Row 3 holds 20 to 28, values that row 4 never has, so a slide that touched the wrong row
        // would show.
        board.cells[c][3] = static_cast<int16_t>(20 + c);
    }
    SlideRowLeft(board.cells, 4);
    for (int c = 0; c < 9; ++c) {
        // After one step left, column 0 holds 2 and column 8 holds (8 + 1) % 9 + 1 = 1, the ball
        // that left at the other end.
        EXPECT_EQ(board.cells[c][4], (c + 1) % 9 + 1) << "left, column " << c;
        EXPECT_EQ(board.cells[c][3], 20 + c);
    }
    // The first step right undoes the slide left; the second moves the starting row one further,
    // so 9 wraps round to column 0.
    SlideRowRight(board.cells, 4);
    SlideRowRight(board.cells, 4);
    const int16_t expectedRight[9] = {9, 1, 2, 3, 4, 5, 6, 7, 8};
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(board.cells[c][4], expectedRight[c]) << "right, column " << c;
}

TEST(RowSlides, EdgeRowsWrapTheEndBall) {
    Board board;
    board.cells[0][0] = 5;
    SlideRowLeft(board.cells, 0);
    EXPECT_EQ(board.cells[8][0], 5);
    EXPECT_EQ(board.cells[0][0], CELL_EMPTY);
    board.cells[8][8] = BALL_BLACK;
    SlideRowRight(board.cells, 8);
    EXPECT_EQ(board.cells[0][8], BALL_BLACK);
    EXPECT_EQ(board.cells[8][8], CELL_EMPTY);
}

// Every cell gets its own code so the whole permutation is checked.
void Number(BoardCells& cells) {
    // Codes run from 0 to 80 and name their origin: 32 is column 3, row 5, because 32 = 3 * 9 + 5.
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            cells[c][r] = static_cast<int16_t>(c * 9 + r);
}

TEST(Rearrangement, ClockwiseCarriesBottomLeftToTopLeftAndTopLeftToTopRight) {
    Board board;
    Number(board.cells);
    RearrangeClockwise(board.cells, board.marks);
    EXPECT_EQ(board.cells[0][0], 0 * 9 + 8); // was column 0, row 8
    EXPECT_EQ(board.cells[8][0], 0);         // was column 0, row 0
    EXPECT_EQ(board.cells[8][8], 8 * 9 + 0); // was column 8, row 0
    // The cell at column c, row r comes from column r, row 8 - c. Column 2, row 5 must hold 5 * 9
    // + 6 = 51, which started in column 5, row 6.
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            EXPECT_EQ(board.cells[c][r], r * 9 + (8 - c));
}

TEST(Rearrangement, CounterClockwiseCarriesTopRightToTopLeftAndUndoesClockwise) {
    Board board;
    Number(board.cells);
    RearrangeCounterClockwise(board.cells, board.marks);
    EXPECT_EQ(board.cells[0][0], 8 * 9 + 0); // was column 8, row 0
    EXPECT_EQ(board.cells[0][8], 0);         // top-left went to bottom-left
    // Turning back must restore all 81 codes, which also shows that neither turn loses or doubles
    // a cell.
    RearrangeClockwise(board.cells, board.marks);
    BoardCells numbered;
    Number(numbered);
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            EXPECT_EQ(board.cells[c][r], numbered[c][r]);
}

// Score and seconds are the totals for the whole run, summed over its middles. A middle is a ball
// with an equal neighbour on both sides along the line.
struct RunCase {
    int length;
    int16_t code;
    int16_t score;
    int16_t seconds;
};

class RunScoring : public ::testing::TestWithParam<RunCase> {};

// The run is placed across row 5 from column 2 and, separately, down column 6 from row 1.
TEST_P(RunScoring, ScoresItsWholeRunOncePerMiddleAndMarksItsCells) {
    const RunCase run = GetParam();
    // Each direction gets a new board, so marks and balls of the first run cannot join the second.
    // The longest run, 6, still fits: columns 2 to 7 or rows 1 to 6.
    for (bool across : {true, false}) {
        Board board;
        for (int i = 0; i < run.length; ++i) {
            if (across)
                board.cells[2 + i][5] = run.code;
            else
                board.cells[6][1 + i] = run.code;
        }
        // ScoreLines adds to the totals it is given, so they must start at 0 here.
        int16_t score = 0;
        int16_t seconds = 0;
        const int16_t middles = ScoreLines(board.cells, board.marks, score, seconds, nullptr);
        // The two end balls are not middles, so a run of 3 reports 1 and a run of 6 reports 4.
        EXPECT_EQ(middles, run.length - 2) << (across ? "across" : "down");
        EXPECT_EQ(score, run.score) << (across ? "across" : "down");
        EXPECT_EQ(seconds, run.seconds) << (across ? "across" : "down");
        EXPECT_EQ(CountMarks(board.marks), run.length);
        EXPECT_EQ(CountCode(board.cells, run.code), run.length) << "the scan only reads the grid";
    }
}

// Every middle scores the whole run again, so totals grow faster than length. With length n, a
// middle of a coloured run adds n * (n - 1): 6 for three, and 12 twice for four, giving 24.
// Seconds are half of that. Black gives four times the score and three times the seconds: 4 * 6 =
// 24 and 3 * 3 = 9 for three.
INSTANTIATE_TEST_SUITE_P(Table, RunScoring,
                         ::testing::Values(RunCase{3, 2, 6, 3}, RunCase{4, 5, 24, 12},
                                           RunCase{5, 7, 60, 30}, RunCase{6, 1, 120, 60},
                                           RunCase{3, BALL_BLACK, 24, 9},
                                           RunCase{4, BALL_BLACK, 96, 36}));

TEST(LineScan, AnLOfFiveScoresTwoRunsAndMarksFiveCells) {
    Board board;
    for (int i = 0; i < 3; ++i) {
        board.cells[3 + i][2] = 4; // across row 2 from column 3
        board.cells[3][2 + i] = 4; // down column 3 from row 2, sharing the corner
    }
    int16_t score = 0;
    int16_t seconds = 0;
    // The middles are column 4, row 2 and column 3, row 3. The corner ends both runs, so it is
    // scored in each but marked once: 3 + 3 - 1 = 5 cells.
    EXPECT_EQ(ScoreLines(board.cells, board.marks, score, seconds, nullptr), 2);
    EXPECT_EQ(score, 6 + 6);
    EXPECT_EQ(seconds, 3 + 3);
    EXPECT_EQ(CountMarks(board.marks), 5);
}

TEST(LineScan, RunsStopAtTheBoardEdges) {
    Board board;
    // Column 2 rows 7, 8 and column 3 rows 0, 1 are next to each other in memory only.
    board.cells[2][7] = board.cells[2][8] = 3;
    // A scan that ran on through memory would see four equal codes in a row here.
    board.cells[3][0] = board.cells[3][1] = 3;
    // Row 4 columns 7, 8 and row 5 columns 0, 1.
    board.cells[7][4] = board.cells[8][4] = 6;
    board.cells[0][5] = board.cells[1][5] = 6;
    int16_t score = 0;
    int16_t seconds = 0;
    // This call must add nothing, because the same totals and marks are used again below.
    EXPECT_EQ(ScoreLines(board.cells, board.marks, score, seconds, nullptr), 0);
    // A run that reaches the bottom and right edges is found and ends there.
    board.cells[2][6] = 3;
    // The added balls complete rows 6 to 8 of column 2 and columns 6 to 8 of row 4, three each.
    board.cells[6][4] = 6;
    EXPECT_EQ(ScoreLines(board.cells, board.marks, score, seconds, nullptr), 2);
    EXPECT_EQ(score, 12);
    EXPECT_EQ(CountMarks(board.marks), 6);
    // This cell and the next hold the same colour as a found run but lie past the edge, so they
    // must stay unmarked.
    EXPECT_EQ(board.marks[3][0], 0);
    EXPECT_EQ(board.marks[0][5], 0);
}

TEST(LineScan, BlackMatchesOnlyBlackAndEmptyCellsNeverFormLines) {
    Board board;
    board.cells[0][0] = 1;
    // Black does not stand in for a colour: 1, black, 1 is no line. The rest of the grid is full
    // of equal empty codes, and the zero result shows that they are skipped.
    board.cells[1][0] = BALL_BLACK;
    board.cells[2][0] = 1;
    board.cells[4][4] = board.cells[4][5] = 8;
    board.cells[4][6] = 1;
    int16_t score = 0;
    int16_t seconds = 0;
    EXPECT_EQ(ScoreLines(board.cells, board.marks, score, seconds, nullptr), 0);
    EXPECT_EQ(score, 0);
}

// The callback takes no argument, so it counts in this shared variable, which a test must reset
// before it scores.
int middlesSeen = 0;
void CountMiddle() {
    ++middlesSeen;
}

TEST(LineScan, CallsBackOncePerMiddleAndMarkingTurnsMarksIntoClearingCells) {
    Board board;
    for (int c = 0; c < 4; ++c)
        board.cells[c][8] = 2;
    middlesSeen = 0;
    int16_t score = 0;
    int16_t seconds = 0;
    ScoreLines(board.cells, board.marks, score, seconds, CountMiddle);
    EXPECT_EQ(middlesSeen, 2);
    // ScoreLines left the balls in place; this step overwrites the four marked ones with
    // CELL_CLEARING, and the next one turns them into empty cells.
    MarkClearing(board.cells, board.marks);
    EXPECT_EQ(CountCode(board.cells, CELL_CLEARING), 4);
    ClearMarkedCells(board.cells);
    EXPECT_EQ(CountCode(board.cells, CELL_EMPTY), 81);
}

TEST(LineScan, SumsWrapAsSixteenBitValues) {
    Board board;
    for (int c = 0; c < 9; ++c)
        board.cells[c][0] = BALL_BLACK;
    // 32700 + 2016 = 34716 is above the int16_t maximum of 32767, so the total wraps to 34716 -
    // 65536 = -30820.
    int16_t score = 32700;
    int16_t seconds = 0;
    ScoreLines(board.cells, board.marks, score, seconds, nullptr);
    // Nine blacks: 7 middles of 8 * 36 units each.
    EXPECT_EQ(score, static_cast<int16_t>(32700 + 7 * 8 * 36));
}

TEST(Gravity, TwoStackedBallsOverOneGapFallInTwoPasses) {
    Board board;
    board.cells[4][6] = 1; // upper
    board.cells[4][7] = 2; // lower, over the empty row 8
    // Only the lower ball has an empty cell under it when the pass begins. The upper one stays,
    // although row 7 is vacated during the same pass.
    EXPECT_TRUE(GravityPass(board.cells));
    EXPECT_EQ(board.cells[4][8], 2);
    EXPECT_EQ(board.cells[4][7], CELL_EMPTY);
    EXPECT_EQ(board.cells[4][6], 1);
    EXPECT_TRUE(GravityPass(board.cells));
    EXPECT_EQ(board.cells[4][7], 1);
    EXPECT_EQ(board.cells[4][6], CELL_EMPTY);
    EXPECT_FALSE(AnyBallOverEmpty(board.cells));
}

TEST(Gravity, EachPassMovesABallExactlyOneRowAndLeavesNoBlockedCell) {
    Board board;
    board.cells[1][0] = 3;
    // Eight passes take the ball from row 0 to row 8, the floor.
    for (int pass = 1; pass <= 8; ++pass) {
        GravityPass(board.cells);
        EXPECT_EQ(board.cells[1][pass], 3) << "pass " << pass;
        EXPECT_EQ(CountCode(board.cells, CELL_BLOCKED), 0);
        // Exactly 80 empty cells means the ball was neither lost nor copied on the way.
        EXPECT_EQ(CountCode(board.cells, CELL_EMPTY), 80);
    }
}

TEST(Gravity, ABallOverAClearingCellWaits) {
    Board board;
    board.cells[2][7] = 5;
    board.cells[2][8] = CELL_CLEARING;
    // A clearing cell still holds its place, so the ball above may not fall until ClearMarkedCells
    // has made that cell empty.
    EXPECT_FALSE(BallOverEmpty(board.cells, 2, 7));
    GravityPass(board.cells);
    EXPECT_EQ(board.cells[2][7], 5);
    ClearMarkedCells(board.cells);
    EXPECT_TRUE(BallOverEmpty(board.cells, 2, 7));
    GravityPass(board.cells);
    EXPECT_EQ(board.cells[2][8], 5);
}

TEST(Gravity, LandingSoundConditionLooksForAnyBallBelowTheTopRow) {
    Board board;
    board.cells[0][0] = 4;
    board.cells[0][1] = 4;
    board.cells[0][2] = 4;
    EXPECT_TRUE(GravityPass(board.cells));
    Board top;
    top.cells[3][0] = 0; // a ball of code 0 in row 0, already on a blocked column
    top.cells[3][1] = CELL_CLEARING;
    EXPECT_FALSE(GravityPass(top.cells));
    Board second;
    // No ball is below row 0 before the pass, so the true result has to take account of where this
    // one lands.
    second.cells[5][0] = 4; // falls into row 1, the first row below the top
    EXPECT_TRUE(GravityPass(second.cells));
    EXPECT_EQ(second.cells[5][1], 4);
}

// Clears the two top rows of the first `open` columns; the rest stay full.
Board OpenColumns(int open) {
    Board board;
    // One colour everywhere is harmless, since these tests never score lines.
    Fill(board.cells, 3);
    for (int c = 0; c < open; ++c)
        board.cells[c][0] = board.cells[c][1] = CELL_EMPTY;
    return board;
}

TEST(NewBalls, ThreeOpenColumnsGetNothingAndDrawNoNumbers) {
    Board board = OpenColumns(3);
    int16_t balls = 50;
    std::srand(77);
    // This records the first number of the sequence. After reseeding, the same number must still
    // come next once DropNewBalls returns, or it has drawn one.
    const int next = std::rand();
    std::srand(77);
    EXPECT_EQ(DropNewBalls(board.cells, balls, nullptr), 0);
    EXPECT_EQ(balls, 50);
    EXPECT_EQ(std::rand(), next);
}

TEST(NewBalls, FourOpenColumnsDrawOneNumberPerColumnAndOneMorePerBall) {
    for (unsigned seed = 1; seed <= 50; ++seed) {
        Board board = OpenColumns(4);
        int16_t balls = 50;
        std::srand(seed);
        const int16_t dropped = DropNewBalls(board.cells, balls, nullptr);
        // The next number is kept so that the replay can show it used up just as many draws.
        const int afterwards = std::rand();
        // Replay: only the four open columns can take a ball; the full ones still draw.
        std::srand(seed);
        int expected = 0;
        for (int c = 0; c < 9; ++c) {
            // Remainders 31 to 49 take a ball, 19 of the 50 possible. This draw is made for full
            // columns too.
            const bool take = std::rand() % 50 > 30;
            if (take && c < 4) {
                // The colour is drawn only when a ball really goes in, so a full column that
                // passes the test uses one number, not two.
                const int colour = std::rand() % 8 + 1;
                EXPECT_EQ(board.cells[c][0], colour) << "seed " << seed << " column " << c;
                ++expected;
            } else if (c < 4) {
                EXPECT_EQ(board.cells[c][0], CELL_EMPTY);
            }
        }
        EXPECT_EQ(dropped, expected);
        EXPECT_EQ(balls, 50 - expected);
        EXPECT_EQ(std::rand(), afterwards) << "seed " << seed;
    }
}

TEST(NewBalls, StopWhenNoBallIsLeft) {
    int total = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        Board board = OpenColumns(9);
        int16_t balls = 2;
        std::srand(seed);
        total += DropNewBalls(board.cells, balls, nullptr);
        EXPECT_GE(balls, 0);
        // Of 81 cells, 9 * 7 = 63 were full from the start; the other filled ones are new and must
        // equal the balls used up.
        EXPECT_EQ(9 * 9 - CountCode(board.cells, CELL_EMPTY) - 9 * 7, 2 - balls);
    }
    // Without this, the loop would also pass if no seed ever dropped a ball.
    EXPECT_GT(total, 0);
    Board board = OpenColumns(9);
    int16_t none = 0;
    EXPECT_EQ(DropNewBalls(board.cells, none, nullptr), 0);
}

TEST(RandomBoard, NoEqualNeighbourOffTheTopRowAndLeftColumnOverManySeeds) {
    // The flags gather evidence over all seeds: one equal pair along the top row and one down the
    // left column are enough to show that those pairs are allowed.
    bool topRowPair = false;
    bool leftColumnPair = false;
    bool sawBlack = false;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        std::srand(seed);
        Board board;
        FillRandomBoard(board.cells);
        for (int c = 0; c < 9; ++c) {
            for (int r = 0; r < 9; ++r) {
                const int16_t v = board.cells[c][r];
                ASSERT_GE(v, 1);
                ASSERT_LE(v, 8);
                sawBlack |= v == BALL_BLACK;
                // Cells off both edges are compared with their left and upper neighbours, so
                // column 1 is also checked against column 0, and row 1 against row 0.
                if (c > 0 && r > 0) {
                    ASSERT_NE(v, board.cells[c - 1][r]) << "seed " << seed;
                    ASSERT_NE(v, board.cells[c][r - 1]) << "seed " << seed;
                }
                if (r == 0 && c > 0)
                    topRowPair |= v == board.cells[c - 1][0];
                if (c == 0 && r > 0)
                    leftColumnPair |= v == board.cells[0][r - 1];
            }
        }
    }
    EXPECT_TRUE(topRowPair) << "row 0 is left unchecked";
    EXPECT_TRUE(leftColumnPair) << "column 0 is left unchecked";
    EXPECT_TRUE(sawBlack);
}

TEST(RandomBoard, EachAttemptDrawsColourThenBlackTest) {
    // Column 0 is never checked, so its nine cells take the first nine pairs of numbers.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::srand(seed);
        int16_t expected[9];
        for (int r = 0; r < 9; ++r) {
            // An attempt uses two numbers even when black replaces the colour, so the colour draw
            // cannot be skipped.
            int16_t colour = static_cast<int16_t>(std::rand() % 7 + 1);
            if (std::rand() % 50 < 3)
                colour = BALL_BLACK;
            expected[r] = colour;
        }
        std::srand(seed);
        Board board;
        FillRandomBoard(board.cells);
        // Later columns may need repeated attempts, which would shift the simple two-number
        // replay.
        for (int r = 0; r < 9; ++r)
            ASSERT_EQ(board.cells[0][r], expected[r]) << "seed " << seed << " row " << r;
    }
}

// Writes the text to a temporary file and reads it as a level.
int16_t ReadLevelText(const std::string& text, BoardCells& cells) {
    std::FILE* file = std::tmpfile();
    std::fputs(text.c_str(), file);
    // A stream opened for both writing and reading must be repositioned between the two, and
    // reading has to begin at the first value.
    std::rewind(file);
    // The reader leaves cells it does not reach as they are, so short levels rely on this fill.
    Fill(cells, CELL_EMPTY);
    const int16_t read = ReadLevelValues(file, cells);
    std::fclose(file);
    return read;
}

TEST(LevelReader, EvenValuesAreColoursAndOneIsEmptyRowByRow) {
    std::string text;
    for (int row = 0; row < 9; ++row)
        text += "0 2 4 6 8 10 12 14 1\n";
    BoardCells cells;
    EXPECT_EQ(ReadLevelText(text, cells), 81);
    for (int r = 0; r < 9; ++r) {
        // An even value v becomes v / 2 + 1, so 0 gives 1 and 14 gives 8. Values along a text line
        // go to successive columns.
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(cells[c][r], c + 1) << "column " << c << " row " << r;
        EXPECT_EQ(cells[8][r], CELL_EMPTY);
    }
}

TEST(LevelReader, FortyValuesFillFourRowsAndFourCells) {
    std::string text;
    // 40 = 4 * 9 + 4, so the last values fill columns 0 to 3 of row 4.
    for (int i = 0; i < 40; ++i)
        text += "6 ";
    BoardCells cells;
    EXPECT_EQ(ReadLevelText(text, cells), 40);
    EXPECT_EQ(CountCode(cells, 4), 40);
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            EXPECT_EQ(cells[c][r], r < 4 || (r == 4 && c < 4) ? 4 : CELL_EMPTY);
}

TEST(LevelReader, StopsAtTheFirstTextThatIsNotAnInteger) {
    BoardCells cells;
    // The line break does not start a new row: 8 is the third value and lands in column 2 of row
    // 0. The numbers after the word are not read.
    EXPECT_EQ(ReadLevelText("2 4\n8 junk 10 12", cells), 3);
    EXPECT_EQ(cells[0][0], 2);
    EXPECT_EQ(cells[1][0], 3);
    EXPECT_EQ(cells[2][0], 5);
    EXPECT_EQ(cells[3][0], CELL_EMPTY);
    EXPECT_EQ(CountCode(cells, CELL_EMPTY), 78);
}

TEST(LevelReader, ValuesAfterTheEightyFirstAreNeverRead) {
    std::string text;
    for (int i = 0; i < 81; ++i)
        text += "1 ";
    // A stored 0 would turn into colour 1, so 81 empty cells show that these three were left
    // alone.
    text += "0 0 0";
    BoardCells cells;
    EXPECT_EQ(ReadLevelText(text, cells), 81);
    EXPECT_EQ(CountCode(cells, CELL_EMPTY), 81);
}

TEST(LevelReader, ValuesOutsideTheMappingAreKept) {
    // Odd values other than 1, negative ones and those above 14 pass through unchanged.
    const int values[] = {3, 5, 7, 9, 15, -1, -2, -3, 16, -7};
    for (int v : values)
        EXPECT_EQ(MapLevelValue(v), v) << v;
    EXPECT_EQ(MapLevelValue(1), CELL_EMPTY);
    EXPECT_EQ(MapLevelValue(0), 1);
    EXPECT_EQ(MapLevelValue(14), BALL_BLACK);
}

} // namespace
