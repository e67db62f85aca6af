#include "game/hud.h"

// The heads-up display is not drawn yet and its input section does nothing yet: both bodies
// are filled in with the display's own code.
void DrawHud() {}

void HandleHudInput() {}
