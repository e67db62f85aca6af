/*
 * Reads textures and frames back from OpenGL into top-first pixel arrays and draws on such an
 * array in software. Opaque, Blend and Text all go through Copy, which hands each source pixel to
 * Put, where clipping and blending take place. Shown and BackBuffer flip a captured frame into the
 * same row order, so CountDifferences can walk two canvases by the same coordinates.
 */
#include "tests/game/reference_screen.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/graphics/font.h"
#include "engine/graphics/graphic.h"
#include "host/window.h"

namespace shell_test {

// Needs the GL context that owns the texture to be current. A null graphic, or one without a
// texture, gives an empty 0 by 0 picture.
Picture ReadPicture(const ZGraphic* graphic) {
    Picture picture;
    if (graphic == nullptr || graphic->texture == 0)
        return picture;
    int textureWidth = static_cast<int>(graphic->textureWidth);
    int textureHeight = static_cast<int>(graphic->textureHeight);
    std::vector<uint8_t> texels(static_cast<size_t>(textureWidth) * textureHeight * 4);
    glBindTexture(graphic->target, graphic->texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(graphic->target, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // The engine binds again on its next draw.
    gBoundTexture = ~0u;
    picture.width = static_cast<int>(graphic->imageWidth);
    picture.height = static_cast<int>(graphic->imageHeight);
    picture.rgba.resize(static_cast<size_t>(picture.width) * picture.height * 4);
    // Rows are copied one at a time because the texture may be wider than the image: for an image
    // 3 wide in a texture 4 wide, row 1 starts at byte 16 of texels but at byte 12 of rgba.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width * 4; ++x)
            picture.rgba[(static_cast<size_t>(y) * picture.width * 4) + x] =
                texels[(static_cast<size_t>(y) * textureWidth * 4) + x];
    return picture;
}

Canvas::Canvas(uint8_t red, uint8_t green, uint8_t blue) : rgb_(3 * kWidth * kHeight) {
    Fill(0, 0, kWidth, kHeight, red, green, blue);
}

Canvas Canvas::Shown() {
    Canvas canvas;
    std::vector<uint8_t> rgba(4 * kWidth * kHeight);
    if (!host::ReadFrontBuffer(0, 0, kWidth, kHeight, rgba.data()))
        return canvas;
    // Captured rows come bottom first, so canvas row 0 takes row 479 of the buffer. The alpha byte
    // is dropped.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < 3; ++c)
                canvas.rgb_[3 * (y * kWidth + x) + c] =
                    rgba[4 * ((kHeight - 1 - y) * kWidth + x) + c];
    return canvas;
}

// Has to run before the swap, which leaves the back buffer's contents undefined.
Canvas Canvas::BackBuffer() {
    Canvas canvas;
    std::vector<uint8_t> rgba(4 * kWidth * kHeight);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < 3; ++c)
                canvas.rgb_[3 * (y * kWidth + x) + c] =
                    rgba[4 * ((kHeight - 1 - y) * kWidth + x) + c];
    return canvas;
}

void Canvas::Fill(int x1, int y1, int x2, int y2, uint8_t red, uint8_t green, uint8_t blue) {
    const uint8_t rgba[4] = {red, green, blue, 255};
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            Put(x, y, rgba, 1.0f, false);
}

// Pixels off the canvas are dropped here, so callers need no clipping of their own. Without blend
// both alphas are ignored and the texel replaces the pixel.
void Canvas::Put(int x, int y, const uint8_t* rgba, float alpha, bool blend) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
        return;
    uint8_t* out = &rgb_[3 * (y * kWidth + x)];
    // Example: a channel of 200 with texel alpha 128, drawn over 100 at alpha 0.5, gives a = 0.251
    // and a value of 125.1, stored as 125.
    float a = blend ? (rgba[3] / 255.0f) * alpha : 1.0f;
    for (int c = 0; c < 3; ++c) {
        float value = rgba[c] * a + out[c] * (1.0f - a);
        out[c] = static_cast<uint8_t>(std::lround(value));
    }
}

namespace {

// Put is private, so the member functions pass its address in. Source pixels outside the picture
// read as transparent black: Blend leaves the canvas unchanged there, while Opaque paints black.
void Copy(Canvas& canvas, const Picture& picture, int left, int top, int right, int bottom, int x,
          int y, float alpha, bool blend,
          void (Canvas::*put)(int, int, const uint8_t*, float, bool)) {
    static const uint8_t kOutside[4] = {0, 0, 0, 0};
    for (int sy = top; sy < bottom; ++sy)
        for (int sx = left; sx < right; ++sx) {
            bool inside = sx >= 0 && sy >= 0 && sx < picture.width && sy < picture.height;
            const uint8_t* texel =
                inside ? &picture.rgba[4 * (static_cast<size_t>(sy) * picture.width + sx)]
                       : kOutside;
            (canvas.*put)(x + sx - left, y + sy - top, texel, alpha, blend);
        }
}

// The table must end with an entry whose character is 0. Both sides are cast to unsigned so that
// codes above 127 match whatever the sign of char.
const ZGlyph* FindGlyph(const ZGlyph* glyphs, char character) {
    for (const ZGlyph* glyph = glyphs; glyph->character != 0; ++glyph)
        if (static_cast<uint8_t>(glyph->character) == static_cast<uint8_t>(character))
            return glyph;
    return nullptr;
}

} // namespace

void Canvas::Opaque(const Picture& picture, int left, int top, int right, int bottom, int x,
                    int y) {
    Copy(*this, picture, left, top, right, bottom, x, y, 1.0f, false, &Canvas::Put);
}

void Canvas::Blend(const Picture& picture, int left, int top, int right, int bottom, int x, int y,
                   float alpha) {
    Copy(*this, picture, left, top, right, bottom, x, y, alpha, true, &Canvas::Put);
}

int Canvas::Measure(const ZGlyph* glyphs, const std::string& text) {
    int width = 0;
    for (char character : text)
        if (const ZGlyph* glyph = FindGlyph(glyphs, character))
            width += glyph->advance;
    return width;
}

void Canvas::Text(const Picture& font, const ZGlyph* glyphs, const std::string& text, int x,
                  int y) {
    for (char character : text) {
        const ZGlyph* glyph = FindGlyph(glyphs, character);
        if (glyph == nullptr)
            continue;
        // Glyph edges are inclusive and Copy's right and bottom are not, hence the + 1: left 10
        // and right 17 give 8 columns.
        Blend(font, glyph->left, glyph->top, glyph->right + 1, glyph->bottom + 1, x, y);
        x += glyph->advance;
    }
}

void Canvas::TextCentred(const Picture& font, const ZGlyph* glyphs, const std::string& text,
                         int xLeft, int xRight, int y) {
    int width = Measure(glyphs, text);
    if (width <= 0)
        return;
    // A text 51 wide between 100 and 300 starts at 100 + 149 / 2 = 174, the odd pixel going to the
    // right.
    Text(font, glyphs, text, xLeft + (xRight - width - xLeft) / 2, y);
}

void Canvas::SavePpm(const std::string& path) const {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return;
    std::fprintf(file, "P6\n%d %d\n255\n", kWidth, kHeight);
    std::fwrite(rgb_.data(), 1, rgb_.size(), file);
    std::fclose(file);
}

// At does no bounds check, so the rectangle must lie within the canvas.
int CountDifferences(const Canvas& a, const Canvas& b, int tolerance, int x1, int y1, int x2,
                     int y2) {
    int count = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) {
            const uint8_t* p = a.At(x, y);
            const uint8_t* q = b.At(x, y);
            // The break counts a pixel once however many of its channels differ. A difference
            // equal to the tolerance still passes.
            for (int c = 0; c < 3; ++c)
                if (std::abs(p[c] - q[c]) > tolerance) {
                    ++count;
                    break;
                }
        }
    return count;
}

} // namespace shell_test
