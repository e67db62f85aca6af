// The mode-select screen: fixed pieces, the pulsing titles, hover texts and its clicks.
#pragma once

#include <cstdint>

extern uint8_t selectPulseAlt; // which of the two titles pulses
extern int16_t pulseInterval;  // ms between title steps: 10, or 750 while at full size

void DrawModeSelect();
void HandleModeSelectInput();
