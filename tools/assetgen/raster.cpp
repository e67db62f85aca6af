/*
 * Holds pictures as straight-alpha pixels and combines them. Canvas owns a Cairo surface to paint
 * on, and ToPicture turns its premultiplied pixels into a Picture. The copy, blend and opacity
 * helpers then change a target picture in place, skipping pixels that fall outside it, so pieces
 * may hang over an edge.
 */
#include "tools/assetgen/raster.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

Picture::Picture(int w, int h, Rgba fill)
    : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

Picture Canvas::ToPicture() {
    // A failed Cairo call stops all later drawing on the context: never ship such a picture.
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: painting failed: %s\n",
                     cairo_status_to_string(cairo_status(cr_)));
        std::exit(1);
    }
    // Finishes pending drawing before the pixels are read directly.
    cairo_surface_flush(surface_);
    Picture out(width_, height_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        // Cairo may pad rows, so each one is found by the stride and not by width * 4. Pixels are
        // native-endian 32-bit words, so the shifts below work on any byte order.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < width_; ++x) {
            const uint32_t p = row[x];
            const int a = int(p >> 24);
            Rgba& o = out.At(x, y);
            o.a = uint8_t(a);
            // Avoids dividing by zero, as a fully transparent pixel has no colour to recover.
            if (a == 0) {
                o.r = o.g = o.b = 0;
                continue;
            }
            // Undo the premultiplication, rounding to nearest.
            auto un = [a](uint32_t c) { return uint8_t(std::min(255u, (c * 255u + a / 2) / a)); };
            // A red of 64 at alpha 128 becomes (64 * 255 + 64) / 128 = 128.
            o.r = un((p >> 16) & 0xff);
            o.g = un((p >> 8) & 0xff);
            o.b = un(p & 0xff);
        }
    }
    return out;
}

// Pixels are copied in order from the top left, so if src and dst are the same picture the two
// rectangles should not overlap.
void CopyRect(const Picture& src, int sx, int sy, int w, int h, Picture& dst, int dx, int dy) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (src.Inside(sx + x, sy + y) && dst.Inside(dx + x, dy + y))
                dst.At(dx + x, dy + y) = src.At(sx + x, sy + y);
}

void BlendOver(const Picture& src, Picture& dst, int dx, int dy) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            if (!dst.Inside(dx + x, dy + y))
                continue;
            const Rgba s = src.At(x, y);
            Rgba& d = dst.At(dx + x, dy + y);
            const float sa = s.a / 255.0f, da = d.a / 255.0f;
            // White at alpha 128 over opaque black gives oa = 1 and a grey of 128. The colours are
            // divided by oa because the result is stored as straight alpha.
            const float oa = sa + da * (1 - sa);
            if (oa <= 0) {
                d = {0, 0, 0, 0};
                continue;
            }
            auto mix = [&](uint8_t sc, uint8_t dc) {
                return uint8_t(
                    std::clamp((sc * sa + dc * da * (1 - sa)) / oa + 0.5f, 0.0f, 255.0f));
            };
            d = {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), uint8_t(oa * 255 + 0.5f)};
        }
}

// Colours stay as they are, so a clear pixel from ToPicture turns solid black.
void MakeOpaque(Picture& picture, int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (picture.Inside(i, j))
                picture.At(i, j).a = 255;
}
