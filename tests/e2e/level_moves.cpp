// Prints the shortest solution of a puzzle level file, one move per line, as the level solver
// finds it: "left <row>", "right <row>", "clockwise" or "counterclockwise".
//
//   level_moves <level file> <most moves>
//
// Exits 1 when the file cannot be read or the level has no solution within the moves.
#include <cstdio>
#include <cstdlib>

#include "tools/levels/solver.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: level_moves <level file> <most moves>\n");
        return 2;
    }
    BoardCells cells;
    if (!levels::LoadLevel(argv[1], cells)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    levels::SearchResult result = levels::FindShortestSolution(cells, std::atoi(argv[2]));
    if (!result.solved) {
        std::fprintf(stderr, "no solution within %s moves\n", argv[2]);
        return 1;
    }
    for (int move : result.moves) {
        if (move < 9)
            std::printf("left %d\n", move);
        else if (move < 18)
            std::printf("right %d\n", move - 9);
        else
            std::printf(move == levels::kTurnClockwise ? "clockwise\n" : "counterclockwise\n");
    }
    return 0;
}
