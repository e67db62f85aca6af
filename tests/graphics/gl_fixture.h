// One hidden 640 x 480 game window with a real OpenGL context for the drawing tests, and
// read-backs of the frame and of textures in screen order (top row first).
#pragma once

#include "engine/graphics/graphic.h"
#include "tests/graphics/image_fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace graphics_test {

// The back buffer (or a part of it) as the screen shows it: (x, y) counted from the top-left.
struct Frame {
    int x0 = 0, y0 = 0, width = 0, height = 0;
    std::vector<Rgba> pixels;
    Rgba At(int x, int y) const { return pixels[(y - y0) * width + (x - x0)]; }
    bool operator==(const Frame& other) const = default;
};
Frame ReadBackBuffer(int x = 0, int y = 0, int width = 640, int height = 480);

// The whole texture of a picture, texel row 0 first.
struct Texels {
    int width = 0, height = 0;
    std::vector<Rgba> pixels;
    Rgba At(int x, int y) const { return pixels[y * width + x]; }
};
Texels ReadTexture(const ZGraphic& picture);
// The texture's size as OpenGL holds it.
void TextureLevelSize(const ZGraphic& picture, int* width, int* height);

class GlTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Writes the pattern into the scratch folder and loads it into a new picture.
    ZGraphic* Load(const Pattern& pattern, const std::string& leaf, uint32_t format);
    std::string Path(const std::string& leaf) const { return dir_ + "/" + leaf; }
    // Clears the frame to a colour with the camera at rest.
    static void ClearTo(float r, float g, float b);

    std::string dir_;
    bool rectangles_ = false; // what the driver offered
};

} // namespace graphics_test
