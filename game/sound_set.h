// The nine sound effects, loaded once at start-up and kept for the whole run.
#pragma once

class ZAudioSource;

extern ZAudioSource* clickSound;
extern ZAudioSource* overSound;
extern ZAudioSource* turnSound;
extern ZAudioSource* clearSound;
extern ZAudioSource* swirlSound;
extern ZAudioSource* popSound;
extern ZAudioSource* setSound;
extern ZAudioSource* moveSound;
extern ZAudioSource* levelupSound;

// Creates and loads the nine effects (level 100, no loop, one voice) and sets the master levels.
void LoadSounds();
// Deletes the nine effects.
void FreeSounds();
