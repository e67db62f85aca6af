// The pieces of play2.tga, painted in two groups: the board's (balls, clear flashes, frame,
// tutorial marker) and the screen's (background strip, row arrows, rotation buttons, left
// panel buttons, bottom bar, dialog panel, name field).
#pragma once

#include "tools/assetgen/paint.h"
#include "tools/assetgen/raster.h"

// The background strip's colour on strip row `row` (1..480; screen row = row - 1). The strip
// is the same across its width, so any piece drawn over it can carry its colour exactly.
Colour StripColour(int row);

// Blends a painted piece onto play2 at (dx, dy) as if over the strip, keeping the piece's
// alpha: transparent pixels take the strip's colour, so the hovered (opaque) draw shows the
// strip itself. stripRowOffset = strip row - picture row.
void PutOverStrip(Picture& play, const Picture& piece, int dx, int dy, int stripRowOffset);

void PaintBoardPieces(Picture& play);
void PaintScreenPieces(Picture& play);
