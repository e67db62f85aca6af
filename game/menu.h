// The main menu: its drawing (background, buttons, difficulty indicator, credit cycle, hover
// texts) and its clicks.
#pragma once

#include <cstdint>

extern int16_t creditStep; // credit item 0 to 4; entering the menu does not reset it

// The three credit lines (items 1 to 3 of the cycle).
extern const char* const kCreditLines[3];

void DrawMenu();
void HandleMenuInput();
