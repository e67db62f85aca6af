// The entry routine's globals and its three phases: start-up, main loop, shutdown.
#pragma once

#include <cstdint>

class ZGameWindow;
class ZFont;
class ZGraphic;

extern ZGameWindow* gameWindow;
extern int32_t prefWindowed;
extern int32_t prefOnlineScores;
extern ZFont* bigFont;
extern ZFont* smallFont;
extern ZGraphic* pointerPicture;
extern ZGraphic* hoverPointerPicture;
extern ZGraphic* pointerShadowPicture;
extern uint8_t quitRequested;
extern uint8_t openScoresPageOnExit;
// The clock at start-up; then the time of the last fall step of the play screen, the last credit
// step of the menu and the last title toggle of mode select; entering the menu stamps it.
extern uint32_t menuTimer;

// Scheme and host of the online high-score service. A compiled-in default that the environment
// variable TUMBALO_HIGHSCORE_BASE overrides (read when the program starts, see settings.h).
extern const char* highScoreBaseAddress;

// The window's title, also its class name.
extern const char* const kGameTitle;

// Start-up in its fixed order; false when the program must end at once (no window, or a
// pointer picture that cannot be made).
bool StartUp();
// One pass of the main loop; false when the loop is to be left.
bool RunMainLoopPass();
// Passes until one of them says to leave.
void RunMainLoop();
// Shutdown in its fixed order, including the high-score page when it was asked for.
void ShutDown();
// The whole program: start-up, loop, shutdown. Returns the exit code, 0 on every path.
int RunGame();
