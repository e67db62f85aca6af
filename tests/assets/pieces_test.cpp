// The pieces of play2.tga as the game draws them: ball sprites, clear flashes, the board
// frame, blended panels, the pieces drawn faded at rest and opaque when hovered, and the
// pieces that repeat side by side.
#include "tests/assets/asset_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class PlayPieces : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { play_ = new LoadedPicture(LoadGfx("play2.tga")); }
    static void TearDownTestSuite() { delete play_; }
    void SetUp() override { ASSERT_EQ(play_->width, 512) << "play2.tga did not load"; }

    static int Alpha(int x, int y) { return play_->At(x, y).a; }
    // Pixels of the rectangle (exclusive ends) with alpha above `least`.
    static int Inked(int left, int top, int right, int bottom, int least = 0) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += Alpha(x, y) > least;
        return n;
    }
    static LoadedPicture* play_;
};

LoadedPicture* PlayPieces::play_ = nullptr;

struct Sprite {
    const char* name;
    int x, y;
};

const Sprite balls[8] = {{"B1", 385, 0},   {"B2", 385, 40}, {"B3", 385, 80}, {"B4", 385, 120},
                         {"B5", 385, 160}, {"B6", 425, 0},  {"B7", 425, 40}, {"B8", 425, 80}};

TEST_F(PlayPieces, BallsAreOpaqueAtTheCentreAndTransparentAtTheCorners) {
    for (const Sprite& b : balls) {
        SCOPED_TRACE(b.name);
        for (int dy = -6; dy <= 6; dy += 3)
            for (int dx = -6; dx <= 6; dx += 3)
                EXPECT_EQ(Alpha(b.x + 17 + dx, b.y + 17 + dy), 255);
        for (int cx : {0, 36})
            for (int cy : {0, 36})
                EXPECT_EQ(Inked(b.x + cx, b.y + cy, b.x + cx + 4, b.y + cy + 4), 0);
        // Soft edges: some pixels between clear and opaque.
        EXPECT_GT(Inked(b.x, b.y, b.x + 40, b.y + 40, 0) - Inked(b.x, b.y, b.x + 40, b.y + 40, 254),
                  40);
    }
}

TEST_F(PlayPieces, BallInkStaysWhereSlidesCutTheSprites) {
    // Slides cut sprites at columns 2 and 34 and the leaving piece drops columns 35..39.
    for (const Sprite& b : balls) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(Inked(b.x, b.y, b.x + 2, b.y + 40), 0);
        EXPECT_EQ(Inked(b.x + 35, b.y, b.x + 40, b.y + 40), 0);
        EXPECT_EQ(Inked(b.x, b.y + 35, b.x + 40, b.y + 40), 0);
    }
}

Pixel MeanColour(const LoadedPicture& p, int x, int y, int size) {
    long r = 0, g = 0, b = 0, n = 0;
    for (int j = y; j < y + size; ++j)
        for (int i = x; i < x + size; ++i, ++n)
            r += p.At(i, j).r, g += p.At(i, j).g, b += p.At(i, j).b;
    return {int(r / n), int(g / n), int(b / n), 255};
}

TEST_F(PlayPieces, TheEightBallsLookClearlyDifferent) {
    Pixel body[8];
    for (int k = 0; k < 8; ++k)
        body[k] = MeanColour(*play_, balls[k].x + 14, balls[k].y + 16, 8);
    for (int i = 0; i < 8; ++i)
        for (int j = i + 1; j < 8; ++j)
            EXPECT_GT(ColourDistance(body[i], body[j]), 90)
                << balls[i].name << " " << balls[j].name;
    // The black ball is the darkest, yet it carries a highlight that makes it read as a ball.
    for (int k = 0; k < 7; ++k)
        EXPECT_LT(body[7].r + body[7].g + body[7].b, body[k].r + body[k].g + body[k].b);
    int brightest = 0;
    for (int y = 80; y < 120; ++y)
        for (int x = 425; x < 465; ++x)
            brightest =
                std::max(brightest, play_->At(x, y).r + play_->At(x, y).g + play_->At(x, y).b);
    EXPECT_GT(brightest, 600);
}

// A pixel blended with straight alpha over an opaque one.
Pixel Over(const Pixel& top, const Pixel& under) {
    auto mix = [&](int t, int u) { return (t * top.a + u * (255 - top.a) + 127) / 255; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 255};
}

