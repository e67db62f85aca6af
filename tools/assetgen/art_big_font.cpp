// font2.jpg: the big font's glyph cells on the one glyph background colour (black), the two
// bar glyphs and the speed bar, the menu's average/hard difficulty pieces, the three mode
// panels, the options panel with its heading frame (which is also the counter frame) and the
// board background with its 9 x 9 sockets.
#include "game/glyph_tables.h"
#include "tools/assetgen/art.h"
#include "tools/assetgen/glyph_painter.h"
#include "tools/assetgen/menu_buttons.h"
#include "tools/assetgen/paint.h"
#include "tools/assetgen/play_pieces.h"
#include "tools/assetgen/typefaces.h"

#include <cmath>

namespace {

// Big glyphs: the baseline lies 14 rows below a cell's top (caps fill rows 1..13 of the cell,
// tails and the comma reach below).
constexpr int bigBaseline = 14, bigPixelSize = 17;

void PaintGlyphs(Picture& font) {
    const GlyphStyle style = {
        typefaces.bold, bigPixelSize, {255, 246, 214, 255}, {255, 186, 72, 255}, 1.0};
    for (const ZGlyph* g = bigFontGlyphs; g->character != 0; ++g) {
        const char c = char(g->character);
        if (c == ' ' || c == '@' || c == '#')
            continue;
        const int bandTop = g->top;
        // The cell's top row stays glyph background, like the gaps between the cells.
        PaintGlyph(font, c, {g->left, g->top, g->right, g->bottom}, bandTop + bigBaseline,
                   g->top + 1, g->bottom, style, {0, 0, 0, 255});
    }
}

// One lit bar segment in (x, y)-(x + w, y + h), leaving its last column black.
void Segment(cairo_t* cr, double x, double y, double w, double h, Colour c, bool lit) {
    RoundedRect(cr, x + 0.5, y + 1, w - 1.5, h - 2, 1.5);
    const Colour top = lit ? Mix(c, {1, 1, 1}, 0.45) : Scale(c, 0.22);
    const Colour bottom = lit ? c : Scale(c, 0.12);
    cairo_pattern_t* p = VerticalGradient(y, y + h, top, bottom);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

const Colour effectsColour = Hex(0x2fd67a), musicColour = Hex(0x6f8cff);

Colour SpeedColour(int s) {
    static const uint32_t c[5] = {0x3fd06a, 0x9ad23a, 0xf0c93a, 0xff8a2a, 0xff4a3a};
    return Hex(c[s]);
}

void PaintBarGlyphs(cairo_t* cr) {
    Segment(cr, 175, 20, 8, 19, musicColour, true);   // "@"
    Segment(cr, 187, 20, 8, 19, effectsColour, true); // "#"
    for (int s = 0; s < 5; ++s) {
        const int x = s == 0 ? 205 : 228 + 18 * (s - 1), w = s == 0 ? 23 : 18;
        Segment(cr, x, 20, w, 18, SpeedColour(s), true);
    }
}

// The menu's button 2 at average (right half) and hard (left half): the lit looks (rows
// 48..63) and the resting looks (rows 64..81), cut from the same renders as menu.jpg.
void PaintDifficultyPieces(Picture& font, const Picture& background) {
    for (int d = 2; d <= 3; ++d) {
        const int x = d == 2 ? 256 : 0;
        const Picture rest = RenderMenuButton(background, 336, MenuLabel(2, d), false);
        const Picture lit = RenderDifficultyButtonLit(background, 336, MenuLabel(2, d));
        CopyRect(rest, 0, 9, 256, 18, font, x, 64); // screen rows 345..362
        CopyRect(lit, 0, 10, 256, 16, font, x, 48); // screen rows 346..361
    }
}

void PanelBox(cairo_t* cr, double x, double y, double w, double h) {
    RoundedRect(cr, x + 1.25, y + 1.25, w - 2.5, h - 2.5, 10);
    cairo_pattern_t* body = VerticalGradient(y, y + h, Hex(0x1d2740), Hex(0x0c1120));
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    SetColour(cr, palette::panelLine);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// A black well with a rim; its inside carries the glyph background.
void Well(cairo_t* cr, double x, double y, double w, double h, double radius) {
    RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, radius);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x6d84b0));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Mode panel at (x, 87): a title, an icon and the black well for the number at rows 74..90.
void PaintModePanel(cairo_t* cr, double x, const char* title, int icon) {
    const double y = 87;
    PanelBox(cr, x, y, 150, 105);
    LabelCentredShadowed(cr, title, x + 75, y + 16, 13, true, palette::gold);
    const double cx = x + 75, cy = y + 44;
    if (icon == 0) { // a clock
        cairo_arc(cr, cx, cy, 14, 0, 2 * M_PI);
        SetColour(cr, Hex(0xdfe8ff));
        cairo_fill_preserve(cr);
        SetColour(cr, palette::gold);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx, cy - 9);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + 6, cy + 3);
        SetColour(cr, Hex(0x1a2233));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else if (icon == 1) { // a star
        cairo_new_path(cr);
        for (int i = 0; i < 10; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 6.5 : 15;
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        cairo_close_path(cr);
        SetColour(cr, palette::gold);
        cairo_fill(cr);
    } else { // a small grid of sockets
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                RoundedRect(cr, cx - 14 + c * 10, cy - 14 + r * 10, 8, 8, 2);
                SetColour(cr, (r + c) % 2 ? palette::accent : Hex(0x3a4a6a));
                cairo_fill(cr);
            }
    }
    Well(cr, x + 16, y + 70, 118, 24, 8);
}

