#include <cstdio>

#include "engine/platform/platform.h"
#include "game/board.h"

void ReportMissingLevel(const char* fileName) {
    char text[96];
    std::snprintf(text, sizeof text, "The puzzle level file %s is missing.", fileName);
    ZPlatform::ShowMessageBox("Tumbalo", text);
}

// The closing screen is drawn once the engine's pictures are in; until then the game simply
// stays over.
void ShowPuzzleClosingScreen() {
    gameOver = 1;
}
