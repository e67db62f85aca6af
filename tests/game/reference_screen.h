// A reference renderer for pixel checks: the expected screen is composed in software from the
// pictures' own pixels and the screen layout, then compared with what the engine showed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ZGraphic;
struct ZGlyph;

namespace shell_test {

// The pixels of a picture's image, top row first, RGBA.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// The image held by a loaded picture, read back from its texture.
Picture ReadPicture(const ZGraphic* graphic);

class Canvas {
  public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    Canvas(uint8_t red = 0, uint8_t green = 0, uint8_t blue = 0);
    // The last frame shown in the game's window.
    static Canvas Shown();
    // The frame being drawn, before it is shown.
    static Canvas BackBuffer();

    void Fill(int x1, int y1, int x2, int y2, uint8_t red, uint8_t green, uint8_t blue);
    // The source rectangle (right and bottom exclusive) copied 1:1 to (x, y).
    void Opaque(const Picture& picture, int left, int top, int right, int bottom, int x, int y);
    // The same, blended by the picture's alpha times the given alpha.
    void Blend(const Picture& picture, int left, int top, int right, int bottom, int x, int y,
               float alpha = 1.0f);
    // Font text as the fonts draw it: each glyph's inclusive rectangle, blended, pen moving by
    // its advance.
    void Text(const Picture& font, const ZGlyph* glyphs, const std::string& text, int x, int y);
    void TextCentred(const Picture& font, const ZGlyph* glyphs, const std::string& text, int xLeft,
                     int xRight, int y);
    static int Measure(const ZGlyph* glyphs, const std::string& text);

    const uint8_t* At(int x, int y) const { return &rgb_[3 * (y * kWidth + x)]; }
    void SavePpm(const std::string& path) const;

  private:
    void Put(int x, int y, const uint8_t* rgba, float alpha, bool blend);
    std::vector<uint8_t> rgb_;
};

// Pixels of the rectangle (x1, y1)-(x2, y2) whose channels differ by more than tolerance.
int CountDifferences(const Canvas& a, const Canvas& b, int tolerance, int x1 = 0, int y1 = 0,
                     int x2 = Canvas::kWidth, int y2 = Canvas::kHeight);

} // namespace shell_test
