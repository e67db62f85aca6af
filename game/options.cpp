/*
 * Start values of the play options and the tutorial's timing state.
 */
#include "game/options.h"

int16_t sfxVolume = 80;
int16_t musicVolume = 99;
int16_t gameSpeed = 3;

uint32_t clockTimer = 0;
uint8_t tutorialActive = 0;
uint32_t tutorialStart = 0;
uint8_t tutorialBlink = 0;
uint32_t blinkTimer = 0;
