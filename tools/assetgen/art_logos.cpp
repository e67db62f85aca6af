// logo.jpg and Pelmora.tga: the engine's emblem (a glossy tile holding a stylised P of three
// balls), large on a white splash that fades from and to white, and small on black for the
// menu's credit cycle.
#include "tools/assetgen/art.h"
#include "tools/assetgen/ball_colours.h"
#include "tools/assetgen/paint.h"

#include <cmath>

void PaintEmblem(cairo_t* cr, double x, double y, double size) {
    const double r = size * 0.2;
    RoundedRect(cr, x, y, size, size, r);
    cairo_pattern_t* body = VerticalGradient(y, y + size, Hex(0x2c6fe0), Hex(0x0d1d5a));
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    SetColour(cr, Hex(0x8fc4ff));
    cairo_set_line_width(cr, std::max(1.0, size / 40));
    cairo_stroke(cr);
    // The P: a stem of two balls and a bowl of one large ball.
    const double u = size / 10;
    GlossySphere(cr, x + 3.2 * u, y + 7.1 * u, 1.45 * u, BallColour(2));
    GlossySphere(cr, x + 3.2 * u, y + 4.3 * u, 1.45 * u, BallColour(4));
    GlossySphere(cr, x + 5.6 * u, y + 3.6 * u, 2.1 * u, BallColour(0));
    // Gloss over the tile's upper half.
    RoundedRect(cr, x + u * 0.5, y + u * 0.4, size - u, size * 0.42, r * 0.8);
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, y, 0, y + size * 0.45);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, gloss);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);
}

Picture MakeLogoSplash() {
    Canvas canvas(640, 480);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // A soft shadow under the emblem.
    cairo_pattern_t* shadow = cairo_pattern_create_radial(320, 262, 10, 320, 262, 110);
    cairo_pattern_add_color_stop_rgba(shadow, 0, 0.1, 0.15, 0.3, 0.22);
    cairo_pattern_add_color_stop_rgba(shadow, 1, 0.1, 0.15, 0.3, 0.0);
    cairo_rectangle(cr, 180, 130, 280, 260);
    cairo_set_source(cr, shadow);
    cairo_fill(cr);
    cairo_pattern_destroy(shadow);
    PaintEmblem(cr, 250, 120, 140);
    LabelCentred(cr, "PELMORA", 320, 314, 46, true, Hex(0x17264d));
    LabelCentred(cr, "2D GAME ENGINE", 320, 352, 15, false, Hex(0x6a7690));
    Picture picture = canvas.ToPicture();
    MakeOpaque(picture, 0, 0, 640, 480);
    return picture;
}

Picture MakeEngineLogo() {
    // 50 pixels wide, so that at x 295 it stands centred on the screen.
    Canvas canvas(50, 50);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    PaintEmblem(cr, 3.5, 3.5, 43);
    Picture picture = canvas.ToPicture();
    MakeOpaque(picture, 0, 0, 50, 50);
    return picture;
}
