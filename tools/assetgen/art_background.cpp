// back.jpg: the menu's backdrop. Dark, with the game's name over a ring of balls; pure black
// bands where the big font's opaque glyph boxes are drawn (credit lines at the top, hover
// text at the bottom) and toward both sides, where the screen's black border meets it.
#include "tools/assetgen/art.h"
#include "tools/assetgen/ball_colours.h"
#include "tools/assetgen/paint.h"
#include "tools/assetgen/rng.h"

#include <cmath>

namespace {

constexpr int width = 610, height = 490;
constexpr double centreX = 290; // screen x 320

void PaintSky(cairo_t* cr) {
    cairo_pattern_t* sky = cairo_pattern_create_radial(centreX, 230, 20, centreX, 230, 420);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.10, 0.14, 0.26);
    cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.04, 0.05, 0.11);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0, 0, 0);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
}

void PaintBokeh(cairo_t* cr) {
    Rng rng(0x7b0ca1);
    for (int i = 0; i < 70; ++i) {
        const double x = rng.Range(20, width - 20), y = rng.Range(90, 430);
        const double r = rng.Range(2, 11);
        const Colour c = BallColour(rng.Below(7));
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
        cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, rng.Range(0.10, 0.28));
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

void PaintBallRing(cairo_t* cr) {
    // An ellipse of glossy balls around the title, the far ones smaller and darker.
    constexpr int count = 18;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < count; ++i) {
            const double a = 2 * M_PI * i / count + 0.2;
            const double depth = std::sin(a); // -1 far, +1 near
            if ((pass == 0) != (depth < 0))
                continue;
            const double x = centreX + 235 * std::cos(a);
            const double y = 178 + 62 * depth;
            const double r = 11 + 5 * depth;
            const Colour c = Scale(BallColour(i % 7), 0.55 + 0.3 * depth);
            GlossySphere(cr, x, y, r, c);
        }
}

void PaintTitle(cairo_t* cr) {
    // Glow, then the gold lettering with a dark outline.
    for (int k = 6; k >= 1; --k)
        LabelCentred(cr, "TUMBALO", centreX, 176, 84, true, Hex(0x3fa0ff), 0.035 * k);
    LabelCentred(cr, "TUMBALO", centreX + 3, 180, 84, true, {0, 0, 0}, 0.8);
    LabelCentred(cr, "TUMBALO", centreX, 176, 84, true, Hex(0xffd36a));
    // Gloss across the upper half of the letters.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 140, width, 34);
    cairo_clip(cr);
    LabelCentred(cr, "TUMBALO", centreX, 176, 84, true, Hex(0xfff6d8), 0.55);
    cairo_restore(cr);
    LabelCentred(cr, "SLIDE  \xc2\xb7  TURN  \xc2\xb7  MATCH", centreX, 272, 15, true,
                 Hex(0x9fb6e0));
}

// Blackens rows y0..y1 fully and fades to the scene over `fade` rows on each side.
void BlackBand(cairo_t* cr, double y0, double y1, double fade) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0 - fade, 0, y1 + fade);
    const double total = y1 - y0 + 2 * fade;
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, fade / total, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, (fade + y1 - y0) / total, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_rectangle(cr, 0, y0 - fade, width, y1 - y0 + 2 * fade);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void SideVignette(cairo_t* cr) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, width, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.12, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.88, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 1);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void PaintMenuTray(cairo_t* cr) {
    // A faint tray behind the menu buttons (picture (168, 312)-(424, 440)).
    RoundedRect(cr, 160.5, 304.5, 271, 143, 14);
    SetColour(cr, Hex(0x0e1424), 0.85);
    cairo_fill_preserve(cr);
    SetColour(cr, palette::panelLine, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

} // namespace

Picture MakeBackground() {
    Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    PaintSky(cr);
    PaintBokeh(cr);
    PaintBallRing(cr);
    PaintTitle(cr);
    PaintMenuTray(cr);
    SideVignette(cr);
    // Credit lines: picture rows 35..51 (and the engine logo at rows 30..79); hover text:
    // rows 465..481.
    BlackBand(cr, 0, 92, 26);
    BlackBand(cr, 457, 490, 14);
    Picture picture = canvas.ToPicture();
    MakeOpaque(picture, 0, 0, width, height);
    return picture;
}
