// Bitmap fonts on small fixture fonts whose tables carry the game's advances: measuring, the
// worked examples, drawing at a point and centred, numbers, text alpha, missing glyphs.

#include "engine/graphics/font.h"
#include "tests/graphics/gl_fixture.h"

#include <GL/gl.h>

#include <array>
#include <memory>
#include <vector>

using namespace graphics_test;

namespace {

// The advance moves the pen and the width sets the size of the cell in the picture. They differ
// for the space, which moves 8 but is 9 wide, so the next glyph covers its last column.
struct GlyphSpec {
    char character;
    int advance;
    int width; // cell width; the advance unless told otherwise
};

// The game's advances for the glyphs the examples use.
const std::vector<GlyphSpec> kBigGlyphs = {
    {'A', 15, 15}, {'B', 13, 13}, {'E', 13, 13}, {'F', 12, 12}, {'G', 15, 15},
    {'L', 12, 12}, {'M', 15, 15}, {'O', 15, 15}, {'R', 14, 14}, {'S', 12, 12},
    {'T', 13, 13}, {'V', 14, 14}, {' ', 8, 9},   {'-', 8, 8},   {'5', 12, 12},
};
const std::vector<GlyphSpec> kSmallGlyphs = {
    {'O', 11, 11}, {'P', 9, 9}, {'T', 10, 10}, {'I', 4, 4}, {'N', 9, 9}, {'S', 9, 9},
};

// Both rows belong to the cell, so a glyph is 16 - 1 + 1 = 16 rows high.
constexpr int kCellTop = 1, kCellBottom = 16;

// Cell colours: red tells the column within the cell, green the glyph.
Rgba CellColour(int glyph, int column) {
    // Both sums stay within a byte for these fonts: the widest cell ends at column 14, red 160,
    // and the fifteenth glyph has green 178. A pixel therefore names its glyph and column without
    // doubt.
    return Rgba{static_cast<uint8_t>(20 + 10 * column), static_cast<uint8_t>(10 + 12 * glyph), 200,
                255};
}

struct FixtureFont {
    std::vector<ZGlyph> table;
    Pattern picture;
};

// Lays the cells side by side in a transparent picture and builds the matching table. The first
// starts at column 1, with two clear columns after each: 'A' covers 1 to 15 and 'B' 18 to 30. The
// 15 big glyphs end well inside the 256 columns.
FixtureFont MakeFont(const std::vector<GlyphSpec>& specs) {
    FixtureFont font{{}, Pattern{256, 32, std::vector<Rgba>(256 * 32, Rgba{0, 0, 0, 0})}};
    int left = 1;
    for (size_t i = 0; i < specs.size(); ++i) {
        const GlyphSpec& g = specs[i];
        // The cast through an unsigned byte keeps a character above 127 from turning into a
        // negative code. The right edge is the last column inside the cell.
        font.table.push_back(ZGlyph{static_cast<int16_t>(static_cast<uint8_t>(g.character)),
                                    static_cast<int16_t>(left), kCellTop,
                                    static_cast<int16_t>(left + g.width - 1), kCellBottom,
                                    static_cast<int16_t>(g.advance), kCellBottom - kCellTop + 1});
        for (int y = kCellTop; y <= kCellBottom; ++y)
            for (int c = 0; c < g.width; ++c)
                font.picture.pixels[y * 256 + left + c] = CellColour(static_cast<int>(i), c);
        left += g.width + 2;
    }
    // A record with character 0 ends the table; the font is given only a pointer, without a count.
    font.table.push_back(ZGlyph{0, 0, 0, 0, 0, 0, 0});
    return font;
}

// The position in the specs is also the glyph number that CellColour was given. It is -1 for a
// character without a glyph.
int IndexOf(const std::vector<GlyphSpec>& specs, char c) {
    for (size_t i = 0; i < specs.size(); ++i)
        if (specs[i].character == c)
            return static_cast<int>(i);
    return -1;
}

class Fonts : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        big_ = MakeFont(kBigGlyphs);
        small_ = MakeFont(kSmallGlyphs);
        ASSERT_TRUE(WritePattern(big_.picture, Path("Font2.tga"), kImageFormatTga));
        ASSERT_TRUE(WritePattern(small_.picture, Path("font.tga"), kImageFormatTga));
        // The tables belong to members declared before the fonts, so they outlive them and the
        // pointers passed here stay valid.
        bigFont_ = std::make_unique<ZFont>(Path("Font2.tga").c_str(), big_.table.data());
        smallFont_ = std::make_unique<ZFont>(Path("font.tga").c_str(), small_.table.data());
    }

    // Checks that each glyph of the text starts where the pen stands, row y + 5.
    void ExpectGlyphsAt(const std::string& text, int x, int y, int spacing) {
        const Frame frame = ReadBackBuffer(0, y + 5, 640, 1);
        int pen = x;
        for (char c : text) {
            int index = IndexOf(kBigGlyphs, c);
            // Skipped without moving the pen, as the font itself is expected to do.
            if (index < 0)
                continue;
            // A glyph starting off the screen has no first column to read, but the pen still has
            // to move past it.
            if (pen >= 0 && pen < 640) {
                EXPECT_EQ(frame.At(pen, y + 5), CellColour(index, 0))
                    << "glyph '" << c << "' at " << pen;
            }
            pen += kBigGlyphs[index].advance + spacing;
        }
        if (x > 0) {
            EXPECT_EQ(frame.At(x - 1, y + 5), (Rgba{0, 0, 0, 255})) << "nothing left of the text";
        }
    }

    FixtureFont big_, small_;
    std::unique_ptr<ZFont> bigFont_, smallFont_;
};

