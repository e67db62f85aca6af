// Every picture file: its exact name, format, size and alpha; the regions the game draws big
// text over carry the big font's glyph background (black).
#include "tests/assets/asset_reader.h"

#include "engine/graphics/image_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

struct PictureCase {
    const char* name;
    int width, height;
    bool tga; // TGA with 32-bit alpha; otherwise JPEG without alpha
};

const PictureCase pictureCases[] = {
    {"back.jpg", 610, 490, false}, {"menu.jpg", 256, 256, false},  {"select.jpg", 512, 512, false},
    {"play2.tga", 512, 512, true}, {"logo.jpg", 640, 480, false},  {"Pelmora.tga", 50, 50, true},
    {"pointer.tga", 32, 32, true}, {"Pointer2.tga", 32, 32, true}, {"Pointer_s.tga", 32, 32, true},
    {"font.tga", 128, 128, true},  {"font2.jpg", 512, 512, false},
};

TEST(Pictures, EachFileHasItsNameFormatSizeAndAlpha) {
    for (const PictureCase& c : pictureCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(std::filesystem::exists(GfxPath(c.name)));
        const LoadedPicture p = LoadGfx(c.name);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_EQ(p.decodedAs, c.tga ? kImageFormatTga : kImageFormatJpeg);
        EXPECT_EQ(p.hasAlpha, c.tga);
        if (c.tga) {
            EXPECT_EQ(p.bitsPerPixel, 32);
        }
    }
}

// The JPEG pieces are cut at exact pixels next to different neighbours: baseline JPEG with
// full-resolution colour (every component sampled 1 x 1) and fine quantisation (quality 95
// and up gives table entries of at most 12).
TEST(Pictures, JpegFilesKeepFullColourResolutionAndHighQuality) {
    for (const PictureCase& c : pictureCases) {
        if (c.tga)
            continue;
        SCOPED_TRACE(c.name);
        std::ifstream in(GfxPath(c.name), std::ios::binary);
        const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
        ASSERT_GE(b.size(), 4u);
        ASSERT_TRUE(b[0] == 0xff && b[1] == 0xd8);
        bool sawFrame = false, sawTable = false;
        for (size_t at = 2; at + 4 <= b.size() && !sawFrame;) {
            ASSERT_EQ(b[at], 0xff);
            const int marker = b[at + 1];
            const size_t length = size_t(b[at + 2]) << 8 | b[at + 3];
            ASSERT_LE(at + 2 + length, b.size());
            const uint8_t* body = &b[at + 4];
            if (marker == 0xdb) { // quantisation tables: precision/id byte, then 64 entries
                for (size_t t = 0; t + 65 <= length - 2; t += 65) {
                    ASSERT_EQ(body[t] >> 4, 0);
                    for (int k = 1; k <= 64; ++k)
                        EXPECT_LE(body[t + size_t(k)], 12);
                    sawTable = true;
                }
            } else if (marker == 0xc0) { // baseline frame: components and their sampling
                const int components = body[5];
                EXPECT_EQ(components, 3);
                for (int k = 0; k < components; ++k)
                    EXPECT_EQ(body[6 + 3 * k + 1], 0x11) << "component " << k;
                sawFrame = true;
            } else if (marker >= 0xc1 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 &&
                       marker != 0xcc) {
                ADD_FAILURE() << "not a baseline JPEG (marker " << marker << ")";
                break;
            }
            at += 2 + length;
        }
        EXPECT_TRUE(sawFrame);
        EXPECT_TRUE(sawTable);
    }
}

TEST(Pictures, EnginePictureIsCentredAndClearOfTheMenuButtons) {
    // Drawn at (295, 20): centred on the 640-pixel screen only when 50 wide; it must end
    // above the menu buttons at y 302.
    const LoadedPicture p = LoadGfx("Pelmora.tga");
    EXPECT_EQ(295 + p.width / 2, 320);
    EXPECT_LE(20 + p.height, 302);
}

