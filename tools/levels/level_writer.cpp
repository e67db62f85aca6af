// Writes the fifteen puzzle level files into the program's gfx folder, in the game's level
// format: nine lines of nine decimal values, 1 for an empty cell and 2 x (colour - 1) for a ball.
// Usage: level_writer <gfx folder>
#include <cstdio>
#include <string>

#include "game/board_rules.h"
#include "tools/levels/level_table.h"

namespace {

int FileValue(char cell) {
    if (cell == 'k')
        return 14;
    if (cell >= 'a' && cell <= 'g')
        return 2 * (cell - 'a');
    return 1;
}

bool WriteLevel(const std::string& folder, int level) {
    const std::string path = folder + "/" + LevelFileName(level);
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        std::fprintf(stderr, "level_writer: cannot write %s\n", path.c_str());
        return false;
    }
    for (int row = 0; row < 9; ++row) {
        const char* text = levels::kLevelRows[level - 1][row];
        for (int column = 0; column < 9; ++column)
            std::fprintf(file, column == 0 ? "%d" : " %d", FileValue(text[column]));
        std::fputc('\n', file);
    }
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: level_writer <gfx folder>\n");
        return 2;
    }
    for (int level = 1; level <= levels::kLevelCount; ++level)
        if (!WriteLevel(argv[1], level))
            return 1;
    return 0;
}
