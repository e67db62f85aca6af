// Looks at pictures of the screen: the game's F12 screenshots (JPEG) and the display's
// framebuffer as Xvfb keeps it in a file (XWD).
//
//   screen_probe region <picture> <asset> <sx> <sy> <w> <h> <dx> <dy>
//       mean difference (0 to 255 per channel) between the picture's w x h pixels at (dx, dy)
//       and the asset's at (sx, sy): where the asset's piece is drawn unscaled and opaque,
//       only the encodings differ.
//   screen_probe match <picture> <asset> <sx> <sy> <w> <h> <dx> <dy>
//       as region, and the verdict in the exit code: 0 when the difference is small enough
//       for a JPEG screenshot of the same pixels (at most 10), 1 when not.
//   screen_probe change <picture a> <picture b> <x> <y> <w> <h>
//       mean difference between two pictures over one rectangle.
//   screen_probe thumb <picture> <out.png> <w> <h>
//       the picture scaled down (box filter) and written as PNG.
//   screen_probe board <picture> <play2.tga>
//       the board at rest as 81 letters, top row first ('.' empty, 'a' to 'g' the colours 1
//       to 7, 'k' black, '?' a cell that is neither: a ball moving or clearing). The number
//       is the worst match of a ball cell.
// Every command prints its number first; the exit code is 0 (match: its verdict) unless a
// file cannot be read or the arguments are wrong (2).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/graphics/image_file.h"
#include "game/board.h"
#include "game/board_drawing.h"

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // top row first
    const uint8_t* At(int x, int y) const { return &rgb[3 * (static_cast<size_t>(y) * width + x)]; }
};

bool EndsWith(const std::string& s, const char* end) {
    size_t n = std::strlen(end);
    return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

uint32_t Big32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

int Shift(uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// An XWD file of a TrueColor screen in ZPixmap format with 32 bits a pixel, as Xvfb writes.
bool ReadXwd(const std::string& path, Picture& out) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 100)
        return false;
    uint32_t headerSize = Big32(&b[0]), width = Big32(&b[16]), height = Big32(&b[20]);
    uint32_t byteOrder = Big32(&b[28]), bitsPerPixel = Big32(&b[44]), bytesPerLine = Big32(&b[48]);
    uint32_t red = Big32(&b[56]), green = Big32(&b[60]), blue = Big32(&b[64]);
    uint32_t colours = Big32(&b[76]);
    size_t data = headerSize + static_cast<size_t>(colours) * 12;
    if (bitsPerPixel != 32 || data + static_cast<size_t>(bytesPerLine) * height > b.size())
        return false;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgb.resize(static_cast<size_t>(width) * height * 3);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = &b[data + static_cast<size_t>(y) * bytesPerLine + 4 * x];
            uint32_t v = byteOrder == 0
                             ? (p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24))
                             : Big32(p);
            uint8_t* o = &out.rgb[3 * (static_cast<size_t>(y) * width + x)];
            o[0] = static_cast<uint8_t>((v & red) >> Shift(red));
            o[1] = static_cast<uint8_t>((v & green) >> Shift(green));
            o[2] = static_cast<uint8_t>((v & blue) >> Shift(blue));
        }
    return true;
}

uint32_t FormatOf(const std::string& path) {
    std::string lower;
    for (char c : path)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (EndsWith(lower, ".tga"))
        return kImageFormatTga;
    if (EndsWith(lower, ".png"))
        return kImageFormatPng;
    if (EndsWith(lower, ".bmp"))
        return kImageFormatBmp;
    return kImageFormatJpeg;
}

bool Read(const std::string& path, Picture& out) {
    if (EndsWith(path, ".xwd") || EndsWith(path, "Xvfb_screen0"))
        return ReadXwd(path, out);
    ImageFile image(path.c_str(), FormatOf(path));
    if (!image.IsValid())
        return false;
    out.width = static_cast<int>(image.GetWidth());
    out.height = static_cast<int>(image.GetHeight());
    out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Rows come from the bottom; an asset with alpha is compared as drawn opaque.
            ImagePixel p = image.GetPixelColor(x, out.height - 1 - y, false);
            uint8_t* o = &out.rgb[3 * (static_cast<size_t>(y) * out.width + x)];
            o[0] = p.red;
            o[1] = p.green;
            o[2] = p.blue;
        }
    return true;
}

Picture Load(const char* path) {
    Picture p;
    if (!Read(path, p)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        std::exit(2);
    }
    return p;
}