TEST(Pictures, PointersPointWithTheirTopLeftPixel) {
    // The hot spot is the picture's top-left pixel: the arrow's tip must be there.
    for (const char* name : {"pointer.tga", "Pointer2.tga"}) {
        const LoadedPicture p = LoadGfx(name);
        ASSERT_EQ(p.width, 32) << name;
        EXPECT_GT(p.At(0, 0).a, 64) << name;
        int inked = 0;
        for (const Pixel& px : p.pixels)
            inked += px.a > 128;
        EXPECT_GT(inked, 100) << name;
        // A pointer, not a box: the far corners are clear.
        EXPECT_EQ(p.At(31, 0).a, 0) << name;
        EXPECT_EQ(p.At(0, 31).a, 0) << name;
        EXPECT_EQ(p.At(31, 31).a, 0) << name;
    }
    // The shadow, drawn at half strength 2 pixels down and right, is a soft dark shape.
    const LoadedPicture shadow = LoadGfx("Pointer_s.tga");
    ASSERT_EQ(shadow.width, 32);
    int dark = 0, soft = 0;
    for (const Pixel& px : shadow.pixels) {
        dark += px.a > 128 && px.r + px.g + px.b < 60;
        soft += px.a > 0 && px.a < 128;
    }
    EXPECT_GT(dark, 80);
    EXPECT_GT(soft, 20);
    EXPECT_EQ(shadow.At(31, 31).a, 0);
}

TEST(Pictures, SplashFadesFromWhiteWithoutAnEdge) {
    const LoadedPicture p = LoadGfx("logo.jpg");
    ASSERT_EQ(p.width, 640);
    for (int x = 0; x < 640; x += 7) {
        EXPECT_GE(p.At(x, 0).r + p.At(x, 0).g + p.At(x, 0).b, 3 * 245) << x;
        EXPECT_GE(p.At(x, 479).r + p.At(x, 479).g + p.At(x, 479).b, 3 * 245) << x;
    }
    // And it shows something besides white.
    int dark = 0;
    for (const Pixel& px : p.pixels)
        dark += px.r + px.g + px.b < 300;
    EXPECT_GT(dark, 2000);
}

// Every pixel of a rectangle (exclusive ends) is at most `tolerance` from black.
::testing::AssertionResult IsGlyphBackground(const LoadedPicture& p, int left, int top, int right,
                                             int bottom, int tolerance = 24) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const Pixel& px = p.At(x, y);
            if (px.r + px.g + px.b > tolerance)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                                     << px.r << "," << px.g << "," << px.b;
        }
    return ::testing::AssertionSuccess();
}

TEST(Pictures, RegionsBehindBigTextCarryTheGlyphBackground) {
    const LoadedPicture back = LoadGfx("back.jpg");
    ASSERT_EQ(back.width, 610);
    // Menu hover text, screen rows 455..471 (the widest line spans x 52..587), and the credit
    // lines, screen rows 25..41 across the screen; back.jpg = screen - (30, -10).
    EXPECT_TRUE(IsGlyphBackground(back, 22, 465, 558, 482));
    EXPECT_TRUE(IsGlyphBackground(back, 0, 35, 610, 52));
    // The engine picture's surroundings (it is drawn opaque with its own black ground).
    EXPECT_TRUE(IsGlyphBackground(back, 255, 28, 325, 82));

    const LoadedPicture font = LoadGfx("font2.jpg");
    ASSERT_EQ(font.width, 512);
    // Counter text rows 29..45 on screen are frame rows 203..219: the middle and the inner
    // parts of both ends.
    EXPECT_TRUE(IsGlyphBackground(font, 26, 203, 122, 220));
    EXPECT_TRUE(IsGlyphBackground(font, 20, 203, 25, 220));
    EXPECT_TRUE(IsGlyphBackground(font, 123, 203, 130, 220));
    // Mode panels: the number zone x 30..120, rows 74..90 of each panel.
    for (int panelLeft : {1, 152, 303})
        EXPECT_TRUE(IsGlyphBackground(font, panelLeft + 30, 87 + 74, panelLeft + 120, 87 + 91))
            << panelLeft;
    // Options panel: the 2-pixel gaps between volume cells (screen x 33..34 + 10i) and the
    // band around the bars.
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(IsGlyphBackground(font, 34 + 10 * i, 243, 36 + 10 * i, 262)) << i;
        EXPECT_TRUE(IsGlyphBackground(font, 34 + 10 * i, 293, 36 + 10 * i, 312)) << i;
    }
}

