#pragma once
// Bitmap fonts: one picture holding every glyph, cut out by a caller-owned table of glyph
// records; text is measured, drawn at a point or centred between two x positions.

#include <cstdint>

class ZGraphic;

// One record of a glyph table; a record whose character's low byte is 0 ends the table.
struct ZGlyph {
    int16_t character;
    int16_t left;
    int16_t top;
    int16_t right;  // inclusive
    int16_t bottom; // inclusive
    int16_t advance;
    int16_t height;
};

class ZFont {
  public:
    ZFont(const char* pictureFile, const ZGlyph* glyphs);
    ~ZFont();
    ZFont(const ZFont&) = delete;
    ZFont& operator=(const ZFont&) = delete;

    ZGraphic* GetPicture();
    void SetTextAlpha(float alpha);
    int FindGlyph(char character);
    int MeasureText(const char* text, int spacing);
    void DrawTextAt(const char* text, int x, int y, int spacing);
    void DrawTextCentred(const char* text, int xLeft, int xRight, int y, int spacing);
    void DrawNumberCentred(int value, int xLeft, int xRight, int y, int spacing);

    ZGraphic* picture;
    const ZGlyph* glyphs;
    float alpha;
};
