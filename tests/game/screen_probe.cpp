// Tells whether a screenshot shows a piece of an asset picture where the screen layout puts it.
//
//   screen_probe <screenshot> <picture> <src x> <src y> <width> <height> <screen x> <screen y>
//
// Prints the mean difference per channel over the piece; exits 0 when it is small enough for a
// JPEG screenshot of the same pixels, 1 when not, 2 on bad arguments or unreadable files.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/graphics/image_file.h"

namespace {

uint32_t FormatOf(const char* name) {
    size_t n = std::strlen(name);
    if (n >= 4 && std::strcmp(name + n - 4, ".tga") == 0)
        return kImageFormatTga;
    return kImageFormatJpeg;
}

// The pixel at (x, y) counted from the top.
ImagePixel At(const ImageFile& image, int x, int y) {
    return image.GetPixelColor(x, static_cast<long>(image.GetHeight()) - 1 - y, false);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 9) {
        std::fprintf(stderr, "usage: screen_probe <shot> <picture> sx sy w h x y\n");
        return 2;
    }
    ImageFile shot(argv[1], FormatOf(argv[1]));
    ImageFile picture(argv[2], FormatOf(argv[2]));
    if (!shot.IsValid() || !picture.IsValid()) {
        std::fprintf(stderr, "cannot read %s or %s\n", argv[1], argv[2]);
        return 2;
    }
    int v[6];
    for (int i = 0; i < 6; ++i)
        v[i] = std::atoi(argv[3 + i]);
    const int sx = v[0], sy = v[1], w = v[2], h = v[3], dx = v[4], dy = v[5];
    double total = 0;
    long count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            ImagePixel p = At(shot, dx + x, dy + y);
            ImagePixel q = At(picture, sx + x, sy + y);
            total +=
                std::abs(p.red - q.red) + std::abs(p.green - q.green) + std::abs(p.blue - q.blue);
            ++count;
        }
    double mean = count > 0 ? total / (3.0 * count) : 255;
    std::printf("mean difference %.2f\n", mean);
    return mean <= 10.0 ? 0 : 1;
}