TEST(Pictures, ModeSelectPiecesSitOnBlack) {
    // The mode-select screen clears to black; its titles fade and zoom as whole rectangles,
    // so their edges, and the rows of highlights that lie over black, must be black.
    const LoadedPicture s = LoadGfx("select.jpg");
    ASSERT_EQ(s.width, 512);
    EXPECT_TRUE(IsGlyphBackground(s, 70, 330, 445, 332));
    EXPECT_TRUE(IsGlyphBackground(s, 70, 432, 445, 434));
    EXPECT_TRUE(IsGlyphBackground(s, 70, 330, 72, 434));
    EXPECT_TRUE(IsGlyphBackground(s, 443, 330, 445, 434));
    EXPECT_TRUE(IsGlyphBackground(s, 158, 69, 512, 70));   // button 1's first lit row
    EXPECT_TRUE(IsGlyphBackground(s, 158, 179, 512, 181)); // button 2's first two lit rows
    EXPECT_TRUE(IsGlyphBackground(s, 0, 499, 512, 502));   // button 4's last three lit rows
    EXPECT_TRUE(IsGlyphBackground(s, 158, 259, 512, 261)); // label 3 rows below its highlight
}

TEST(Pictures, ModeSelectButtonsFillTheWidthThatReactsToThePointer) {
    // The mode-select screen highlights a button whenever the pointer is anywhere over its
    // piece: the button drawn at rest must reach across that piece, or it lights up with the
    // pointer far beside it. Along each resting look's middle row, the first and the last
    // pixel that is not black lie within a few columns of the piece's edges.
    const LoadedPicture s = LoadGfx("select.jpg");
    ASSERT_EQ(s.width, 512);
    struct Rest {
        const char* name;
        int left, top, right, bottom;
    };
    const Rest pieces[] = {{"mode 1", 158, 0, 512, 41},
                           {"mode 2", 158, 111, 512, 151},
                           {"mode 3", 158, 221, 512, 261},
                           {"back", 0, 442, 512, 470}};
    for (const Rest& p : pieces) {
        const int y = (p.top + p.bottom) / 2;
        int first = -1, last = -1;
        for (int x = p.left; x < p.right; ++x)
            if (s.At(x, y).r + s.At(x, y).g + s.At(x, y).b > 60) {
                if (first < 0)
                    first = x;
                last = x;
            }
        EXPECT_GE(first, p.left) << p.name;
        EXPECT_LE(first - p.left, 8) << p.name;
        EXPECT_LE(p.right - 1 - last, 8) << p.name;
    }
}

TEST(Pictures, ModeLabelCaptionsAreBrightOnTheirPlaques) {
    // The small caption under each mode's name (label rows 23..32) is lettered at 10 pixels
    // on a dark plaque: only clearly light strokes make it legible. A caption in a mid blue
    // has hardly any pixel above the threshold.
    const LoadedPicture s = LoadGfx("select.jpg");
    ASSERT_EQ(s.width, 512);
    for (int top : {0, 111, 221}) {
        int bright = 0;
        for (int y = top + 23; y < top + 33; ++y)
            for (int x = 158; x < 512; ++x)
                bright += s.At(x, y).r + s.At(x, y).g + s.At(x, y).b > 500;
        EXPECT_GT(bright, 120) << "label at row " << top;
    }
}

TEST(Pictures, TotalSizeOfTheAssetsStaysUnderTwelveMegabytes) {
    uintmax_t total = 0;
    for (const char* folder : {"gfx", "snd"})
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(ASSET_PROGRAM_DIR) + "/" + folder))
            if (entry.is_regular_file())
                total += entry.file_size();
    EXPECT_GT(total, 0u);
    EXPECT_LE(total, 12u * 1024u * 1024u);
}

} // namespace
