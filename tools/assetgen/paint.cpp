/*
 * Draws shapes and lettering on the caller's Cairo context: rounded outlines, glossy plaques and
 * spheres, and centred text. Colour channels are doubles with 1.0 as full intensity, and the
 * glossy shapes are layered, with a gradient body first and translucent highlights over it. Text
 * is measured and drawn through PrepareFont, so both use the same face, size and hinting. The
 * drawing functions leave their own source, line width and font settings on the context.
 */
#include "tools/assetgen/paint.h"

#include "tools/assetgen/typefaces.h"

#include <algorithm>
#include <cmath>

Colour Hex(uint32_t rgb) {
    // 0x3fd0ff gives r = 63/255, about 0.25, g = 208/255, about 0.82, and b = 1.0. The top eight
    // bits are ignored.
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

Colour Mix(Colour a, Colour b, double t) {
    // t = 0 gives a and t = 1 gives b; t is not clamped, so values outside that range overshoot.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour Scale(Colour c, double k) {
    // Channels are capped one by one: 0.6 scaled by 1.9 would be 1.14 and becomes 1.0, so strong
    // brightening can also shift the hue.
    return {std::min(1.0, c.r * k), std::min(1.0, c.g * k), std::min(1.0, c.b * k)};
}

void SetColour(cairo_t* cr, Colour c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Keeps opposite corners from overlapping: a 100 by 20 box asked for radius 15 gets 10 and so
    // has fully round ends.
    r = std::min({r, w / 2, h / 2});
    // Starts without a current point, so the first arc is not joined to an earlier path. Cairo
    // adds the straight sides between the arcs, and the path is left for the caller to fill or
    // stroke.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

// The caller owns the returned pattern and must destroy it.
cairo_pattern_t* VerticalGradient(double y0, double y1, Colour a, Colour b) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
    return p;
}

namespace palette {
// Hex runs when the program starts, so static initialisers in other files cannot count on these
// colours being set yet.
const Colour ink = Hex(0x0b0e16);
const Colour panel = Hex(0x1a2233);
const Colour panelLine = Hex(0x4a5f86);
const Colour accent = Hex(0x3fd0ff);
const Colour gold = Hex(0xffd36a);
const Colour text = Hex(0xe8ecf4);
} // namespace palette

void Plaque(cairo_t* cr, double x, double y, double w, double h, double radius, Colour base,
            bool lit) {
    const Colour top = lit ? Scale(base, 1.9) : Scale(base, 1.25);
    const Colour bottom = lit ? Scale(base, 1.05) : Scale(base, 0.65);
    // Body.
    RoundedRect(cr, x, y, w, h, radius);
    cairo_pattern_t* body = VerticalGradient(y, y + h, top, bottom);
    cairo_set_source(cr, body);
    // Keeps the outline on the context so that the rim can stroke the same path.
    cairo_fill_preserve(cr);
    // The context holds its own reference to the source, so ours can be dropped here.
    cairo_pattern_destroy(body);
    // Rim.
    SetColour(cr, lit ? palette::accent : palette::panelLine);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // Gloss on the upper half.
    RoundedRect(cr, x + 2, y + 1.5, w - 4, h * 0.45, std::max(1.0, radius - 1.5));
    // The fade ends just below the gloss shape: at h = 40 the shape stops at y + 19.5 and the
    // gradient at y + 20, so its lower edge is almost invisible.
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, y, 0, y + h * 0.5);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, lit ? 0.38 : 0.22);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0.02);
    cairo_set_source(cr, gloss);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);
}

static void PrepareFont(cairo_t* cr, double size, bool bold) {
    cairo_set_font_face(cr, bold ? typefaces.cairoBold : typefaces.cairoRegular);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

void LabelCentred(cairo_t* cr, const char* text, double cx, double cy, double size, bool bold,
                  Colour colour, double alpha) {
    PrepareFont(cr, size, bold);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    // The bearings lead from the text origin to the ink box, so they are taken off to centre the
    // ink itself. With cy = 50, height 12 and y_bearing -12 the baseline lands at 56. Rounding
    // keeps the origin on whole units, at the cost of up to half a unit off centre.
    const double x = std::round(cx - e.width / 2 - e.x_bearing);
    const double y = std::round(cy - e.height / 2 - e.y_bearing);
    cairo_move_to(cr, x, y);
    SetColour(cr, colour, alpha);
    cairo_show_text(cr, text);
    cairo_new_path(cr); // drop the current point, so later arcs do not join it
}

double FittedSize(cairo_t* cr, const char* text, double size, bool bold, double maxWidth) {
    // Tries sizes downwards in steps of 0.5 and stops at the first that fits. The last size
    // measured is above 6, so text that never fits comes back at 6 or just below, possibly still
    // too wide. A starting size of 6 or less is returned unmeasured.
    for (; size > 6; size -= 0.5) {
        PrepareFont(cr, size, bold);
        cairo_text_extents_t e;
        cairo_text_extents(cr, text, &e);
        if (e.width <= maxWidth)
            break;
    }
    return size;
}

void LabelCentredShadowed(cairo_t* cr, const char* text, double cx, double cy, double size,
                          bool bold, Colour colour) {
    // The shadow goes first so that the coloured text covers it.
    LabelCentred(cr, text, cx + 1, cy + 1, size, bold, {0, 0, 0}, 0.75);
    LabelCentred(cr, text, cx, cy, size, bold, colour);
}

// Every offset and size is a fraction of the radius, so the look is the same at any scale. The
// context should have no current point on entry, or the first arc would be joined to it by a line.
void GlossySphere(cairo_t* cr, double cx, double cy, double radius, Colour base) {
    // Body: lit from the upper left, falling off to a deep rim.
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.4,
                                                        radius * 0.1, cx, cy, radius);
    const Colour light = Mix(base, {1, 1, 1}, 0.35);
    const Colour deep = Scale(base, 0.35);
    cairo_pattern_add_color_stop_rgb(body, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(body, 0.55, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(body, 1, deep.r, deep.g, deep.b);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // Bounce light on the lower right.
    cairo_pattern_t* bounce =
        cairo_pattern_create_radial(cx + radius * 0.35, cy + radius * 0.45, 0, cx + radius * 0.35,
                                    cy + radius * 0.45, radius * 0.6);
    const Colour rim = Mix(base, {1, 1, 1}, 0.5);
    cairo_pattern_add_color_stop_rgba(bounce, 0, rim.r, rim.g, rim.b, 0.45);
    cairo_pattern_add_color_stop_rgba(bounce, 1, rim.r, rim.g, rim.b, 0.0);
    // The glow reaches about 1.17 radii from the sphere's centre, so filling the sphere's own
    // circle cuts it off at the edge.
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_set_source(cr, bounce);
    cairo_fill(cr);
    cairo_pattern_destroy(bounce);
    // Specular highlight.
    cairo_save(cr);
    // Moving and then scaling turns the unit circle below into an ellipse. The gradient is defined
    // in the same scaled space, so it stretches with it, and the restore undoes both.
    cairo_translate(cr, cx - radius * 0.32, cy - radius * 0.45);
    cairo_scale(cr, radius * 0.5, radius * 0.32);
    cairo_pattern_t* specular = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(specular, 0, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(specular, 0.6, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(specular, 1, 1, 1, 1, 0.0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_set_source(cr, specular);
    cairo_fill(cr);
    cairo_pattern_destroy(specular);
    cairo_restore(cr);
    // Small sharp glint.
    cairo_arc(cr, cx - radius * 0.42, cy - radius * 0.5, radius * 0.11, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
}
