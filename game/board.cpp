/*
 * Prepares the shared game state for a new game. SetupBoard resets the flags common to the modes,
 * then either fills the grid at random or loads a puzzle level.
 */
#include "game/board.h"

#include <cstdio>

#include "engine/platform/platform.h"

void SetupBoard() {
    slideLeftRow = -1;
    slideRightRow = -1;
    gameOver = 0;
    wellDone = 0;
    levelMissing = 0;
    // Gives 50, 100 or 150 balls for difficulty 1, 2 or 3.
    ballsLeft = static_cast<int16_t>(50 * difficulty);
    switch (gameMode) {
    case GameMode::Timed:
    case GameMode::Score:
        SetupRandomBoard();
        break;
    case GameMode::Puzzle:
        SetupPuzzleLevel();
        break;
    default:
        break;
    }
}

int16_t CountColour(int16_t code) {
    return CountCode(grid, code);
}

void SetupRandomBoard() {
    score = 0;
    timeLeft = 600;
    FillRandomBoard(grid);
}

void FormatLevelFileName(char* name, int16_t level) {
    std::snprintf(name, 32, "gfx\\%s", LevelFileName(level).c_str());
}

void SetupPuzzleLevel() {
    // Past level 15 the closing screen runs to its end here, and the grid and movesLeft stay as
    // they were.
    if (puzzleLevel > kLastPuzzleLevel) {
        ShowPuzzleClosingScreen();
        return;
    }
    // A file with fewer than 81 values leaves the remaining cells empty.
    for (auto& column : grid)
        for (int16_t& cell : column)
            cell = CELL_EMPTY;
    char name[32];
    FormatLevelFileName(name, puzzleLevel);
    std::FILE* file = ZPlatform::OpenFileForReading(ZPlatform::ResolveAssetPath(name), "r");
    if (file != nullptr) {
        ReadLevelValues(file, grid);
        std::fclose(file);
    } else {
        // An empty board would count as a completed level: say so and end the game instead.
        levelMissing = 1;
        gameOver = 1;
        ReportMissingLevel(name);
    }
    // The level number is also its move allowance: level 7 gives 7 moves.
    movesLeft = puzzleLevel;
}