// Mean difference over a w x h block of a at (ax, ay) and b at (bx, by); pixels outside
// either picture are left out (none inside at all: 255).
double MeanDifference(const Picture& a, int ax, int ay, const Picture& b, int bx, int by, int w,
                      int h) {
    double sum = 0;
    long count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int pax = ax + x, pay = ay + y, pbx = bx + x, pby = by + y;
            if (pax < 0 || pay < 0 || pax >= a.width || pay >= a.height || pbx < 0 || pby < 0 ||
                pbx >= b.width || pby >= b.height)
                continue;
            const uint8_t* pa = a.At(pax, pay);
            const uint8_t* pb = b.At(pbx, pby);
            for (int c = 0; c < 3; ++c)
                sum += std::abs(int(pa[c]) - int(pb[c]));
            ++count;
        }
    return count == 0 ? 255.0 : sum / (3.0 * count);
}

int Thumb(const Picture& p, const char* out, int w, int h) {
    std::vector<uint8_t> bgr(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int x0 = x * p.width / w, x1 = std::max(x0 + 1, (x + 1) * p.width / w);
            int y0 = y * p.height / h, y1 = std::max(y0 + 1, (y + 1) * p.height / h);
            double sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += p.At(sx, sy)[c];
            double n = double(x1 - x0) * (y1 - y0);
            uint8_t* o = &bgr[3 * (static_cast<size_t>(y) * w + x)];
            o[0] = static_cast<uint8_t>(sum[2] / n + 0.5);
            o[1] = static_cast<uint8_t>(sum[1] / n + 0.5);
            o[2] = static_cast<uint8_t>(sum[0] / n + 0.5);
        }
    ImageFile image;
    if (!image.CreateFromArray(bgr.data(), static_cast<uint32_t>(w), static_cast<uint32_t>(h), 24,
                               static_cast<uint32_t>(w) * 3, true) ||
        !image.Save(out, kImageFormatPng)) {
        std::fprintf(stderr, "cannot write %s\n", out);
        return 2;
    }
    std::printf("0 wrote %s\n", out);
    return 0;
}

// The most a piece of a JPEG screenshot differs from its asset where it is drawn unscaled and
// opaque (the two encodings).
constexpr double kScreenshotMatch = 10.0;

// Each ball's middle is opaque in its sprite, so a ball at rest shows it as is; an empty
// cell's middle is the board's dark background, far from every ball.
constexpr int kPatchFrom = 11;
constexpr int kPatchSize = 14;
constexpr double kBallMatch = 8.0;
constexpr double kEmptyDark = 40.0; // the brightest channel mean of an empty cell

double PatchBrightness(const Picture& p, int x, int y) {
    double sum = 0;
    for (int dy = 0; dy < kPatchSize; ++dy)
        for (int dx = 0; dx < kPatchSize; ++dx) {
            const uint8_t* q = p.At(x + dx, y + dy);
            sum += std::max({q[0], q[1], q[2]});
        }
    return sum / (kPatchSize * kPatchSize);
}

int Board(const Picture& shot, const Picture& sprites) {
    static const char kLetters[] = "?abcdefgk";
    std::string board;
    double worst = 0;
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardColumns; ++c) {
            const int x = kBoardShiftX + kBoardLeft + kCellPitch * c + kPatchFrom;
            const int y = kBoardTop + kCellPitch * r + kPatchFrom;
            int best = 0;
            double bestDiff = 255;
            for (int16_t colour = 1; colour <= BALL_BLACK; ++colour) {
                double d = MeanDifference(shot, x, y, sprites, BallSpriteX(colour) + kPatchFrom,
                                          BallSpriteY(colour) + kPatchFrom, kPatchSize, kPatchSize);
                if (d < bestDiff) {
                    bestDiff = d;
                    best = colour;
                }
            }
            if (bestDiff < kBallMatch) {
                board += kLetters[best];
                worst = std::max(worst, bestDiff);
            } else {
                board += PatchBrightness(shot, x, y) < kEmptyDark ? '.' : '?';
            }
        }
    std::printf("%.2f %s\n", worst, board.c_str());
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: screen_probe region|match|change|thumb|board ... (see the source)\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage();
    std::string command = argv[1];
    auto n = [&](int i) { return std::atoi(argv[i]); };
    if ((command == "region" || command == "match") && argc == 10) {
        Picture shot = Load(argv[2]), asset = Load(argv[3]);
        const double d = MeanDifference(shot, n(8), n(9), asset, n(4), n(5), n(6), n(7));
        std::printf("%.2f\n", d);
        return command == "match" && d > kScreenshotMatch ? 1 : 0;
    }
    if (command == "change" && argc == 8) {
        Picture a = Load(argv[2]), b = Load(argv[3]);
        std::printf("%.2f\n", MeanDifference(a, n(4), n(5), b, n(4), n(5), n(6), n(7)));
        return 0;
    }
    if (command == "board" && argc == 4)
        return Board(Load(argv[2]), Load(argv[3]));
    if (command == "thumb" && argc == 6)
        return Thumb(Load(argv[2]), argv[3], n(4), n(5));
    return Usage();
}
