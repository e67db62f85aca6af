// Pictures in memory: straight-alpha RGBA pixels, top row first, and the Cairo surfaces the
// art is painted on.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgba {
    uint8_t r, g, b, a;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels; // width * height, row by row from the top

    Picture() = default;
    Picture(int w, int h, Rgba fill = {0, 0, 0, 0});
    Rgba& At(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    const Rgba& At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// A Cairo image surface with its context; painted in premultiplied ARGB32.
class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The painted pixels as straight alpha.
    Picture ToPicture();

  private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Copies the rectangle (sx, sy)-(sx + w, sy + h) of src to (dx, dy) in dst, replacing pixels.
void CopyRect(const Picture& src, int sx, int sy, int w, int h, Picture& dst, int dx, int dy);

// Blends src over dst at (dx, dy) (straight alpha, source over).
void BlendOver(const Picture& src, Picture& dst, int dx, int dy);

// Gives every pixel of the rectangle alpha 255 (for pieces that are only drawn opaque).
void MakeOpaque(Picture& picture, int x, int y, int w, int h);
