// font.tga: the small font's glyphs, light on a transparent ground with a soft shadow, each
// in the cell its record names. Every cell's top row stays blank (in three bands it is the
// row that the band above reaches into with its tails), the baseline lies 9 rows below the
// cell's top and descenders get rows 9..11.
#include "game/glyph_tables.h"
#include "tools/assetgen/art.h"
#include "tools/assetgen/glyph_painter.h"
#include "tools/assetgen/typefaces.h"

namespace {

constexpr int smallBaseline = 9, smallPixelSize = 11;
// The cells are roomier than DejaVu's letters: widen them a little so words do not look
// spaced out.
constexpr double smallStretch = 1.08;

void PaintOne(Picture& font, char c, const GlyphCell& cell) {
    const GlyphStyle ink = {
        typefaces.bold, smallPixelSize, {255, 255, 255, 255}, {206, 216, 236, 255}, smallStretch};
    const GlyphStyle shade = {
        typefaces.bold, smallPixelSize, {0, 0, 0, 255}, {0, 0, 0, 255}, smallStretch};
    const int first = cell.top + 1, last = cell.top + 11;
    Picture shadow(font.width, font.height), glyph(font.width, font.height);
    PaintGlyph(shadow, c, cell, cell.top + smallBaseline + 1, first, last, shade, {0, 0, 0, 0}, 1);
    PaintGlyph(glyph, c, cell, cell.top + smallBaseline, first, last, ink, {0, 0, 0, 0});
    for (Rgba& p : shadow.pixels)
        p.a = uint8_t(p.a * 6 / 10);
    BlendOver(glyph, shadow, 0, 0);
    for (int y = cell.top; y <= cell.bottom; ++y)
        for (int x = cell.left; x <= cell.right; ++x)
            if (shadow.At(x, y).a != 0)
                font.At(x, y) = shadow.At(x, y);
}

} // namespace

Picture MakeSmallFont() {
    Picture font(128, 128, {0, 0, 0, 0});
    for (const ZGlyph* g = smallFontGlyphs; g->character != 0; ++g) {
        const char c = char(g->character);
        const GlyphCell cell = {g->left, g->top, g->right, g->bottom};
        if (c == ' ')
            continue;
        if (c == '"') {
            // Two apostrophe strokes: the left one inside the apostrophe's own cell (columns
            // 1..4), the right one wholly right of it (columns 5..7).
            PaintOne(font, '\'', {cell.left, cell.top, cell.left + 3, cell.bottom});
            PaintOne(font, '\'', {cell.left + 4, cell.top, cell.right, cell.bottom});
            continue;
        }
        if (c == '\'')
            continue; // painted as the double quote's left stroke
        PaintOne(font, c, cell);
    }
    return font;
}
