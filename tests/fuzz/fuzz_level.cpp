// The puzzle level reader over any file: at most 81 values are stored, row by row from the
// top, and every cell past the last value read stays empty.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game/board_rules.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzz::WriteScratchFile("gfx/level01.dat", data, size);
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        std::abort();
    BoardCells cells;
    for (auto& column : cells)
        for (int16_t& cell : column)
            cell = CELL_EMPTY;
    int16_t stored = ReadLevelValues(file, cells);
    std::fclose(file);
    if (stored < 0 || stored > kBoardColumns * kBoardRows)
        std::abort();
    for (int i = stored; i < kBoardColumns * kBoardRows; ++i)
        if (cells[i % kBoardColumns][i / kBoardColumns] != CELL_EMPTY)
            std::abort();
    return 0;
}
