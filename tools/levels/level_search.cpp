// A design aid for the puzzle levels: makes random settled boards with a given number of balls
// and colours, solves each, and prints those whose shortest solution has the asked length, in
// the level table's text form. Usage: level_search balls colours moves [black] [count] [seed]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "tools/levels/solver.h"

namespace {

bool HasLine(const BoardCells& cells) {
    BoardCells copy;
    std::memcpy(copy, cells, sizeof copy);
    BoardCells marks{};
    int16_t score = 0;
    int16_t seconds = 0;
    return ScoreLines(copy, marks, score, seconds, nullptr) > 0;
}

// Balls stacked from the bottom of random columns, colours dealt in threes.
bool MakeBoard(std::mt19937& random, int balls, int colours, bool black, BoardCells& cells) {
    for (auto& column : cells)
        for (int16_t& cell : column)
            cell = CELL_EMPTY;
    // Every colour gets three balls, the rest are dealt at random.
    std::vector<int16_t> deck;
    for (int i = 0; i < balls; ++i) {
        int colour = i < 3 * colours ? i / 3 : static_cast<int>(random() % colours);
        deck.push_back(
            static_cast<int16_t>(black && colour == colours - 1 ? BALL_BLACK : colour + 1));
    }
    std::shuffle(deck.begin(), deck.end(), random);
    int height[kBoardColumns] = {};
    const int first = static_cast<int>(random() % 3);
    const int width = 5 + static_cast<int>(random() % (kBoardColumns - 4 - first));
    for (int16_t colour : deck) {
        int column = first + static_cast<int>(random() % width);
        int tries = 0;
        while (height[column] >= 6 && tries++ < 20)
            column = first + static_cast<int>(random() % width);
        if (height[column] >= 6)
            return false;
        cells[column][kBoardRows - 1 - height[column]] = colour;
        ++height[column];
    }
    return !HasLine(cells);
}

void Print(const BoardCells& cells) {
    for (int r = 0; r < kBoardRows; ++r) {
        std::printf("    \"");
        for (int c = 0; c < kBoardColumns; ++c) {
            const int16_t v = cells[c][r];
            std::printf("%c", v == CELL_EMPTY ? '.' : v == BALL_BLACK ? 'k' : 'a' + v - 1);
        }
        std::printf("\",\n");
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: level_search balls colours moves [black] [count] [seed]\n");
        return 2;
    }
    const int balls = std::atoi(argv[1]);
    const int colours = std::atoi(argv[2]);
    const int moves = std::atoi(argv[3]);
    const bool black = argc > 4 && std::atoi(argv[4]) != 0;
    const int wanted = argc > 5 ? std::atoi(argv[5]) : 1;
    std::mt19937 random(argc > 6 ? static_cast<unsigned>(std::atoi(argv[6])) : 1u);
    int found = 0;
    for (int attempt = 0; attempt < 200000 && found < wanted; ++attempt) {
        BoardCells cells;
        if (!MakeBoard(random, balls, colours, black, cells))
            continue;
        const levels::SearchResult best = levels::FindShortestSolution(cells, moves);
        if (!best.solved || static_cast<int>(best.moves.size()) != moves)
            continue;
        const bool needsTurn = !levels::FindShortestSolution(cells, moves, {false, true}).solved;
        const bool needsCascade = !levels::FindShortestSolution(cells, moves, {true, false}).solved;
        std::printf("// attempt %d: shortest %d, needs turn %d, needs cascade %d:", attempt, moves,
                    needsTurn, needsCascade);
        for (int move : best.moves)
            std::printf(" [%s]", levels::MoveName(move).c_str());
        std::printf("\n");
        Print(cells);
        std::fflush(stdout);
        ++found;
    }
    return found > 0 ? 0 : 1;
}
