// play2.tga, screen pieces: the background strip, the row arrows and rotation buttons (drawn
// faded at rest and opaque when hovered), the lower left panel with its three buttons and
// their lit looks, the bottom bar, the dialog panel and the name field.
#include "tools/assetgen/art.h"
#include "tools/assetgen/play_pieces.h"

#include <algorithm>
#include <cmath>

Colour StripColour(int row) {
    const double t = std::clamp((row - 1) / 479.0, 0.0, 1.0);
    Colour c = Mix(Hex(0x182238), Hex(0x080b14), t);
    // A faint line under every board row keeps the backdrop from looking flat.
    if ((row - 86) % 34 == 0)
        c = Scale(c, 1.18);
    return c;
}

void PutOverStrip(Picture& play, const Picture& piece, int dx, int dy, int stripRowOffset) {
    for (int y = 0; y < piece.height; ++y) {
        const Colour s = StripColour(dy + y + stripRowOffset);
        for (int x = 0; x < piece.width; ++x) {
            const Rgba p = piece.At(x, y);
            const double a = p.a / 255.0;
            auto mix = [a](uint8_t c, double g) {
                return uint8_t(std::lround(std::clamp(c * a + g * 255.0 * (1 - a), 0.0, 255.0)));
            };
            play.At(dx + x, dy + y) = {mix(p.r, s.r), mix(p.g, s.g), mix(p.b, s.b), p.a};
        }
    }
}

namespace {

void PaintStrip(Picture& play) {
    for (int row = 1; row < 481; ++row) {
        const Colour c = StripColour(row);
        for (int x = 479; x < 511; ++x)
            play.At(x, row) = {uint8_t(std::lround(c.r * 255)), uint8_t(std::lround(c.g * 255)),
                               uint8_t(std::lround(c.b * 255)), 255};
    }
}

// A row arrow, 32 x 33, pointing left or right; its two outer columns on the side facing the
// other arrow stay transparent (the two arrows share them in the picture).
Picture RowArrow(bool left) {
    Canvas canvas(32, 33);
    cairo_t* cr = canvas.cr();
    const double x = left ? 2.5 : 3.5;
    RoundedRect(cr, x, 3.5, 26, 26, 7);
    cairo_pattern_t* body = VerticalGradient(3, 30, Hex(0x35507e), Hex(0x16223c));
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    SetColour(cr, palette::accent, 0.9);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    const double cx = x + 13, cy = 16.5, s = left ? -1 : 1;
    cairo_move_to(cr, cx + s * 6.5, cy);
    cairo_line_to(cr, cx - s * 4.5, cy - 7);
    cairo_line_to(cr, cx - s * 4.5, cy + 7);
    cairo_close_path(cr);
    cairo_pattern_t* tip = VerticalGradient(cy - 7, cy + 7, Hex(0xe8fbff), Hex(0x3fb8ff));
    cairo_set_source(cr, tip);
    cairo_fill(cr);
    cairo_pattern_destroy(tip);
    return canvas.ToPicture();
}

// A rotation button: a glossy disc with a curved arrow around it, turning clockwise or not.
// The disc sits toward the board-facing side so the button's far top corner stays empty.
Picture RotationButton(bool clockwise) {
    Canvas canvas(86, 67);
    cairo_t* cr = canvas.cr();
    const double cx = clockwise ? 52 : 33, cy = 33, r = 27;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - 8, cy - 10, 3, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.30, 0.45, 0.72);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.07, 0.11, 0.22);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    SetColour(cr, palette::accent, 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The curved arrow.
    const double ar = 15, a0 = -M_PI * 0.15, a1 = a0 + M_PI * 1.45;
    const double tipAngle = clockwise ? a1 : a0;
    cairo_arc(cr, cx, cy, ar, a0, a1);
    SetColour(cr, Hex(0xe8fbff));
    cairo_set_line_width(cr, 4.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    const double tx = cx + ar * std::cos(tipAngle), ty = cy + ar * std::sin(tipAngle);
    // Tangent along the direction of travel.
    const double d = clockwise ? 1 : -1;
    const double ux = -std::sin(tipAngle) * d, uy = std::cos(tipAngle) * d;
    const double nx = std::cos(tipAngle), ny = std::sin(tipAngle);
    cairo_move_to(cr, tx + ux * 8, ty + uy * 8);
    cairo_line_to(cr, tx + nx * 7 - ux * 2, ty + ny * 7 - uy * 2);
    cairo_line_to(cr, tx - nx * 7 - ux * 2, ty - ny * 7 - uy * 2);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Gloss.
    cairo_save(cr);
    cairo_translate(cr, cx, cy - r * 0.45);
    cairo_scale(cr, r * 0.75, r * 0.45);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, cy - r, 0, cy);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.3);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0);
    cairo_set_source(cr, gloss);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);
    return canvas.ToPicture();
}

