// The two glyph tables against the two font pictures: every glyph has ink inside its
// rectangle, none outside the cells (so none crosses into the next band), the rows that two
// bands share stay blank, and the tables keep the fixed records and the measured widths of
// the worked examples.
#include "game/glyph_tables.h"
#include "tests/assets/asset_reader.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

int Count(const ZGlyph* table) {
    int n = 0;
    while (table[n].character != 0)
        ++n;
    return n;
}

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
    return x >= g.left && x <= g.right && y >= g.top && y <= g.bottom;
}

TEST(GlyphTables, HoldEveryGlyphOnceAndKeepTheFixedRecords) {
    EXPECT_EQ(Count(smallFontGlyphs), 80);
    EXPECT_EQ(Count(bigFontGlyphs), 55);
    for (const ZGlyph* table : {smallFontGlyphs, bigFontGlyphs}) {
        std::set<int> seen;
        for (const ZGlyph* g = table; g->character != 0; ++g)
            EXPECT_TRUE(seen.insert(g->character).second) << char(g->character);
    }
    struct Fixed {
        const ZGlyph* table;
        char c;
        ZGlyph expected;
    };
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
    EXPECT_EQ(Measure(bigFontGlyphs, "BALLS LEFT    "), 154);
    EXPECT_EQ(Measure(bigFontGlyphs, "GAME OVER"), 122);
    EXPECT_EQ(Measure(smallFontGlyphs, "OPTIONS"), 63);
    EXPECT_EQ(Measure(bigFontGlyphs, "QUIT THE GAME AND VIEW THE ONLINE HIGHSCORES"), 536);
}

// Every glyph's advance as the band lists give it, band by band in table order.
constexpr std::pair<char, int> kSmallBands[] = {
    {'A', 10}, {'B', 9},  {'C', 9},  {'D', 10}, {'E', 8},  {'F', 8},  {'G', 10}, {'H', 10},
    {'I', 4},  {'J', 8},  {'K', 9},  {'L', 8},  {'M', 12}, {'N', 9},  {'O', 11}, {'P', 9},
    {'Q', 11}, {'R', 9},  {'S', 9},  {'T', 10}, {'U', 10}, {'W', 12}, {'V', 10}, {'X', 10},
    {'Y', 10}, {'Z', 10}, {'b', 8},  {'d', 8},  {'f', 7},  {'h', 8},  {'i', 4},  {'j', 6},
    {'k', 8},  {'l', 4},  {'a', 8},  {'c', 8},  {'e', 8},  {'g', 8},  {'m', 12}, {'n', 8},
    {'o', 9},  {'p', 8},  {'t', 6},  {'!', 4},  {'?', 8},  {'q', 8},  {'r', 7},  {'s', 7},
    {'u', 8},  {'w', 12}, {'v', 8},  {'x', 8},  {'y', 8},  {'z', 7},  {':', 4},  {'.', 4},
    {',', 5},  {'0', 9},  {'1', 5},  {'2', 9},  {'3', 9},  {'4', 9},  {'5', 9},  {'6', 9},
    {'7', 9},  {'8', 9},  {'9', 9},  {'<', 7},  {'>', 7},  {'$', 8},  {'"', 7},  {'\'', 5},
    {'(', 6},  {')', 6},  {'%', 11}, {'/', 7},  {'+', 8},  {'=', 8},  {'-', 7},  {' ', 8},
};

