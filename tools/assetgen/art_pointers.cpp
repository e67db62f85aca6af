// The three 32 x 32 pointer pictures, their hot spot the top-left pixel: the normal arrow,
// the lit arrow shown over buttons, and the soft shadow drawn under both.
#include "tools/assetgen/art.h"
#include "tools/assetgen/paint.h"

namespace {

void ArrowPath(cairo_t* cr) {
    // The tip sits on pixel (0, 0), the hot spot.
    cairo_move_to(cr, 0.6, 0.6);
    cairo_line_to(cr, 0.6, 21.6);
    cairo_line_to(cr, 6.1, 16.6);
    cairo_line_to(cr, 10.1, 25.6);
    cairo_line_to(cr, 14.1, 23.8);
    cairo_line_to(cr, 10.2, 15.2);
    cairo_line_to(cr, 17.1, 14.8);
    cairo_close_path(cr);
}

} // namespace

Picture MakePointer(PointerKind kind) {
    Canvas canvas(32, 32);
    cairo_t* cr = canvas.cr();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (kind == PointerKind::shadow) {
        // A blurred silhouette: the arrow stroked wide at low opacity, then filled.
        for (int k = 3; k >= 1; --k) {
            ArrowPath(cr);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
            cairo_set_line_width(cr, 1.5 * k);
            cairo_stroke(cr);
        }
        ArrowPath(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.75);
        cairo_fill(cr);
        return canvas.ToPicture();
    }
    const bool hover = kind == PointerKind::hover;
    ArrowPath(cr);
    cairo_pattern_t* body = hover ? VerticalGradient(0, 26, Hex(0xfff3c0), Hex(0xf0a020))
                                  : VerticalGradient(0, 26, Hex(0xffffff), Hex(0xb8c6e0));
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    SetColour(cr, hover ? Hex(0x5a2e00) : Hex(0x0b0e16));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    return canvas.ToPicture();
}
