// The two glyph tables against the two font pictures: every glyph has ink inside its
// rectangle, none outside the cells (so none crosses into the next band), the rows that two
// bands share stay blank, and the tables keep the fixed records and the measured widths of
// the worked examples.
#include "game/glyph_tables.h"
#include "tests/assets/asset_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Adds up the advance of the first record found for each character. A character without a record
// adds nothing, so a missing glyph shows up as a width that is too small.
int Measure(const ZGlyph* table, const char* text) {
    int width = 0;
    for (; *text; ++text)
        for (const ZGlyph* g = table; g->character != 0; ++g)
            if (g->character == *text) {
                width += g->advance;
                break;
            }
    return width;
}

bool InCell(const ZGlyph& g, int x, int y) {
    // All four edges belong to the cell: the small 'A', with left 0 and right 9, covers ten
    // columns.
    return x >= g.left && x <= g.right && y >= g.top && y <= g.bottom;
}

// One band of a font picture: its glyphs in table order, their advances, the band's top row.
struct Band {
    // The range allowed for the top row of each glyph, both ends included; the two differ where
    // glyphs of one band start on different rows, as in 59..60.
    int topLow, topHigh;
    const char* glyphs;
    std::vector<int> advances;
};

// Every record of a table, band after band, against the bands and their advances.
void ExpectBands(const ZGlyph* table, const std::vector<Band>& bands) {
    // Runs on through all bands without a reset, so the bands must be listed in table order, and
    // after the loops it points at the record behind the last one.
    int i = 0;
    for (const Band& band : bands) {
        // Keeps advances[k] below within its bounds. A failed ASSERT leaves only this helper, so
        // the calling test still goes on to its next table.
        ASSERT_EQ(std::strlen(band.glyphs), band.advances.size()) << band.glyphs;
        for (size_t k = 0; band.glyphs[k] != '\0'; ++k, ++i) {
            SCOPED_TRACE("record " + std::to_string(i));
            // Also guards the walk: when the table is too short, its terminator differs from the
            // expected glyph and the loop stops there instead of reading past the end.
            ASSERT_EQ(table[i].character, band.glyphs[k]);
            EXPECT_EQ(table[i].advance, band.advances[k]) << band.glyphs[k];
            EXPECT_GE(table[i].top, band.topLow) << band.glyphs[k];
            EXPECT_LE(table[i].top, band.topHigh) << band.glyphs[k];
        }
    }
    EXPECT_EQ(table[i].character, 0) << "the terminator follows the last band";
}

TEST(GlyphTables, HoldEveryGlyphOfEveryBandInOrderWithItsAdvance) {
    // Advances pair with glyphs by position: 'I' is ninth in the first band and takes the ninth
    // value, 4. The bands follow the records, not the picture, which is why '-' returns to rows 59
    // and 60 after the space at row 100.
    ExpectBands(smallFontGlyphs,
                {
                    {0, 0, "ABCDEFGHIJKLMN", {10, 9, 9, 10, 8, 8, 10, 10, 4, 8, 9, 8, 12, 9}},
                    {12, 12, "OPQRSTUWVXYZ", {11, 9, 11, 9, 9, 10, 10, 12, 10, 10, 10, 10}},
                    {24, 24, "bdfhijklacegmnop", {8, 8, 7, 8, 4, 6, 8, 4, 8, 8, 8, 8, 12, 8, 9, 8}},
                    {36, 36, "t!?qrsuwvxyz:.,", {6, 4, 8, 8, 7, 7, 8, 12, 8, 8, 8, 7, 4, 4, 5}},
                    {48, 48, "0123456789<>", {9, 5, 9, 9, 9, 9, 9, 9, 9, 9, 7, 7}},
                    {59, 60, "$\"'()%/+=", {8, 7, 5, 6, 6, 11, 7, 8, 8}},
                    {100, 100, " ", {8}},
                    {59, 60, "-", {7}},
                });
    ExpectBands(
        bigFontGlyphs,
        {
            {1, 1, "ACGHIJKLNOQSUWVXY01234689BDEFMPRTZ57", {15, 14, 15, 14, 5,  11, 13, 12, 14,
                                                            15, 16, 12, 13, 19, 14, 13, 13, 12,
                                                            9,  12, 11, 13, 12, 11, 12, 13, 14,
                                                            13, 12, 15, 13, 14, 13, 14, 12, 11}},
            {20, 20, "$!?%/()\"<>+=-.,:", {11, 6, 12, 17, 7, 7, 8, 10, 12, 11, 12, 11, 8, 6, 6, 6}},
            {1, 1, " ", {8}},
            {20, 20, "@#", {9, 9}},
        });
}