constexpr std::pair<char, int> kBigBands[] = {
    {'A', 15}, {'C', 14}, {'G', 15}, {'H', 14}, {'I', 5},  {'J', 11}, {'K', 13}, {'L', 12},
    {'N', 14}, {'O', 15}, {'Q', 16}, {'S', 12}, {'U', 13}, {'W', 19}, {'V', 14}, {'X', 13},
    {'Y', 13}, {'0', 12}, {'1', 9},  {'2', 12}, {'3', 11}, {'4', 13}, {'6', 12}, {'8', 11},
    {'9', 12}, {'B', 13}, {'D', 14}, {'E', 13}, {'F', 12}, {'M', 15}, {'P', 13}, {'R', 14},
    {'T', 13}, {'Z', 14}, {'5', 12}, {'7', 11}, {'$', 11}, {'!', 6},  {'?', 12}, {'%', 17},
    {'/', 7},  {'(', 7},  {')', 8},  {'"', 10}, {'<', 12}, {'>', 11}, {'+', 12}, {'=', 11},
    {'-', 8},  {'.', 6},  {',', 6},  {':', 6},  {' ', 8},  {'@', 9},  {'#', 9},
};

TEST(GlyphTables, EveryGlyphAdvancesAsItsBandListSays) {
    const auto check = [](const ZGlyph* table, const auto& bands) {
        for (const auto& [character, advance] : bands) {
            const ZGlyph* g = table;
            while (g->character != 0 && g->character != character)
                ++g;
            ASSERT_EQ(g->character, character) << "missing " << character;
            EXPECT_EQ(g->advance, advance) << character;
        }
    };
    check(smallFontGlyphs, kSmallBands);
    check(bigFontGlyphs, kBigBands);
}

TEST(GlyphTables, CellsAreAsWideAsTheyAdvanceAndDoNotOverlap) {
    for (const ZGlyph* table : {smallFontGlyphs, bigFontGlyphs}) {
        for (const ZGlyph* g = table; g->character != 0; ++g) {
            const bool oddOne =
                g->character == ' ' || g->character == '\'' ||
                (table == bigFontGlyphs && (g->character == '@' || g->character == '#'));
            if (!oddOne) {
                EXPECT_EQ(g->advance, g->right - g->left + 1) << char(g->character);
            }
            for (const ZGlyph* h = g + 1; h->character != 0; ++h) {
                // Only the apostrophe lies inside another cell (the double quote's left
                // stroke); tails may reach the first row of the next band, which stays blank.
                if ((g->character == '"' && h->character == '\'') ||
                    (g->character == '\'' && h->character == '"'))
                    continue;
                const bool columns = g->left <= h->right && h->left <= g->right;
                const int sharedTop = std::max(g->top, h->top);
                const int sharedBottom = std::min(g->bottom, h->bottom);
                if (columns && sharedTop <= sharedBottom) {
                    EXPECT_EQ(sharedTop, sharedBottom) << char(g->character) << char(h->character);
                    EXPECT_TRUE(sharedTop == 24 || sharedTop == 36 || sharedTop == 48)
                        << char(g->character) << char(h->character);
                }
            }
        }
    }
}

TEST(SmallFontPicture, EveryGlyphHasInkOnlyInsideItsCell) {
    const LoadedPicture font = LoadGfx("font.tga");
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
            if (font.At(x, y).a == 0)
                continue;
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
            continue;
        }
        EXPECT_GE(ink, 4);
        // Opaque boxes: the cell's top corners show the glyph background.
        EXPECT_LT(font.At(g->left, g->top).r + font.At(g->left, g->top).g, 40);
        EXPECT_LT(font.At(g->right, g->top).r + font.At(g->right, g->top).g, 40);
    }
    // In the glyph rows, ink outside every cell would cross into a neighbour or the next band
    // (the speed bar right of the bar glyphs is an interface piece).
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < (y < 20 ? 512 : 205); ++x) {
            if (!Lit(font.At(x, y)))
                continue;
            bool inside = false;
            for (const ZGlyph* g = bigFontGlyphs; g->character != 0 && !inside; ++g)
                inside = InCell(*g, x, y);
            ASSERT_TRUE(inside) << "ink at (" << x << ", " << y << ") outside every cell";
        }
    for (int y = 18; y < 20; ++y)
        for (int x = 0; x < 512; ++x)
            ASSERT_FALSE(Lit(font.At(x, y))) << x << "," << y;
}

} // namespace
