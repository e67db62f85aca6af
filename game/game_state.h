// The game's state as a whole: every global the screens, the board and the options keep (each
// declared in the header of the code it belongs to) back at its program-start value in one call.
#pragma once

// Puts every value of the game's state back to the value it has when the program starts. The
// resources that start-up makes and shutdown releases (the window, the fonts, the pointer
// pictures, the sound effects, the image and music slots) are not touched.
void ResetGameState();
