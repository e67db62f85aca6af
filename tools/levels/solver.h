// A shortest-solution search for puzzle levels. It plays the game's own rules: a move is a row
// slide or a quarter turn, and after each move the board is left to settle (lines clear, balls
// fall, new lines clear) before the next one, as a player waits for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/board_rules.h"

namespace levels {

// Moves 0 to 8 slide row r to the left, 9 to 17 row r - 9 to the right, 18 turns the board
// clockwise and 19 counter-clockwise.
constexpr int kMoveCount = 20;
constexpr int kTurnClockwise = 18;
constexpr int kTurnCounterClockwise = 19;

std::string MoveName(int move);

// What happened while the board settled after a move.
struct Settling {
    int clearRounds = 0;  // evaluations that found lines
    bool cascade = false; // a clear made balls fall into a new line that cleared too
};

// Plays the move on the board and lets the board settle.
Settling PlayMove(BoardCells& cells, int move);
// Lines clear, balls fall, until nothing moves. The frame that ends a slide evaluates the row
// where it stands, before any ball falls; firstBeforeFall says so.
Settling SettleBoard(BoardCells& cells, bool firstBeforeFall);
// No ball of colour 1 to 8 is left.
bool IsCleared(const BoardCells& cells);

struct SearchOptions {
    bool allowTurns = true;
    bool allowCascades = true;
};

struct SearchResult {
    bool solved = false;
    std::vector<int> moves;
    uint64_t positions = 0; // positions looked at
};

// A shortest solution of at most maxMoves moves, or solved == false when there is none. With
// more than one thread the moves from the start are searched side by side.
SearchResult FindShortestSolution(const BoardCells& start, int maxMoves,
                                  const SearchOptions& options = {}, int threads = 1);

// For a board that keeps being played (the random modes): the fewest moves after which a line
// clears, and of those sequences one that clears the most balls. solved == false when no line
// can be cleared within maxMoves.
SearchResult FindNextClear(const BoardCells& start, int maxMoves,
                           const SearchOptions& options = {});

// No colour has three balls left: nothing on the board can ever clear again.
bool NothingCanClear(const BoardCells& cells);

// Reads a level file in the game's own way; false when it cannot be opened.
bool LoadLevel(const std::string& path, BoardCells& cells);

} // namespace levels
