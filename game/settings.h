// The settings file "prefs" in the program folder: 10 bytes of little-endian integers.
#pragma once

// Reads the windowed flag into prefWindowed and the online flag into prefOnlineScores. A
// missing file leaves both unchanged (0: fullscreen, offline); no value is validated.
void ReadPrefs();
