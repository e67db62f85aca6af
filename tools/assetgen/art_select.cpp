// select.jpg: the mode-select screen on black. Three mode pictures, three labels and their
// lit looks, the two pulsing titles and the back button with its lit look. Each lit look is
// the resting label painted lit with the same outline and moved by the offset at which the
// game draws it.
#include "tools/assetgen/art.h"
#include "tools/assetgen/ball_colours.h"
#include "tools/assetgen/paint.h"

#include <cmath>

namespace {

// A label plaque of w x h (rows 2..h-5 hold the plaque; the rest stays black).
Picture RenderLabel(int w, int h, const char* title, const char* caption, bool lit) {
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    Plaque(cr, 4.5, 2.5, w - 9, 33, 10, Hex(0x1f3358), lit);
    LabelCentredShadowed(cr, title, w / 2.0, 13.5, 15, true, lit ? palette::gold : palette::text);
    LabelCentred(cr, caption, w / 2.0, 27.5, 10, false, lit ? Hex(0xffffff) : Hex(0xcad8f2));
    Picture p = canvas.ToPicture();
    MakeOpaque(p, 0, 0, w, h);
    return p;
}

void Frame(cairo_t* cr, double x, double y, double w, double h) {
    RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 10);
    cairo_pattern_t* g = VerticalGradient(y, y + h, Hex(0x1c2a48), Hex(0x0a0f1c));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, palette::panelLine);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void PaintTimedPicture(cairo_t* cr, double x, double y, double w, double h) {
    Frame(cr, x + 2, y + 2, w - 4, h - 6);
    const double cx = x + w / 2, cy = y + h / 2 - 2, r = 36;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* face = cairo_pattern_create_radial(cx - 10, cy - 12, 4, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(face, 0, 0.95, 0.97, 1);
    cairo_pattern_add_color_stop_rgb(face, 1, 0.55, 0.62, 0.75);
    cairo_set_source(cr, face);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(face);
    SetColour(cr, palette::gold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, cx + (r - 8) * std::cos(a), cy + (r - 8) * std::sin(a));
        cairo_line_to(cr, cx + (r - 3) * std::cos(a), cy + (r - 3) * std::sin(a));
    }
    SetColour(cr, Hex(0x1a2233));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - 25);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + 16, cy + 8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    GlossySphere(cr, x + 24, y + h - 24, 11, BallColour(0));
    GlossySphere(cr, x + w - 24, y + h - 24, 11, BallColour(4));
}

void PaintScorePicture(cairo_t* cr, double x, double y, double w, double h) {
    Frame(cr, x + 2, y + 2, w - 4, h - 6);
    // A pyramid of balls with a star above.
    const int rows[3] = {4, 3, 2};
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < rows[r]; ++i) {
            const double bx = x + w / 2 + (i - (rows[r] - 1) / 2.0) * 26;
            GlossySphere(cr, bx, y + h - 22 - r * 22, 12, BallColour((r * 3 + i) % 7));
        }
    const double sx = x + w / 2, sy = y + 24;
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? 7 : 16;
        cairo_line_to(cr, sx + rr * std::cos(a), sy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    SetColour(cr, palette::gold);
    cairo_fill(cr);
}

void PaintPuzzlePicture(cairo_t* cr, double x, double y, double w, double h) {
    Frame(cr, x + 2, y + 2, w - 4, h - 6);
    // A small board with a few balls and a question mark.
    const double bx = x + 22, by = y + 14;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            RoundedRect(cr, bx + c * 20, by + r * 20, 18, 18, 4);
            SetColour(cr, Hex(0x0a0f1c));
            cairo_fill(cr);
        }
    const int balls[][3] = {{0, 3, 2}, {1, 3, 2}, {3, 3, 2}, {2, 2, 5}, {2, 3, 0}, {3, 2, 5}};
    for (const auto& b : balls)
        GlossySphere(cr, bx + b[0] * 20 + 9, by + b[1] * 20 + 9, 8, BallColour(b[2]));
    LabelCentredShadowed(cr, "?", x + w - 30, y + h / 2 - 4, 40, true, palette::gold);
}

void PaintTitle(Picture& select, int top, int h, const char* text, double size, Colour colour) {
    Canvas canvas(375, h);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    size = FittedSize(cr, text, size, true, 345);
    for (int k = 5; k >= 1; --k)
        LabelCentred(cr, text, 187.5, h / 2.0, size, true, Hex(0x3fa0ff), 0.04 * k);
    LabelCentred(cr, text, 189.5, h / 2.0 + 2, size, true, {0, 0, 0}, 0.8);
    LabelCentred(cr, text, 187.5, h / 2.0, size, true, colour);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, 375, h / 2.0 - 1);
    cairo_clip(cr);
    LabelCentred(cr, text, 187.5, h / 2.0, size, true, {1, 1, 1}, 0.45);
    cairo_restore(cr);
    Picture p = canvas.ToPicture();
    MakeOpaque(p, 0, 0, 375, h);
    CopyRect(p, 0, 0, 375, h, select, 70, top);
}

// One mode: its picture at (0, top), its label at (158, top), and the lit label's first
// litRows rows at (158, litTop), where the game's highlight lines them up with the label.
void PaintMode(Picture& select, int top, int pictureRows, int labelRows, int litTop, int litRows,
               const char* title, const char* caption,
               void (*art)(cairo_t*, double, double, double, double)) {
    Canvas canvas(158, pictureRows);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    art(cr, 0, 0, 158, pictureRows);
    Picture p = canvas.ToPicture();
    MakeOpaque(p, 0, 0, 158, pictureRows);
    CopyRect(p, 0, 0, 158, pictureRows, select, 0, top);
    const Picture rest = RenderLabel(354, labelRows, title, caption, false);
    const Picture lit = RenderLabel(354, labelRows, title, caption, true);
    CopyRect(rest, 0, 0, 354, labelRows, select, 158, top);
    CopyRect(lit, 0, 0, 354, litRows, select, 158, litTop);
}

// The back button: at rest rows 442..469, lit rows 471..498 (the lit look's last three rows,
// 499..501, stay black). The game reacts to the pointer over the whole 512 columns, so the
// plaque spans them: it lights up only where it can be seen.
void PaintBackButton(Picture& select) {
    for (int lit = 0; lit < 2; ++lit) {
        Canvas canvas(512, 28);
        cairo_t* cr = canvas.cr();
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        Plaque(cr, 2.5, 2.5, 507, 23, 9, Hex(0x243a63), lit != 0);
        LabelCentredShadowed(cr, "BACK TO MENU", 256, 14, 13, true,
                             lit ? palette::gold : palette::text);
        Picture p = canvas.ToPicture();
        MakeOpaque(p, 0, 0, 512, 28);
        CopyRect(p, 0, 0, 512, 28, select, 0, lit ? 471 : 442);
    }
}

} // namespace

Picture MakeSelect() {
    Picture select(512, 512, {0, 0, 0, 255});
    PaintMode(select, 0, 111, 41, 70, 41, "TIMED MODE", "ten minutes against the clock",
              PaintTimedPicture);
    PaintMode(select, 111, 110, 40, 181, 40, "SCORE MODE", "clear balls for the high score",
              PaintScorePicture);
    PaintMode(select, 221, 109, 40, 292, 38, "PUZZLE MODE", "fifteen levels, few moves",
              PaintPuzzlePicture);
    PaintTitle(select, 384, 50, "CHOOSE YOUR GAME", 34, palette::gold);
    PaintTitle(select, 330, 54, "SELECT A MODE", 38, Hex(0x9fe6ff));
    PaintBackButton(select);
    return select;
}
