// The program's entry routine: start-up, the main loop and shutdown of the game. There are no
// command-line options; the exit code is 0 on every path.
#include "game/entry.h"

int main() {
    return RunGame();
}
