#include "game/play_frame.h"

int16_t dropOffset = 0;
uint8_t clearing = 0;
int16_t animStep = 0;
uint32_t slideTimer = 0;

// The board is drawn once the engine's pictures are in.
void DrawBall(int16_t, int16_t, int16_t) {}

void DrawPlayFrame() {}
