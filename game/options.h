// The play screen's options and the tutorial's timing state. Options last until the program
// ends; they are never saved.
#pragma once

#include <cstdint>

extern int16_t sfxVolume;   // effects master level, initial 80
extern int16_t musicVolume; // music master level, initial 99
extern int16_t gameSpeed;   // 1 to 5, initial 3

extern uint32_t clockTimer;    // last tick of the timed mode's clock
extern uint8_t tutorialActive; // while set, HandleInput does nothing
extern uint32_t tutorialStart; // press of the tutorial button; also stamped on entering play
extern uint8_t tutorialBlink;  // blink phase of the tutorial's arrows (shown while 0)
extern uint32_t blinkTimer;    // last blink toggle
