// Prints moves found by the level solver, one a line: "left <row>", "right <row>", "clockwise"
// or "counterclockwise".
//
//   level_moves <level file> <most moves>
//       the shortest solution of a puzzle level file; exits 1 when the file cannot be read or
//       the level has no solution within the moves.
//   level_moves --next-clear <board> <most moves> turns|slides
//       for a board in play, the fewest moves to the next clear (the one clearing most of
//       them), with or without quarter turns. The board is 81 letters, top row first, left to
//       right: '.' empty, 'a' to 'g' the colours 1 to 7, 'k' black. Prints "done" when no
//       colour has three balls left; exits 1 when no clear is found within the moves.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/levels/solver.h"

namespace {

void PrintMoves(const levels::SearchResult& result) {
    for (int move : result.moves) {
        if (move < 9)
            std::printf("left %d\n", move);
        else if (move < 18)
            std::printf("right %d\n", move - 9);
        else
            std::printf(move == levels::kTurnClockwise ? "clockwise\n" : "counterclockwise\n");
    }
}

bool ParseBoard(const char* text, BoardCells& cells) {
    if (std::strlen(text) != static_cast<size_t>(kBoardColumns * kBoardRows))
        return false;
    for (int i = 0; i < kBoardColumns * kBoardRows; ++i) {
        const char ch = text[i];
        int16_t code = CELL_EMPTY;
        if (ch == 'k')
            code = BALL_BLACK;
        else if (ch >= 'a' && ch <= 'g')
            code = static_cast<int16_t>(ch - 'a' + 1);
        else if (ch != '.')
            return false;
        cells[i % kBoardColumns][i / kBoardColumns] = code;
    }
    return true;
}

int SolveLevel(const char* path, int most) {
    BoardCells cells;
    if (!levels::LoadLevel(path, cells)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 1;
    }
    levels::SearchResult result = levels::FindShortestSolution(cells, most);
    if (!result.solved) {
        std::fprintf(stderr, "no solution within %d moves\n", most);
        return 1;
    }
    PrintMoves(result);
    return 0;
}

int NextClear(const char* board, int most, bool turns) {
    BoardCells cells;
    if (!ParseBoard(board, cells)) {
        std::fprintf(stderr, "not a board: %s\n", board);
        return 2;
    }
    if (levels::NothingCanClear(cells)) {
        std::printf("done\n");
        return 0;
    }
    levels::SearchOptions options;
    options.allowTurns = turns;
    levels::SearchResult result = levels::FindNextClear(cells, most, options);
    if (!result.solved) {
        std::fprintf(stderr, "no clear within %d moves\n", most);
        return 1;
    }
    PrintMoves(result);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3)
        return SolveLevel(argv[1], std::atoi(argv[2]));
    if (argc == 5 && std::strcmp(argv[1], "--next-clear") == 0)
        return NextClear(argv[2], std::atoi(argv[3]), std::strcmp(argv[4], "turns") == 0);
    std::fprintf(stderr, "usage: level_moves <level file> <most moves>\n"
                         "       level_moves --next-clear <board> <most moves> turns|slides\n");
    return 2;
}
