// Bitmap-font text: glyph look-up, measuring, drawing at a point and centred, numbers.

#include "engine/graphics/font.h"
#include "engine/graphics/graphic.h"

#include <GL/gl.h>

#include <cstdio>
#include <new>
#include <string>

// Draws text by cutting glyphs out of one picture. FindGlyph turns a character into an index in
// the glyph table, MeasureText sums the advances, and the centred draws use that sum to pick the
// start x they hand to DrawTextAt. The table is kept as a pointer, so it must outlive the font,
// and it must end with its zero record or the search runs on.
ZFont::ZFont(const char* pictureFile, const ZGlyph* glyphs) : picture(nullptr), glyphs(nullptr) {
    picture = new (std::nothrow) ZGraphic;
    if (picture != nullptr) {
        // The load lower-cases the name it is given: hand it a copy of the caller's text.
        std::string name(pictureFile != nullptr ? pictureFile : "");
        picture->LoadImageFile(name.data(), true, true);
        this->glyphs = glyphs;
    }
    SetTextAlpha(1.0f);
}

ZFont::~ZFont() {
    if (picture != nullptr) {
        delete picture;
        picture = nullptr;
    }
}

ZGraphic* ZFont::GetPicture() {
    return picture;
}

void ZFont::SetTextAlpha(float alpha) {
    this->alpha = alpha;
}

int ZFont::FindGlyph(char character) {
    if (picture == nullptr || glyphs == nullptr)
        return -1;
    // Where char is signed, a code of 0x80 or above is negative and would not equal the masked
    // table value without this cast.
    uint8_t wanted = static_cast<uint8_t>(character);
    for (int i = 0; (glyphs[i].character & 0xFF) != 0; ++i)
        if ((glyphs[i].character & 0xFF) == wanted)
            return i;
    return -1;
}

int ZFont::MeasureText(const char* text, int spacing) {
    if (picture == nullptr || text == nullptr || glyphs == nullptr || text[0] == '\0')
        return -1;
    int width = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        int index = FindGlyph(*c);
        // Spacing is added after the last glyph too: advances 8 and 6 with spacing 1 give 16.
        // Characters without a glyph add nothing.
        if (index >= 0)
            width += glyphs[index].advance + spacing;
    }
    return width;
}

void ZFont::DrawTextAt(const char* text, int x, int y, int spacing) {
    if (picture == nullptr || text == nullptr || text[0] == '\0')
        return;
    if (alpha != 1.0f)
        glColor4f(1.0f, 1.0f, 1.0f, alpha);
    int pen = x;
    for (const char* c = text; *c != '\0'; ++c) {
        int index = FindGlyph(*c);
        if (index < 0)
            continue;
        const ZGlyph& glyph = glyphs[index];
        // The table's right and bottom are inclusive and the draw's are exclusive: left 10 and
        // right 17 mean 8 pixels, so 18 is passed.
        picture->DrawBlended(glyph.left, glyph.top, glyph.right + 1, glyph.bottom + 1,
                             static_cast<int16_t>(pen), static_cast<int16_t>(y), false, false);
        pen += glyph.advance + spacing;
    }
    // Back to opaque white, which later textured draws would otherwise be tinted by.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void ZFont::DrawTextCentred(const char* text, int xLeft, int xRight, int y, int spacing) {
    if (picture == nullptr || text == nullptr || glyphs == nullptr)
        return;
    int width = MeasureText(text, spacing);
    if (width <= 0)
        return;
    // Between 100 and 200, a width of 40 gives 100 + 60 / 2 = 130. A width of 140 gives 80, so the
    // text overhangs both ends equally.
    int x = xLeft + (xRight - width - xLeft) / 2;
    DrawTextAt(text, x, y, spacing);
}

void ZFont::DrawNumberCentred(int value, int xLeft, int xRight, int y, int spacing) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    DrawTextCentred(buffer, xLeft, xRight, y, spacing);
}