TEST(GlyphTables, HoldEveryGlyphOnceAndKeepTheFixedRecords) {
    for (const ZGlyph* table : {smallFontGlyphs, bigFontGlyphs}) {
        std::set<int> seen;
        // insert reports false for a character already present. A lookup that stops at the first
        // match, as Measure does, would never reach a second record.
        for (const ZGlyph* g = table; g->character != 0; ++g)
            EXPECT_TRUE(seen.insert(g->character).second) << char(g->character);
    }
    struct Fixed {
        const ZGlyph* table;
        char c;
        ZGlyph expected;
    };
    // Height is given on its own because the rows do not always yield it: the small 'Q' spans
    // 12..24 and has height 13, but the small space spans 100..108, nine rows, and has height 8.
    const Fixed fixed[] = {
        {smallFontGlyphs, 'A', {'A', 0, 0, 9, 10, 10, 11}},
        {smallFontGlyphs, 'I', {'I', 75, 0, 78, 10, 4, 11}},
        {smallFontGlyphs, 'Q', {'Q', 20, 12, 30, 24, 11, 13}},
        {smallFontGlyphs, 'g', {'g', 46, 24, 53, 36, 8, 13}},
        {smallFontGlyphs, '"', {'"', 1, 60, 7, 71, 7, 12}},
        {smallFontGlyphs, '\'', {'\'', 1, 60, 4, 71, 5, 12}},
        {smallFontGlyphs, ' ', {' ', 1, 100, 8, 108, 8, 8}},
        {bigFontGlyphs, 'A', {'A', 1, 1, 15, 16, 15, 16}},
        {bigFontGlyphs, 'I', {'I', 120, 1, 124, 16, 5, 16}},
        {bigFontGlyphs, 'W', {'W', 301, 1, 319, 16, 19, 16}},
        {bigFontGlyphs, 'Q', {'Q', 229, 1, 244, 17, 16, 17}},
        {bigFontGlyphs, ' ', {' ', 500, 1, 508, 16, 8, 17}},
        {bigFontGlyphs, '@', {'@', 175, 20, 182, 38, 9, 18}},
        {bigFontGlyphs, '#', {'#', 187, 20, 194, 38, 9, 18}},
    };
    for (const Fixed& f : fixed) {
        const ZGlyph* g = f.table;
        // Stopping at the terminator makes a missing character fail the check below instead of
        // running off the table.
        while (g->character != 0 && g->character != f.c)
            ++g;
        ASSERT_EQ(g->character, f.c);
        EXPECT_EQ(g->left, f.expected.left) << f.c;
        EXPECT_EQ(g->top, f.expected.top) << f.c;
        EXPECT_EQ(g->right, f.expected.right) << f.c;
        EXPECT_EQ(g->bottom, f.expected.bottom) << f.c;
        EXPECT_EQ(g->advance, f.expected.advance) << f.c;
        EXPECT_EQ(g->height, f.expected.height) << f.c;
    }
    // The first records open the tables.
    EXPECT_EQ(smallFontGlyphs[0].character, 'A');
    EXPECT_EQ(bigFontGlyphs[0].character, 'A');
}

TEST(GlyphTables, WorkedExamplesMeasureAsTheGameExpects) {
    // Trailing spaces count: 64 for BALLS, 8, 50 for LEFT, then 4 * 8 = 32 give 154.
    EXPECT_EQ(Measure(bigFontGlyphs, "BALLS LEFT    "), 154);
    EXPECT_EQ(Measure(bigFontGlyphs, "GAME OVER"), 122);
    // 11 + 9 + 10 + 4 + 11 + 9 + 9 = 63.
    EXPECT_EQ(Measure(smallFontGlyphs, "OPTIONS"), 63);
    EXPECT_EQ(Measure(bigFontGlyphs, "QUIT THE GAME AND VIEW THE ONLINE HIGHSCORES"), 536);
}

TEST(GlyphTables, CellsAreAsWideAsTheyAdvanceAndDoNotOverlap) {
    for (const ZGlyph* table : {smallFontGlyphs, bigFontGlyphs}) {
        for (const ZGlyph* g = table; g->character != 0; ++g) {
            // These records break the width rule or are exempt from it: the small apostrophe
            // covers columns 1..4 but advances 5, the big space covers nine columns and advances
            // 8, and the big '@' covers eight and advances 9.
            const bool oddOne =
                g->character == ' ' || g->character == '\'' ||
                (table == bigFontGlyphs && (g->character == '@' || g->character == '#'));
            if (!oddOne) {
                // Right is inclusive, hence the + 1: the small 'I' spans 75..78 and advances 4.
                EXPECT_EQ(g->advance, g->right - g->left + 1) << char(g->character);
            }
            // Starting after g compares each pair once and never a cell with itself.
            for (const ZGlyph* h = g + 1; h->character != 0; ++h) {
                // Only the apostrophe lies inside another cell (the double quote's left
                // stroke); tails may reach the first row of the next band, which stays blank.
                if ((g->character == '"' && h->character == '\'') ||
                    (g->character == '\'' && h->character == '"'))
                    continue;
                // Both ends are inclusive, so cells that share a single column already count as
                // overlapping.
                const bool columns = g->left <= h->right && h->left <= g->right;
                const int sharedTop = std::max(g->top, h->top);
                const int sharedBottom = std::min(g->bottom, h->bottom);
                if (columns && sharedTop <= sharedBottom) {
                    // One common row is the most allowed: a tail over rows 12..24 and a glyph
                    // starting at 24 share just row 24.
                    EXPECT_EQ(sharedTop, sharedBottom) << char(g->character) << char(h->character);
                    // These are the tops of small-font bands. Big-font cells start at row 1 or 20,
                    // so any overlap in that table fails here.
                    EXPECT_TRUE(sharedTop == 24 || sharedTop == 36 || sharedTop == 48)
                        << char(g->character) << char(h->character);
                }
            }
        }
    }
}

