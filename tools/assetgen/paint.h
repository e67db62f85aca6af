// Drawing helpers shared by the pictures: colours, rounded shapes, glossy plaques and
// lettering.
#pragma once

#include <cairo.h>

#include <cstdint>

struct Colour {
    double r, g, b;
};

Colour Hex(uint32_t rgb);
Colour Mix(Colour a, Colour b, double t);
Colour Scale(Colour c, double k);

void SetColour(cairo_t* cr, Colour c, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// A vertical gradient from top to bottom over (y0, y1) in colours a..b.
cairo_pattern_t* VerticalGradient(double y0, double y1, Colour a, Colour b);

// The palette of the dark theme.
namespace palette {
extern const Colour ink;       // the darkest background
extern const Colour panel;     // panel body
extern const Colour panelLine; // panel rims
extern const Colour accent;    // cyan accent of highlights
extern const Colour gold;      // warm lettering
extern const Colour text;      // light lettering
} // namespace palette

// A glossy plaque (button body) in the rectangle; `lit` paints the highlighted look with the
// same outline.
void Plaque(cairo_t* cr, double x, double y, double w, double h, double radius, Colour base,
            bool lit);

// Text lettered with Cairo; the text's ink box is centred on (cx, cy).
void LabelCentred(cairo_t* cr, const char* text, double cx, double cy, double size, bool bold,
                  Colour colour, double alpha = 1.0);

// The largest size up to `size` at which the text's ink is at most maxWidth wide.
double FittedSize(cairo_t* cr, const char* text, double size, bool bold, double maxWidth);

// The same with a soft dark shadow one pixel down-right.
void LabelCentredShadowed(cairo_t* cr, const char* text, double cx, double cy, double size,
                          bool bold, Colour colour);

// A glossy sphere of the given radius centred on (cx, cy).
void GlossySphere(cairo_t* cr, double cx, double cy, double radius, Colour base);
