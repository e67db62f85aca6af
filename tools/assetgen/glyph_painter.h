// Letters one character from a FreeType face into a cell of a picture: hinted, anti-aliased,
// its baseline at a given row, centred in the cell's width less one blank column on the right,
// squeezed sideways when it would not fit, and clipped to the cell.
#pragma once

#include "tools/assetgen/raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

struct GlyphCell {
    int left, top, right, bottom; // inclusive
};

struct GlyphStyle {
    FT_Face face;
    int pixelSize;
    Rgba top;        // colour of the ink's top row
    Rgba bottom;     // colour at the baseline
    double stretchX; // horizontal scale of the outlines (1 = as designed)
};

// Coverage is written as alpha over `ground` when ground.a is 0 (transparent pictures), else
// the ink is blended onto the opaque ground colour. `firstInkRow` keeps the ink at or below
// that row (shared blank rows above it).
void PaintGlyph(Picture& picture, char character, const GlyphCell& cell, int baselineRow,
                int firstInkRow, int lastInkRow, const GlyphStyle& style, Rgba ground,
                int offsetX = 0);