// A dark glass panel with a light rim.
void GlassPanel(cairo_t* cr, double x, double y, double w, double h, double radius, double alpha,
                double rimWidth = 1.5) {
    RoundedRect(cr, x, y, w, h, radius);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(body, 0, 0.13, 0.18, 0.29, alpha);
    cairo_pattern_add_color_stop_rgba(body, 1, 0.04, 0.06, 0.11, alpha);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    SetColour(cr, palette::panelLine);
    cairo_set_line_width(cr, rimWidth);
    cairo_stroke(cr);
}

// The lower left panel (play2 (2, 324)-(152, 495), on screen at (0, 310)) with its three
// buttons at rest, and the three lit looks at (155, 322 + 30k), each lined up with its resting
// look 141 columns to the left and 7 rows down.
void PaintLeftPanel(Picture& play) {
    Canvas canvas(150, 171);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    GlassPanel(cr, 1.25, 1.25, 147.5, 168.5, 10, 1.0);
    Picture panel = canvas.ToPicture();
    MakeOpaque(panel, 0, 0, 150, 171);
    static const char* const labels[3] = {"TUTORIAL", "RESTART", "MENU"};
    for (int k = 0; k < 3; ++k) {
        const int restX = 12, restY = 5 + 30 * k; // play2 (14, 329 + 30k)
        for (int lit = 0; lit < 2; ++lit) {
            Picture button(120, 25);
            CopyRect(panel, restX, restY, 120, 25, button, 0, 0);
            Canvas face(120, 25);
            Plaque(face.cr(), 2.5, 1.5, 115, 22, 8, Hex(0x243a63), lit != 0);
            LabelCentredShadowed(face.cr(), labels[k], 60, 12.5, 12, true,
                                 lit ? palette::gold : palette::text);
            BlendOver(face.ToPicture(), button, 0, 0);
            if (lit)
                CopyRect(button, 0, 0, 120, 25, play, 155, 322 + 30 * k);
            else
                CopyRect(button, 0, 0, 120, 25, panel, restX, restY);
        }
    }
    CopyRect(panel, 0, 0, 150, 171, play, 2, 324);
}

// The bottom bar (ends and a middle that repeats), the dialog panel (ends and a repeating
// body) and the name field: each painted as one rounded shape whose middle columns are all
// alike, so the repeated pieces join without seams. On the screen the bar's ends are blended
// over parts of the middles, so its body is opaque and its top and bottom rims fill whole
// rows: a pixel blended twice then looks the same as one blended once.
void PaintBars(Picture& play) {
    {
        Canvas canvas(197, 66);
        GlassPanel(canvas.cr(), 1.5, 1.5, 194, 63, 12, 1.0, 1.0);
        BlendOver(canvas.ToPicture(), play, 154, 410);
    }
    {
        Canvas canvas(115, 100);
        cairo_t* cr = canvas.cr();
        GlassPanel(cr, 1.25, 1.25, 112.5, 97.5, 12, 0.94);
        cairo_rectangle(cr, 8, 3, 99, 1.5);
        SetColour(cr, palette::accent, 0.5);
        cairo_fill(cr);
        BlendOver(canvas.ToPicture(), play, 358, 395);
    }
    {
        Canvas canvas(67, 26);
        cairo_t* cr = canvas.cr();
        cairo_rectangle(cr, 0.5, 0.5, 66, 25);
        SetColour(cr, Hex(0x05070c), 0.95);
        cairo_fill_preserve(cr);
        SetColour(cr, palette::accent, 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        BlendOver(canvas.ToPicture(), play, 285, 478);
    }
}

} // namespace

void PaintScreenPieces(Picture& play) {
    PaintStrip(play);
    // Row arrows: picture row 8 + 34r lands on screen row 87 + 34r, strip row 88 + 34r.
    const Picture left = RowArrow(true), right = RowArrow(false);
    for (int r = 0; r < 9; ++r) {
        PutOverStrip(play, left, 320, 8 + 34 * r, 80);
        PutOverStrip(play, right, 350, 8 + 34 * r, 80);
    }
    // Rotation buttons: picture row 323 lands on screen row 20, strip row 21.
    PutOverStrip(play, RotationButton(false), 302, 323, -302);
    PutOverStrip(play, RotationButton(true), 388, 323, -302);
    PaintLeftPanel(play);
    PaintBars(play);
}

Picture MakePlayPieces() {
    Picture play(512, 512, {0, 0, 0, 0});
    PaintScreenPieces(play);
    PaintBoardPieces(play);
    return play;
}
