// Small image files for the picture tests, made on the spot: a pattern of pixels written in
// any of the six formats, and a scratch folder for them.
#pragma once

#include "engine/graphics/image_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace graphics_test {

struct Rgba {
    uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// A w x h picture, top row first.
struct Pattern {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<Rgba> pixels;
    Rgba At(uint32_t x, uint32_t y) const { return pixels[y * width + x]; }
};

// Every pixel different: red from x, green from y, blue from both, alpha as asked (255 for
// an opaque pattern, else varying).
Pattern MakePattern(uint32_t width, uint32_t height, bool varyAlpha);
// Smooth colour ramps (red across, green down), opaque: kind to lossy formats.
Pattern Gradient(uint32_t width, uint32_t height);
// One colour everywhere.
Pattern Solid(uint32_t width, uint32_t height, Rgba colour);

// A folder of its own under the system's temporary folder, emptied on construction.
std::string ScratchDir(const std::string& name);

// Writes the pattern: BMP, JPEG, PNG and TGA through the image module's Save, PCX (24-bit RLE)
// and TIFF (with unassociated alpha when the pattern has any) with writers of the test's own.
bool WritePattern(const Pattern& pattern, const std::string& path, uint32_t format,
                  int jpegQuality = 95);

std::vector<uint8_t> ReadBytes(const std::string& path);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// The pixel of a decoded image at column x, row y counted from the top.
Rgba PixelFromTop(const ImageFile& image, uint32_t x, uint32_t y);

} // namespace graphics_test