TEST_F(PlayPieces, EveryBallIsShadedLikeASphereNotARingedSocket) {
    // Every empty cell of the board background shows a socket: a dark disc inside a lighter
    // ring. A ball lit from the upper left instead has a rim darker than the body just inside
    // it, all along its upper half; a black ball with a light outline reads as an empty socket.
    // Seen over the board background at cell (4, 4): font2.jpg (191 + 5 + 136, 192 + 6 + 136).
    const LoadedPicture font = LoadGfx("font2.jpg");
    ASSERT_EQ(font.width, 512);
    const int groundX = 191 + 5 + 34 * 4, groundY = 192 + 6 + 34 * 4;
    for (const Sprite& b : balls) {
        long rim = 0, rimPixels = 0, body = 0, bodyPixels = 0;
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 36; ++x) {
                const double r = std::hypot(x - 18.0, y - 18.0);
                const Pixel seen =
                    Over(play_->At(b.x + x, b.y + y), font.At(groundX + x, groundY + y));
                const int light = seen.r + seen.g + seen.b;
                if (r >= 13.5 && r <= 15.5)
                    rim += light, ++rimPixels;
                if (r >= 8 && r <= 11)
                    body += light, ++bodyPixels;
            }
        ASSERT_GT(rimPixels, 0);
        ASSERT_GT(bodyPixels, 0);
        EXPECT_LT(10 * rim / rimPixels, 6 * body / bodyPixels) << b.name;
    }
}

TEST_F(PlayPieces, BottomBarShowsNoSeamWhereItsEndsOverlapTheMiddles) {
    // As drawn: six middles at (214 + 66i, 410), the left end at 170 and the right end at 556,
    // all blended over the strip (screen (X, Y) shows strip pixel (479 + (X - 151) mod 32,
    // Y + 1)). The ends cover x 214..235 and 556..609 of the middles; between the rounded
    // ends every row must look the same from column to column.
    std::vector<Pixel> screen(640 * 66);
    for (int y = 0; y < 66; ++y)
        for (int x = 0; x < 640; ++x)
            screen[size_t(y * 640 + x)] = play_->At(479 + (x >= 151 ? (x - 151) % 32 : 0), 411 + y);
    auto blend = [&](int left, int top, int width, int screenX) {
        for (int y = 0; y < 66; ++y)
            for (int x = 0; x < width; ++x) {
                Pixel& under = screen[size_t(y * 640 + screenX + x)];
                under = Over(play_->At(left + x, top + y), under);
            }
    };
    for (int i = 0; i < 6; ++i)
        blend(220, 410, 66, 214 + 66 * i);
    blend(154, 410, 66, 170);
    blend(285, 410, 66, 556);
    for (int y = 0; y < 66; ++y)
        for (int x = 190; x < 600; ++x)
            ASSERT_LE(ColourDistance(screen[size_t(y * 640 + x)], screen[size_t(y * 640 + 190)]), 2)
                << "screen " << x << "," << 410 + y;
}

TEST_F(PlayPieces, ClearFlashFramesAreDrawnAndFrameThreeStartsClear) {
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_GT(Inked(385, 200 + 40 * frame, 425, 240 + 40 * frame, 30), 60) << frame;
    // "Frame 3" (385, 320)-(425, 360) overlaps the rotation buttons: its first rows touch
    // nothing, and button 6's last three columns stay empty.
    EXPECT_EQ(Inked(385, 320, 425, 323), 0);
    EXPECT_EQ(Inked(385, 323, 388, 390), 0);
}

TEST_F(PlayPieces, BoardFrameIsARimWithATransparentInside) {
    // FR (7, 7)-(315, 315), drawn over the balls.
    EXPECT_GT(Inked(7, 7, 315, 10, 100), 250);    // top rim
    EXPECT_GT(Inked(7, 312, 315, 315, 100), 250); // bottom rim
    EXPECT_GT(Inked(7, 7, 10, 315, 100), 250);    // left rim
    EXPECT_GT(Inked(312, 7, 315, 315, 100), 250); // right rim
    EXPECT_EQ(Inked(14, 14, 308, 308), 0);
}

TEST_F(PlayPieces, BlendedPanelsAndMarkerHaveInk) {
    struct Piece {
        const char* name;
        int left, top, right, bottom;
        int shareInked = 3; // at least 1 / shareInked of the rectangle is inked
    };
    const Piece pieces[] = {
        {"BM", 220, 410, 286, 476},    {"BL", 154, 410, 220, 476}, {"BR", 285, 410, 351, 476},
        {"D1", 386, 395, 446, 495},    {"D2", 358, 395, 386, 495}, {"D3", 446, 395, 473, 495},
        {"N1", 287, 478, 347, 504},    {"N2", 285, 478, 295, 504}, {"N3", 340, 478, 352, 504},
        {"TA", 425, 122, 462, 162, 8},
    };
    for (const Piece& p : pieces) {
        const int area = (p.right - p.left) * (p.bottom - p.top);
        EXPECT_GT(Inked(p.left, p.top, p.right, p.bottom, 100), area / p.shareInked) << p.name;
    }
    // The marker is a shape, not a box.
    EXPECT_EQ(Alpha(425, 122), 0);
    EXPECT_EQ(Alpha(461, 161), 0);
}

