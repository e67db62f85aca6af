// The game's settings: the file "prefs" in the program folder (10 bytes of little-endian
// integers) and the online high-score service's base address.
#pragma once

// Reads the windowed flag into prefWindowed and the online flag into prefOnlineScores. A
// missing file leaves both unchanged (0: fullscreen, offline); no value is validated.
void ReadPrefs();

// The high-score service's scheme and host: the environment variable TUMBALO_HIGHSCORE_BASE when
// it holds a web address (http:// or https://), else the compiled-in service. Anything else
// (empty, another scheme, an option-like text) falls back, so the value can never make the
// browser launcher open a local file or read an option.
const char* HighScoreBaseFromEnvironment();
