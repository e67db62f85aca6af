/*
 * Renders a character through FreeType, measures the bitmap, renders it again narrower if it is
 * too wide, then copies its coverage into the picture with a vertical colour gradient. Both
 * renders use the face's one glyph slot, and size and transform are settings of the face too. Two
 * threads must therefore not paint with the same face at once.
 */
#include "tools/assetgen/glyph_painter.h"

#include <algorithm>
#include <cmath>

// Renders the character with a horizontal scale; returns false when FreeType cannot.
static bool Render(FT_Face face, char character, double scaleX) {
    // FreeType matrices are 16.16 fixed point, so 1.08 becomes 70779. The transform takes effect
    // as the glyph loads, so it must be set first.
    FT_Matrix matrix = {FT_Fixed(std::lround(scaleX * 65536.0)), 0, 0, 0x10000};
    FT_Set_Transform(face, scaleX != 1.0 ? &matrix : nullptr, nullptr);
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(uint8_t(character)));
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0)
        return false;
    return FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
}

static Rgba Shade(const GlyphStyle& style, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto lerp = [t](uint8_t a, uint8_t b) { return uint8_t(std::lround(a + (b - a) * t)); };
    return {lerp(style.top.r, style.bottom.r), lerp(style.top.g, style.bottom.g),
            lerp(style.top.b, style.bottom.b), 255};
}

void PaintGlyph(Picture& picture, char character, const GlyphCell& cell, int baselineRow,
                int firstInkRow, int lastInkRow, const GlyphStyle& style, Rgba ground,
                int offsetX) {
    FT_Set_Pixel_Sizes(style.face, 0, FT_UInt(style.pixelSize));
    const int room = cell.right - cell.left; // one blank column on the right
    if (!Render(style.face, character, style.stretchX))
        return;
    int inkWidth = int(style.face->glyph->bitmap.width);
    if (inkWidth > room && inkWidth > 0) {
        // The extra 2% leaves a margin for rounding to whole pixels: 9 columns of ink in a room of
        // 7 scale by 0.762.
        Render(style.face, character, style.stretchX * double(room) / inkWidth * 0.98);
        inkWidth = int(style.face->glyph->bitmap.width);
    }
    const FT_GlyphSlot slot = style.face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int x0 = cell.left + (room - inkWidth) / 2 + offsetX;
    // bitmap_top counts rows up from the baseline: with baseline row 9 and bitmap_top 8, ink
    // starts at row 1.
    const int y0 = baselineRow - slot->bitmap_top;
    const int inkTop = style.pixelSize * 3 / 4; // about the cap height, for the shading
    const int top = std::max(cell.top, firstInkRow), bottom = std::min(cell.bottom, lastInkRow);
    for (int j = 0; j < int(bitmap.rows); ++j) {
        const int y = y0 + j;
        if (y < top || y > bottom)
            continue;
        for (int i = 0; i < int(bitmap.width); ++i) {
            const int x = x0 + i;
            if (x < cell.left || x > cell.right || !picture.Inside(x, y))
                continue;
            const uint8_t coverage = bitmap.buffer[j * bitmap.pitch + i];
            if (coverage == 0)
                continue;
            // At pixel size 11 inkTop is 8, so baseline row 9 shades from row 1 (t = 0) to row 9
            // (t = 1); descenders clamp to the bottom colour.
            const Rgba ink = Shade(style, double(y - (baselineRow - inkTop)) / inkTop);
            Rgba& p = picture.At(x, y);
            if (ground.a == 0) {
                // Keeping the larger alpha stops a faint edge from thinning ink already there.
                p = {ink.r, ink.g, ink.b, std::max(p.a, coverage)};
            } else {
                const double k = coverage / 255.0;
                auto mix = [k](uint8_t g, uint8_t c) {
                    return uint8_t(std::lround(g + (c - g) * k));
                };
                p = {mix(ground.r, ink.r), mix(ground.g, ink.g), mix(ground.b, ink.b), 255};
            }
        }
    }
    FT_Set_Transform(style.face, nullptr, nullptr);
}