TEST(SmallFontPicture, EveryGlyphHasInkOnlyInsideItsCell) {
    const LoadedPicture font = LoadGfx("font.tga");
    // At does not check its arguments. A picture that failed to load has width 0 and ends the test
    // here, before any pixel is read.
    ASSERT_EQ(font.width, 128);
    for (const ZGlyph* g = smallFontGlyphs; g->character != 0; ++g) {
        int ink = 0;
        for (int y = g->top; y <= g->bottom; ++y)
            for (int x = g->left; x <= g->right; ++x)
                ink += font.At(x, y).a > 128;
        if (g->character == ' ') {
            EXPECT_EQ(ink, 0);
        } else {
            EXPECT_GE(ink, 2) << char(g->character);
        }
    }
    // Nothing outside the cells, and the rows that tails share with the next band are blank.
    for (int y = 0; y < font.height; ++y)
        for (int x = 0; x < font.width; ++x) {
            // Stricter than the ink count above: even the faintest alpha outside a cell fails.
            if (font.At(x, y).a == 0)
                continue;
            // Rows 24, 36 and 48 can lie inside cells of two bands, so the cell check alone would
            // let ink there pass.
            EXPECT_NE(y, 24);
            EXPECT_NE(y, 36);
            EXPECT_NE(y, 48);
            bool inside = false;
            for (const ZGlyph* g = smallFontGlyphs; g->character != 0 && !inside; ++g)
                inside = InCell(*g, x, y);
            ASSERT_TRUE(inside) << "ink at (" << x << ", " << y << ") outside every cell";
        }
}

TEST(SmallFontPicture, DoubleQuoteKeepsItsRightStrokeOutOfTheApostrophe) {
    const LoadedPicture font = LoadGfx("font.tga");
    ASSERT_EQ(font.width, 128);
    // The double quote covers columns 1..7 and the apostrophe 1..4 of the same rows, so the two
    // sums split the quote where the apostrophe's cell ends.
    int left = 0, right = 0;
    for (int y = 60; y <= 71; ++y) {
        for (int x = 1; x <= 4; ++x)
            left += font.At(x, y).a > 128;
        for (int x = 5; x <= 7; ++x)
            right += font.At(x, y).a > 128;
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    // The apostrophe (columns 1..4) shows one stroke: its ink ends before column 4.
    for (int y = 60; y <= 71; ++y)
        EXPECT_LT(font.At(4, y).a, 128) << y;
}

bool Lit(const Pixel& p) {
    // Judges ink by brightness, not alpha: 80 + 80 + 80 = 240 is still background, 241 is ink.
    return p.r + p.g + p.b > 240;
}

TEST(BigFontPicture, EveryGlyphHasInkOnTheGlyphBackground) {
    const LoadedPicture font = LoadGfx("font2.jpg");
    ASSERT_EQ(font.width, 512);
    for (const ZGlyph* g = bigFontGlyphs; g->character != 0; ++g) {
        int ink = 0;
        for (int y = g->top; y <= g->bottom; ++y)
            for (int x = g->left; x <= g->right; ++x)
                ink += Lit(font.At(x, y));
        SCOPED_TRACE(std::string(1, char(g->character)));
        if (g->character == ' ') {
            EXPECT_EQ(ink, 0);
            // A space needs no ink, and its corners are not checked.
            continue;
        }
        EXPECT_GE(ink, 4);
        // Opaque boxes: the cell's top corners show the glyph background.
        EXPECT_LT(font.At(g->left, g->top).r + font.At(g->left, g->top).g, 40);
        // Blue is left out of the sum, so a blue background passes however strong it is.
        EXPECT_LT(font.At(g->right, g->top).r + font.At(g->right, g->top).g, 40);
    }
    // In the glyph rows, ink outside every cell would cross into a neighbour or the next band
    // (the speed bar right of the bar glyphs is an interface piece).
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < (y < 20 ? 512 : 205); ++x) {
            // Only bright pixels count here, since JPEG compression can leave faint traces around
            // a glyph.
            if (!Lit(font.At(x, y)))
                continue;
            bool inside = false;
            for (const ZGlyph* g = bigFontGlyphs; g->character != 0 && !inside; ++g)
                inside = InCell(*g, x, y);
            ASSERT_TRUE(inside) << "ink at (" << x << ", " << y << ") outside every cell";
        }
    // The gap between the bands: 'Q' reaches down to row 17 and the next band starts at 20. It
    // must stay dark over the full width, even where a cell might cover it.
    for (int y = 18; y < 20; ++y)
        for (int x = 0; x < 512; ++x)
            ASSERT_FALSE(Lit(font.At(x, y))) << x << "," << y;
}

} // namespace
