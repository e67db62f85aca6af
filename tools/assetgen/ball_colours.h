// The seven ball colours (and the black ball's body), shared by the ball sprites and the
// decorations that show balls.
#pragma once

#include "tools/assetgen/paint.h"

// Colour k = 0..6 of the seven coloured balls; 7 is the black ball.
Colour BallColour(int k);
