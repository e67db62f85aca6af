// The level solver's model of play: a slide is evaluated where it stops before anything falls,
// a turn is followed by the falls, clears chain, and the search finds shortest solutions only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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

int BallsOn(const BoardCells& cells) {
    int balls = 0;
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            balls += cells[c][r] > 0 ? 1 : 0;
    return balls;
}

// Every sequence of exactly `length` moves in which only the last one clears: the most balls
// such a sequence clears (0 when none does).
int MostClearedAtLength(const BoardCells& cells, int length) {
    int most = 0;
    const int before = BallsOn(cells);
    for (int move = 0; move < levels::kMoveCount; ++move) {
        BoardCells next;
        std::memcpy(next, cells, sizeof next);
        levels::PlayMove(next, move);
        const int cleared = before - BallsOn(next);
        if (length == 1)
            most = std::max(most, cleared);
        else if (cleared == 0)
            most = std::max(most, MostClearedAtLength(next, length - 1));
    }
    return most;
}

// Random boards of the random modes, cut down to their lowest rows so that clears lie some
// moves away: the plan is no longer than needed, only its last move clears, and no sequence
// of its length clears more.
TEST(SolverNextClear, PlansTheFewestMovesToTheBiggestClear) {
    int longest = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::srand(seed);
        BoardCells cells;
        FillRandomBoard(cells);
        const int keep = 2 + static_cast<int>(seed % 3);
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9 - keep; ++r)
                cells[c][r] = CELL_EMPTY;
        const levels::SearchResult plan = levels::FindNextClear(cells, 3);
        if (!plan.solved) {
            EXPECT_EQ(MostClearedAtLength(cells, 1) + MostClearedAtLength(cells, 2), 0)
                << "seed " << seed;
            continue;
        }
        const int length = static_cast<int>(plan.moves.size());
        longest = std::max(longest, length);
        for (int shorter = 1; shorter < length; ++shorter)
            EXPECT_EQ(MostClearedAtLength(cells, shorter), 0) << "seed " << seed;
        BoardCells replay;
        std::memcpy(replay, cells, sizeof replay);
        int cleared = 0;
        for (int i = 0; i < length; ++i) {
            const int before = BallsOn(replay);
            levels::PlayMove(replay, plan.moves[i]);
            cleared = before - BallsOn(replay);
            if (i + 1 < length) {
                EXPECT_EQ(cleared, 0) << "seed " << seed << ", move " << i;
            }
        }
        EXPECT_GT(cleared, 0) << "seed " << seed;
        EXPECT_EQ(cleared, MostClearedAtLength(cells, length)) << "seed " << seed;
    }
    EXPECT_GE(longest, 2) << "the boards should include clears more than one move away";
}

TEST(SolverNextClear, TheEndOfAGameAndClearsOutOfReach) {
    // Two of each colour: the random modes end here.
    const char* const pairs[9] = {
        ".........", ".........", ".........", ".........", ".........",
        ".........", ".........", "abcdefgk.", "abcdefgk.",
    };
    BoardCells cells;
    Parse(pairs, cells);
    EXPECT_TRUE(levels::NothingCanClear(cells));
    EXPECT_FALSE(levels::FindNextClear(cells, 3).solved);
    // Three a with gaps no slide closes: only a turn lines them up.
    const char* const gaps[9] = {
        ".........", ".........", ".........", ".........", ".........",
        ".........", ".........", ".........", "a.a...a..",
    };
    Parse(gaps, cells);
    EXPECT_FALSE(levels::NothingCanClear(cells));
    EXPECT_FALSE(levels::FindNextClear(cells, 4, {false, true}).solved);
    const levels::SearchResult turn = levels::FindNextClear(cells, 4);
    ASSERT_TRUE(turn.solved);
    ASSERT_EQ(turn.moves.size(), 1u);
    EXPECT_GE(turn.moves[0], levels::kTurnClockwise);
}

} // namespace