TEST_F(PlayPieces, OpaquePiecesAreFullyOpaque) {
    // L, the strip and the three highlights are drawn opaque.
    EXPECT_EQ(Inked(2, 324, 152, 495, 254), 150 * 171);
    EXPECT_EQ(Inked(479, 1, 511, 481, 254), 32 * 480);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Inked(155, 322 + 30 * k, 275, 347 + 30 * k, 254), 120 * 25) << k;
}

// The pieces drawn faded at rest and opaque when hovered: where they are transparent they
// must carry the colour of the strip that lies behind them on the screen, or hovering shows
// a box. Screen (X, Y) shows strip pixel (479 + (X - 151) mod 32, Y + 1).
TEST_F(PlayPieces, HoveredPiecesShowTheStripWhereTheyAreTransparent) {
    struct Hovered {
        const char* name;
        int left, top, w, h, screenX, screenY;
    };
    std::vector<Hovered> pieces = {{"R6", 302, 323, 86, 67, 170, 20},
                                   {"R7", 388, 323, 86, 67, 535, 20}};
    for (int r = 0; r < 9; ++r) {
        pieces.push_back({"left arrow", 320, 8 + 34 * r, 32, 33, 190, 87 + 34 * r});
        pieces.push_back({"right arrow", 350, 8 + 34 * r, 32, 33, 560, 87 + 34 * r});
    }
    for (const Hovered& p : pieces) {
        SCOPED_TRACE(p.name + std::string(" at y ") + std::to_string(p.screenY));
        int checked = 0, shape = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                const Pixel& px = play_->At(p.left + x, p.top + y);
                if (px.a > 200)
                    ++shape;
                if (px.a != 0)
                    continue;
                const int atX = p.screenX + x, atY = p.screenY + y;
                const Pixel& strip = play_->At(479 + (atX - 151) % 32, atY + 1);
                ASSERT_LE(ColourDistance(px, strip), 3) << "at piece pixel " << x << "," << y;
                ++checked;
            }
        EXPECT_GT(checked, 0);
        EXPECT_GT(shape, p.w * p.h / 5);
    }
    // The two arrows of a row share columns 350..351: background in both.
    for (int r = 0; r < 9; ++r)
        EXPECT_EQ(Inked(350, 8 + 34 * r, 352, 41 + 34 * r), 0) << r;
}

// Rows of the rectangle whose columns left..right-1 all match column `left` within tolerance.
::testing::AssertionResult HorizontallyUniform(const LoadedPicture& p, int left, int top, int right,
                                               int bottom, int tolerance) {
    for (int y = top; y < bottom; ++y)
        for (int x = left + 1; x < right; ++x) {
            const Pixel &a = p.At(left, y), &b = p.At(x, y);
            if (ColourDistance(a, b) > tolerance || std::abs(a.a - b.a) > tolerance)
                return ::testing::AssertionFailure() << "column " << x << " row " << y;
        }
    return ::testing::AssertionSuccess();
}

TEST_F(PlayPieces, RepeatedPiecesJoinWithoutSeams) {
    EXPECT_TRUE(HorizontallyUniform(*play_, 479, 1, 511, 481, 0));   // strip, period 32
    EXPECT_TRUE(HorizontallyUniform(*play_, 220, 410, 286, 476, 2)); // bottom bar middle
    EXPECT_TRUE(HorizontallyUniform(*play_, 386, 395, 446, 495, 2)); // dialog body
    EXPECT_TRUE(HorizontallyUniform(*play_, 287, 478, 350, 504, 2)); // name field body
    // The ends continue the middles: BM's last column is BR's first, and the dialog's ends
    // join its body as in the picture.
    EXPECT_TRUE(HorizontallyUniform(*play_, 210, 410, 296, 476, 2));
    EXPECT_TRUE(HorizontallyUniform(*play_, 376, 395, 456, 495, 2));
}

TEST(BigFontPieces, CounterFrameMiddleIsTheSameInEveryColumn) {
    const LoadedPicture font = LoadGfx("font2.jpg");
    ASSERT_EQ(font.width, 512);
    // Columns 25..122 show in both copies of the middle and in the options heading.
    EXPECT_TRUE(HorizontallyUniform(font, 25, 199, 123, 224, 12));
}

} // namespace