// BALLS is 64 wide, the space 8, LEFT 50 and the four trailing spaces 32, together 154. Centred
// between 115 and 640 that starts at (115 + 640 - 154) / 2 = 300, rounded down from 300.5. The
// trailing spaces count, so the visible words sit left of the middle.
TEST_F(Fonts, WorkedExamplesMeasureAndCentreAsTheGameNeeds) {
    const struct {
        const char* text;
        int width, xLeft, xRight, start;
    } cases[] = {
        {"BALLS LEFT    ", 154, 115, 640, 300},
        {"GAME OVER", 122, 155, 640, 336},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(bigFont_->MeasureText(c.text, 0), c.width);
        ClearTo(0, 0, 0);
        bigFont_->DrawTextCentred(c.text, c.xLeft, c.xRight, 100, 0);
        ExpectGlyphsAt(c.text, c.start, 100, 0);
    }
    EXPECT_EQ(smallFont_->MeasureText("OPTIONS", 0), 63);
    ClearTo(0, 0, 0);
    smallFont_->DrawTextCentred("OPTIONS", 0, 148, 40, 0);
    const Frame row = ReadBackBuffer(0, 45, 148, 1);
    // OPTIONS is 63 wide and starts at (148 - 63) / 2 = 42; the P follows after the 11 of the O,
    // at 53.
    EXPECT_EQ(row.At(42, 45), CellColour(IndexOf(kSmallGlyphs, 'O'), 0));
    EXPECT_EQ(row.At(41, 45), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(row.At(53, 45), CellColour(IndexOf(kSmallGlyphs, 'P'), 0));
}

TEST_F(Fonts, SpacingCountsAfterEveryGlyphAndCentringTruncatesTowardZero) {
    // 15 + 2 + 13 + 2: the spacing after the last glyph is part of the width too.
    EXPECT_EQ(bigFont_->MeasureText("AB", 2), 32);
    ClearTo(0, 0, 0);
    bigFont_->DrawTextAt("AB", 50, 100, 2);
    ExpectGlyphsAt("AB", 50, 100, 2);

    // 15 pixels centred between 0 and 10: the text starts at -2, its third column at x 0.
    ClearTo(0, 0, 0);
    // The start is (10 - 15) / 2 = -2.5, cut to -2; rounding down would give -3 and put the fourth
    // column at x 0.
    bigFont_->DrawTextCentred("A", 0, 10, 100, 0);
    const Frame row = ReadBackBuffer(0, 105, 20, 1);
    EXPECT_EQ(row.At(0, 105), CellColour(IndexOf(kBigGlyphs, 'A'), 2));
    EXPECT_EQ(row.At(12, 105), CellColour(IndexOf(kBigGlyphs, 'A'), 14));
    EXPECT_EQ(row.At(13, 105), (Rgba{0, 0, 0, 255}));
}

TEST_F(Fonts, BytesWithoutGlyphsVanishWithoutGaps) {
    EXPECT_EQ(bigFont_->MeasureText("gameover", 0), 0);
    // The small b and the line end add neither an advance nor the spacing of 3, which leaves 34.
    EXPECT_EQ(bigFont_->MeasureText("AbB\n", 3), 15 + 3 + 13 + 3);
    ClearTo(0, 0, 0);
    bigFont_->DrawTextCentred("gameover", 0, 640, 100, 0);
    const Frame untouched = ReadBackBuffer(0, 100, 640, 20);
    for (const Rgba& p : untouched.pixels)
        ASSERT_EQ(p, (Rgba{0, 0, 0, 255}));
    bigFont_->DrawTextAt("AbB", 10, 100, 0);
    ExpectGlyphsAt("AB", 10, 100, 0);
}

TEST_F(Fonts, NumbersAreDrawnWithTheirSign) {
    ClearTo(0, 0, 0);
    // The minus sign is 8 wide and the 5 is 12, so the 20 pixels start at (100 - 20) / 2 = 40.
    bigFont_->DrawNumberCentred(-5, 0, 100, 100, 0);
    ExpectGlyphsAt("-5", 40, 100, 0);
}

TEST_F(Fonts, TextAlphaFadesEveryGlyphAndLeavesTheColourWhite) {
    ClearTo(0, 0, 0);
    bigFont_->SetTextAlpha(0.5f);
    EXPECT_EQ(bigFont_->alpha, 0.5f);
    bigFont_->DrawTextAt("AB", 10, 100, 0);
    const Frame row = ReadBackBuffer(0, 105, 60, 1);
    // B starts at 10 + 15 = 25. Over black, half alpha halves the colour, for example blue 200 to
    // 100; the tolerance of 2 leaves room for rounding.
    for (int x : {10, 25}) {
        Rgba full = CellColour(IndexOf(kBigGlyphs, x == 10 ? 'A' : 'B'), 0);
        EXPECT_NEAR(row.At(x, 105).g, full.g / 2, 2);
        EXPECT_NEAR(row.At(x, 105).b, full.b / 2, 2);
    }
    std::array<float, 4> colour{};
    glGetFloatv(GL_CURRENT_COLOR, colour.data());
    // The faded colour must not stay behind in the GL state, or it would tint whatever is drawn
    // next.
    EXPECT_EQ(colour, (std::array<float, 4>{1, 1, 1, 1}));
}

TEST_F(Fonts, EmptyTextsAndTablesDrawNothing) {
    // No text measures -1, which sets it apart from a text without any known glyph, which measures
    // 0.
    EXPECT_EQ(bigFont_->MeasureText(nullptr, 0), -1);
    EXPECT_EQ(bigFont_->MeasureText("", 0), -1);
    ClearTo(0, 0, 0);
    // An unusual colour, so that a reset to white would be noticed: drawing an empty or null text
    // has to return before it touches the GL state.
    glColor4f(0.5f, 0.25f, 1.0f, 1.0f);
    bigFont_->DrawTextAt("", 10, 10, 0);
    bigFont_->DrawTextAt(nullptr, 10, 10, 0);
    bigFont_->DrawTextCentred(nullptr, 0, 640, 10, 0);
    std::array<float, 4> colour{};
    glGetFloatv(GL_CURRENT_COLOR, colour.data());
    EXPECT_EQ(colour, (std::array<float, 4>{0.5f, 0.25f, 1.0f, 1.0f}));
    glColor4f(1, 1, 1, 1);

    // The table holds nothing but its end record, so every look-up fails and the text takes no
    // room.
    const ZGlyph onlyEnd[] = {{0, 0, 0, 0, 0, 0, 0}};
    ZFont bare(Path("Font2.tga").c_str(), onlyEnd);
    EXPECT_EQ(bare.FindGlyph('A'), -1);
    EXPECT_EQ(bare.MeasureText("BALLS", 0), 0);
    bare.DrawTextCentred("BALLS", 0, 640, 100, 0);
    bare.DrawTextAt("BALLS", 0, 100, 0);
    for (const Rgba& p : ReadBackBuffer(0, 100, 640, 20).pixels)
        ASSERT_EQ(p, (Rgba{0, 0, 0, 255}));
}

TEST_F(Fonts, LookUpTakesTheFirstRecordByTheLowByte) {
    // The first record's code is 0x141, whose low byte is that of 'A'. It comes before the plain
    // 'A', so the look-up has to return 0 and not 1.
    const ZGlyph table[] = {
        {'A' | 0x100, 1, 1, 15, 16, 15, 16}, {'A', 20, 1, 30, 16, 11, 16}, {0, 0, 0, 0, 0, 0, 0}};
    ZFont font(Path("Font2.tga").c_str(), table);
    EXPECT_EQ(font.FindGlyph('A'), 0);
    EXPECT_EQ(font.FindGlyph('B'), -1);
    // The end record carries character 0 but is no glyph, so looking for that character finds
    // nothing.
    EXPECT_EQ(font.FindGlyph('\0'), -1);
}

TEST_F(Fonts, AMissingPictureStillMeasuresAndTheNameIsLeftAlone) {
    const std::string name = Path("Absent.TGA");
    ZFont font(name.c_str(), big_.table.data());
    // The font keeps a picture object even when loading fails, with width 0, so callers can read
    // its size. Measuring uses only the table and still gives 154.
    ASSERT_NE(font.GetPicture(), nullptr);
    EXPECT_EQ(font.GetPicture()->imageWidth, 0);
    EXPECT_EQ(font.MeasureText("BALLS LEFT    ", 0), 154);
    // The font was given a pointer into this string, so a change of case made in place while
    // looking for the file would show up here.
    EXPECT_EQ(name.substr(name.size() - 10), "Absent.TGA");
    // The fixture's own picture was found under its capitals.
    EXPECT_EQ(bigFont_->GetPicture()->imageWidth, 256);
}

} // namespace
