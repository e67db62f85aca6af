// The game's two glyph tables: constant data compiled into the game and into the asset
// generator, which draws each glyph into the cell its record names.
#pragma once

#include "engine/graphics/font.h"

// The small font's 80 glyphs, cut from "gfx\font.tga"; a record of zeros ends the table.
extern const ZGlyph smallFontGlyphs[];

// The big font's 55 glyphs, cut from "gfx\font2.jpg"; a record of zeros ends the table.
extern const ZGlyph bigFontGlyphs[];
