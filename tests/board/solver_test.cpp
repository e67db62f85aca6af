// The level solver's model of play: a slide is evaluated where it stops before anything falls,
// a turn is followed by the falls, clears chain, and the search finds shortest solutions only.
#include <gtest/gtest.h>

#include <cstring>

#include "tools/levels/solver.h"

namespace {

// Rows of text, top row first: '.' empty, 'a' to 'g' colours 1 to 7, 'k' black.
void Parse(const char* const (&rows)[9], BoardCells& cells) {
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const char ch = rows[r][c];
            cells[c][r] = static_cast<int16_t>(ch == '.'   ? CELL_EMPTY
                                               : ch == 'k' ? BALL_BLACK
                                                           : ch - 'a' + 1);
        }
}

constexpr int kRowRight = 9; // move number of "row 0 right"

TEST(SolverModel, ASlideIsEvaluatedWhereItStopsBeforeTheBallsFall) {
    // Row 7 slides right into a a a at columns 0 to 2; the a of column 2 stands over an empty
    // cell. Evaluated before the fall, the line clears; had the ball fallen first, it would not.
    const char* const rows[9] = {
        ".........", ".........", ".........", ".........", ".........",
        ".........", ".........", "aa......a", "bc......d",
    };
    BoardCells cells;
    Parse(rows, cells);
    const levels::Settling settling = levels::PlayMove(cells, kRowRight + 7);
    EXPECT_EQ(settling.clearRounds, 1);
    EXPECT_EQ(CountCode(cells, 1), 0);
    EXPECT_EQ(cells[0][8], 2);
    EXPECT_EQ(cells[8][8], 4);
}

TEST(SolverModel, ATurnLetsTheBallsFallBeforeLinesAreFound) {
    // A single row turned clockwise becomes the left column; it falls together and clears.
    const char* const rows[9] = {
        ".........", ".........", ".........", ".........", ".........",
        ".........", ".........", ".........", ".b.bbaa.a",
    };
    BoardCells cells;
    Parse(rows, cells);
    const levels::Settling settling = levels::PlayMove(cells, levels::kTurnClockwise);
    EXPECT_TRUE(levels::IsCleared(cells));
    EXPECT_EQ(settling.clearRounds, 1);
    EXPECT_FALSE(settling.cascade);
}

TEST(SolverModel, AClearThatDropsBallsIntoANewLineIsACascade) {
    // b b b clears, the a above it falls between the other two a.
    const char* const rows[9] = {
        ".........", ".........", ".........", ".........", ".........",
        ".........", ".........", "....a....", "..a.bbba.",
    };
    BoardCells cells;
    Parse(rows, cells);
    levels::Settling settling = levels::SettleBoard(cells, false);
    EXPECT_EQ(settling.clearRounds, 1) << "a . a . a is no line";
    EXPECT_FALSE(settling.cascade);
    const char* const chain[9] = {
        ".........", ".........", ".........", ".........", ".........",
        ".........", ".........", "....a....", "..aabbb..",
    };
    Parse(chain, cells);
    settling = levels::SettleBoard(cells, false);
    EXPECT_EQ(settling.clearRounds, 2);
    EXPECT_TRUE(settling.cascade);
    EXPECT_TRUE(levels::IsCleared(cells));
}

TEST(SolverSearch, FindsTheShortestSolutionAndNothingBeyondTheLimit) {
    const char* const rows[9] = {
        ".........", ".........", ".........", ".........", ".........",
        ".....b...", ".....a...", "..a..b...", ".aa..b...",
    };
    BoardCells cells;
    Parse(rows, cells);
    for (int threads : {1, 4}) {
        EXPECT_FALSE(levels::FindShortestSolution(cells, 1, {}, threads).solved);
        const levels::SearchResult best = levels::FindShortestSolution(cells, 4, {}, threads);
        ASSERT_TRUE(best.solved) << threads << " threads";
        EXPECT_EQ(best.moves.size(), 2u) << threads << " threads";
        BoardCells replay;
        std::memcpy(replay, cells, sizeof replay);
        for (int move : best.moves)
            levels::PlayMove(replay, move);
        EXPECT_TRUE(levels::IsCleared(replay)) << threads << " threads";
    }
}

TEST(SolverSearch, AColourOfTwoBallsNeverClearsAndForbiddenTurnsAreNotUsed) {
    const char* const pair[9] = {
        ".........", ".........", ".........", ".........", ".........",
        ".........", ".........", ".........", "aa.bbb...",
    };
    BoardCells cells;
    Parse(pair, cells);
    EXPECT_FALSE(levels::FindShortestSolution(cells, 4).solved);
    // a . a at columns 0, 2 and 6: no slide of the row closes the gaps; one turn stacks it.
    const char* const gaps[9] = {
        ".........", ".........", ".........", ".........", ".........",
        ".........", ".........", ".........", "a.a...a..",
    };
    Parse(gaps, cells);
    const levels::SearchResult any = levels::FindShortestSolution(cells, 2);
    ASSERT_TRUE(any.solved);
    ASSERT_EQ(any.moves.size(), 1u);
    EXPECT_GE(any.moves[0], levels::kTurnClockwise);
    EXPECT_FALSE(levels::FindShortestSolution(cells, 3, {false, true}).solved);
    EXPECT_FALSE(levels::FindShortestSolution(cells, 3, {false, true}, 3).solved);
}

} // namespace