// The capsule that frames the options heading and the play screen's counter: ends in
// columns 11..24 and 123..138, a middle (25..122) that is the same in every column, and a
// black inside on rows 202..220.
void PaintCounterFrame(cairo_t* cr) {
    // Outside the capsule: the play backdrop's colours (screen rows 25..49 are strip rows
    // 26..50), which also sit well on the options panel.
    for (int k = 0; k < 25; ++k) {
        cairo_rectangle(cr, 11, 199 + k, 128, 1);
        SetColour(cr, StripColour(26 + k));
        cairo_fill(cr);
    }
    RoundedRect(cr, 11.75, 199.75, 126.5, 23.5, 10);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill_preserve(cr);
    cairo_pattern_t* rim = VerticalGradient(199, 224, Hex(0xb8c8ee), Hex(0x3a4c74));
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
}

// The options panel (font2 (1, 198)-(151, 404), on screen at (0, 105)): the heading frame,
// and dark troughs with unlit segments where the two volume bars and the speed bar are drawn.
void PaintOptionsPanel(cairo_t* cr) {
    PanelBox(cr, 1, 198, 150, 206);
    PaintCounterFrame(cr);
    // Screen (x, y) is font2 (x + 1, y + 93).
    const double barTop[2] = {150 + 93, 200 + 93};
    const Colour barColour[2] = {effectsColour, musicColour};
    for (int b = 0; b < 2; ++b) {
        Well(cr, 21, barTop[b] - 4, 108, 27, 5);
        for (int i = 0; i < 10; ++i)
            Segment(cr, 26 + 10 * i, barTop[b], 8, 19, barColour[b], false);
    }
    Well(cr, 21, 250 + 93 - 4, 105, 26, 5);
    for (int s = 0; s < 5; ++s) {
        const int x = s == 0 ? 26 : 49 + 18 * (s - 1), w = s == 0 ? 23 : 18;
        Segment(cr, x, 250 + 93, w, 18, SpeedColour(s), false);
    }
}

// The board background (font2 (191, 192)-(511, 512), on screen at (235, 80)): the corners
// carry the play backdrop's colours; 9 x 9 sockets sit where the balls rest.
void PaintBoardBackground(cairo_t* cr) {
    const double x0 = 191, y0 = 192;
    for (int k = 0; k < 320; ++k) { // screen row 80 + k shows strip row 81 + k
        const Colour c = StripColour(81 + k);
        cairo_rectangle(cr, x0, y0 + k, 320, 1);
        SetColour(cr, c);
        cairo_fill(cr);
    }
    RoundedRect(cr, x0 + 1, y0 + 1, 318, 318, 14);
    cairo_pattern_t* body = VerticalGradient(y0, y0 + 320, Hex(0x1a2438), Hex(0x0f1524));
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    SetColour(cr, Hex(0x33456a));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            // A ball of cell (c, r) has its centre at screen (258 + 34c, 104 + 34r).
            const double cx = x0 + 23 + 34 * c, cy = y0 + 24 + 34 * r;
            cairo_arc(cr, cx, cy, 15.5, 0, 2 * M_PI);
            cairo_pattern_t* socket = cairo_pattern_create_radial(cx, cy - 4, 2, cx, cy, 16);
            cairo_pattern_add_color_stop_rgb(socket, 0, 0.03, 0.04, 0.07);
            cairo_pattern_add_color_stop_rgb(socket, 0.8, 0.06, 0.08, 0.13);
            cairo_pattern_add_color_stop_rgb(socket, 1, 0.22, 0.28, 0.40);
            cairo_set_source(cr, socket);
            cairo_fill(cr);
            cairo_pattern_destroy(socket);
        }
}

} // namespace

Picture MakeBigFont(const Picture& background) {
    Canvas canvas(512, 512);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    PaintBarGlyphs(cr);
    PaintModePanel(cr, 1, "TIME LEFT", 0);
    PaintModePanel(cr, 152, "SCORE", 1);
    PaintModePanel(cr, 303, "PUZZLE LEVEL", 2);
    PaintOptionsPanel(cr);
    PaintBoardBackground(cr);
    Picture font = canvas.ToPicture();
    MakeOpaque(font, 0, 0, 512, 512);
    PaintDifficultyPieces(font, background);
    PaintGlyphs(font);
    return font;
}
