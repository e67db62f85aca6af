// Drawing pictures, read back from the frame: coverage of the 1:1 draws and their flips, the
// stretched and turned draws, the camera, colour rectangles and the binding rule.

#include "tests/graphics/gl_fixture.h"

#include "engine/platform/game_window.h"

#include <GL/gl.h>

#include <array>
#include <memory>

using namespace graphics_test;

namespace {

// Alpha is 255 to match ReadBackBuffer, which reports that value for every pixel.
constexpr Rgba kBlack{0, 0, 0, 255};

// A 33 x 32 opaque picture whose every pixel is different; not square, so it takes the
// rectangle target where the driver has it. The tests draw from its first 32 columns.
Pattern Sprite() {
    // Red wraps in the last column: 8 * 32 + 4 = 260 is stored as 4, as in column 0. Blue still
    // separates the two, 132 against 100 in row 0.
    Pattern p{33, 32, {}};
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 33; ++x)
            p.pixels.push_back(Rgba{static_cast<uint8_t>(8 * x + 4),
                                    static_cast<uint8_t>(8 * y + 4),
                                    static_cast<uint8_t>(100 + (x ^ y)), 255});
    return p;
}

// Counts pixels of the frame region that differ from the expectation.
template <typename Expect> int Mismatches(const Frame& frame, Expect expect) {
    // The expectation is called with screen coordinates, not offsets into the region, so a test
    // states where on the screen a pixel belongs. Returning a count gives one failure message
    // instead of one per pixel.
    int wrong = 0;
    for (int y = frame.y0; y < frame.y0 + frame.height; ++y)
        for (int x = frame.x0; x < frame.x0 + frame.width; ++x)
            if (!(frame.At(x, y) == expect(x, y)))
                ++wrong;
    return wrong;
}

class Drawing : public GlTest {
  protected:
    void SetUp() override {
        // A failed window assertion leaves only the base SetUp, and this function carries on.
        // Filling sprite_ needs no OpenGL context, so that does no harm.
        GlTest::SetUp();
        sprite_ = Sprite();
    }
    std::unique_ptr<ZGraphic> SpritePicture(bool rectangles) {
        // The flag keeps this value after the call, so pictures a test loads later follow the same
        // choice until it is set again. TearDown restores the driver's answer.
        gHasRectangleTextures = rectangles;
        std::unique_ptr<ZGraphic> picture(Load(sprite_, "sprite.tga", kImageFormatTga));
        EXPECT_EQ(picture->target, rectangles ? kTargetTextureRectangle : kTargetTexture2D);
        return picture;
    }
    Pattern sprite_;
};

// Covers both texture targets, the four flip combinations and both draw calls. The frame is
// cleared before each draw, so pixels left from the previous case cannot satisfy the check.
TEST_F(Drawing, OneToOneDrawsCoverTheSourceSizeAndMirrorByTheFlips) {
    for (bool rectangles : {false, true}) {
        auto picture = SpritePicture(rectangles);
        for (int flips = 0; flips < 4; ++flips) {
            // Bit 0 of the counter mirrors horizontally and bit 1 vertically, so 0 to 3 covers
            // each combination once.
            const bool flipH = flips & 1, flipV = flips & 2;
            SCOPED_TRACE(std::string(rectangles ? "rectangle" : "2D") + " flipH " +
                         std::to_string(flipH) + " flipV " + std::to_string(flipV));
            for (bool blended : {false, true}) {
                ClearTo(0, 0, 0);
                if (blended)
                    picture->DrawBlended(10, 0, 20, 11, 100, 50, flipH, flipV);
                else
                    picture->DrawOpaque(10, 0, 20, 11, 100, 50, flipH, flipV);
                // Reads x 98 to 111 and y 48 to 62, two pixels more than the picture on each side,
                // so a quad that is too large or shifted is noticed.
                const Frame frame = ReadBackBuffer(98, 48, 14, 15);
                EXPECT_EQ(Mismatches(frame,
                                     [&](int x, int y) {
                                         // The source's right and bottom edges are exclusive:
                                         // columns 10 to 19 and rows 0 to 10 cover x 100 to 109
                                         // and y 50 to 60.
                                         if (x < 100 || x > 109 || y < 50 || y > 60)
                                             return kBlack;
                                         // Mirrored, x = 100 shows source column 19 and x = 109
                                         // shows column 10. The flip happens inside the chosen
                                         // source part, so the covered screen area stays the same.
                                         int sx = flipH ? 19 - (x - 100) : 10 + (x - 100);
                                         int sy = flipV ? 10 - (y - 50) : y - 50;
                                         return sprite_.At(sx, sy);
                                     }),
                          0);
                // Each draw sets the blending state it needs and leaves it that way, so code that
                // runs afterwards cannot count on the earlier state.
                EXPECT_EQ(glIsEnabled(GL_BLEND), blended);
            }
        }
    }
}

TEST_F(Drawing, FullScreenDrawAndFractionalSourceWidth) {
    gHasRectangleTextures = 0;
    Pattern screen = MakePattern(640, 480, false);
    std::unique_ptr<ZGraphic> picture(Load(screen, "screen.tga", kImageFormatTga));
    picture->DrawOpaque(0, 0, 640, 480, 0, 0, false, false);
    const Frame frame = ReadBackBuffer();
    EXPECT_EQ(Mismatches(frame, [&](int x, int y) { return screen.At(x, y); }), 0);

    ClearTo(0, 0, 0);
    // The fraction of the source width has to be dropped. Kept, the right edge would be 10 + 33.9
    // = 43.9, beyond the centre of pixel 43 at 43.5, and that column would be painted. As it is, x
    // = 42 is the last one.
    picture->DrawOpaque(0, 0, 33.9f, 5, 10, 10, false, false);
    const Frame strip = ReadBackBuffer(10, 10, 36, 1);
    EXPECT_FALSE(strip.At(42, 10) == kBlack);
    EXPECT_EQ(strip.At(43, 10), kBlack);
}

TEST_F(Drawing, StretchedDrawMapsTheFirstCornerToTheSourceTopLeft) {
    auto picture = SpritePicture(false);
    // The last four numbers are two corners rather than a corner and a size: 32 source pixels
    // spread over 264 - 200 = 64 screen pixels, two for each.
    picture->DrawStretched(0, 0, 32, 32, 200, 100, 264, 164);
    Frame frame = ReadBackBuffer(196, 96, 72, 72);
    EXPECT_EQ(Mismatches(frame,
                         [&](int x, int y) {
                             if (x < 200 || x >= 264 || y < 100 || y >= 164)
                                 return kBlack;
                             return sprite_.At((x - 200) / 2, (y - 100) / 2);
                         }),
              0);
    // Corners given the other way round: the picture comes out mirrored both ways.
    ClearTo(0, 0, 0);
    // Screen column 200 now shows source column 31 and column 263 shows column 0; the rows behave
    // alike.
    picture->DrawStretched(0, 0, 32, 32, 264, 164, 200, 100);
    frame = ReadBackBuffer(200, 100, 64, 64);
    EXPECT_EQ(Mismatches(
                  frame,
                  [&](int x, int y) { return sprite_.At(31 - (x - 200) / 2, 31 - (y - 100) / 2); }),
              0);
}

// The 10 x 10 source part starting at (4, 4) is drawn at (100, 50), which puts its centre at (105,
// 55). Each step changes one of angle, zoom and alpha and keeps the other two neutral.
TEST_F(Drawing, TransformedDrawTurnsZoomsAndFadesAboutTheDestinationCentre) {
    for (bool rectangles : {false, true}) {
        SCOPED_TRACE(rectangles ? "rectangle" : "2D");
        auto picture = SpritePicture(rectangles);
        // Angle 0, zoom 1, alpha 1: where the blended draw puts it.
        picture->DrawBlended(4, 4, 14, 14, 100, 50, false, false);
        // The blended draw serves as the reference. The transformed draw has to land on the same
        // pixels when nothing is turned, scaled or faded.
        const Frame blended = ReadBackBuffer(96, 46, 18, 18);
        ClearTo(0, 0, 0);
        glColor4f(1, 1, 1, 1);
        picture->DrawTransformed(4, 4, 14, 14, 100, 50, 0, 1, 1, false, false);
        EXPECT_EQ(ReadBackBuffer(96, 46, 18, 18), blended);

        // A quarter turn counter-clockwise: the source's top-right corner goes top-left.
        ClearTo(0, 0, 0);
        picture->DrawTransformed(4, 4, 14, 14, 100, 50, 90, 1, 1, false, false);
        Frame frame = ReadBackBuffer(98, 48, 14, 14);
        EXPECT_EQ(Mismatches(frame,
                             [&](int x, int y) {
                                 if (x < 100 || x > 109 || y < 50 || y > 59)
                                     return kBlack;
                                 // Screen pixel (100, 50) reads source (13, 4), the top-right
                                 // corner, and (100, 59) reads (4, 4), the top-left one. The
                                 // square part turned about its centre covers the same screen
                                 // area.
                                 return sprite_.At(4 + 9 - (y - 50), 4 + (x - 100));
                             }),
                  0);

        // Zoom 2: twice the size about the same centre (105, 55).
        ClearTo(0, 0, 0);
        picture->DrawTransformed(4, 4, 14, 14, 100, 50, 0, 2, 1, false, false);
        frame = ReadBackBuffer(92, 42, 26, 26);
        EXPECT_EQ(Mismatches(frame,
                             [&](int x, int y) {
                                 // Twenty pixels centred on 105 run from 95 to 114. Pixels 95 and
                                 // 96 both show source column 4, and pixel 114 shows column 4 + 19
                                 // / 2 = 13.
                                 if (x < 95 || x > 114 || y < 45 || y > 64)
                                     return kBlack;
                                 return sprite_.At(4 + (x - 95) / 2, 4 + (y - 45) / 2);
                             }),
                  0);

        // Alpha 0.5 over black: half the colour; the vertex colour is white afterwards.
        ClearTo(0, 0, 0);
        picture->DrawTransformed(4, 4, 14, 14, 100, 50, 0, 1, 0.5f, false, false);
        frame = ReadBackBuffer(100, 50, 10, 10);
        for (int y = 50; y < 60; ++y)
            for (int x = 100; x < 110; ++x) {
                // The sprite's red at (4, 4) is 8 * 4 + 4 = 36, so about 18 is expected. The
                // tolerance of 2 absorbs rounding in the blend and in the integer division.
                EXPECT_NEAR(frame.At(x, y).r, sprite_.At(x - 96, y - 46).r / 2, 2);
                EXPECT_NEAR(frame.At(x, y).g, sprite_.At(x - 96, y - 46).g / 2, 2);
            }
        // The fade must not outlast the draw: a vertex colour left at half alpha would tint or
        // fade whatever is drawn next.
        std::array<float, 4> colour{};
        glGetFloatv(GL_CURRENT_COLOR, colour.data());
        EXPECT_EQ(colour, (std::array<float, 4>{1, 1, 1, 1}));
    }
}

TEST_F(Drawing, TransformedDrawWithNoZoomOrNoAlphaChangesNothing) {
    auto picture = SpritePicture(false);
    // Zero zoom and alpha at or below zero are tried separately, and the last case shows that zero
    // zoom is enough even when the alpha would be visible.
    const struct { float zoom, alpha; } cases[] = {{0, 1}, {1, 0}, {1, -1}, {0, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE("zoom " + std::to_string(c.zoom) + " alpha " + std::to_string(c.alpha));
        ClearTo(0.2f, 0.4f, 0.6f);
        const Frame before = ReadBackBuffer(80, 30, 60, 60);
        // An unusual vertex colour and disabled blending make side effects visible. A call that
        // went through its normal steps would leave white behind, as the test above shows, and
        // fail here.
        glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
        glDisable(GL_BLEND);
        std::array<float, 16> matrixBefore{}, matrixAfter{};
        glGetFloatv(GL_MODELVIEW_MATRIX, matrixBefore.data());
        // The angle of 30 degrees would change the modelview matrix if the call began its
        // transformation without undoing it.
        picture->DrawTransformed(0, 0, 32, 32, 100, 50, 30, c.zoom, c.alpha, false, false);
        glGetFloatv(GL_MODELVIEW_MATRIX, matrixAfter.data());
        std::array<float, 4> colour{};
        glGetFloatv(GL_CURRENT_COLOR, colour.data());
        EXPECT_EQ(colour, (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(matrixAfter, matrixBefore);
        EXPECT_EQ(ReadBackBuffer(80, 30, 60, 60), before);
        glColor4f(1, 1, 1, 1);
    }
}

TEST_F(Drawing, CameraZoomHalvesTheSceneAboutTheScreenCentre) {
    gHasRectangleTextures = 0;
    std::unique_ptr<ZGraphic> picture(
        Load(Solid(640, 480, Rgba{250, 200, 10, 255}), "full.tga", kImageFormatTga));
    ZGraphic::SetClearColour(0, 0, 0, 1);
    // The camera is set directly because ClearTo fixes the zoom at 1. The last argument clears the
    // frame in the colour given just before.
    ZGraphic::SetCamera(0, 0, 0, 0.5f, true);
    picture->DrawOpaque(0, 0, 640, 480, 0, 0, false, false);
    const Frame frame = ReadBackBuffer();
    const Rgba yellow{250, 200, 10, 255};
    EXPECT_EQ(Mismatches(frame,
                         [&](int x, int y) {
                             // Each edge moves halfway to the centre (320, 240): x = 0 becomes 320
                             // - 320 / 2 = 160 and x = 640 becomes 480. Vertically, 0 and 480
                             // become 120 and 360.
                             bool inside = x >= 160 && x < 480 && y >= 120 && y < 360;
                             return inside ? yellow : kBlack;
                         }),
              0);
}

// Paints the same small square under several cameras and checks where it lands, then follows the
// last frame through a camera reset and a clear.
TEST_F(Drawing, CameraPansAndTurnsTheSceneAndClearsOnlyWhenAsked) {
    const Rgba red{255, 0, 0, 255};
    const struct {
        float x, y, angle;
        int expectX, expectY; // where the square drawn at (100, 100)-(110, 110) lands
    } cases[] = {
        {0, 0, 0, 100, 100},
        {30, 20, 0, 130, 80},              // a positive y moves the scene up the screen
        {0, 0, 90, 180, 450},              // a quarter turn counter-clockwise: to the lower left
        {0, 0, 180, 640 - 110, 480 - 110}, // half a turn about the screen centre
    };
    // For the quarter turn, the square's corner (100, 100) lies 220 left of and 140 above the
    // centre. Turned counter-clockwise, the square spans 140 to 130 left and 210 to 220 below it,
    // so its top-left corner is (180, 450).
    for (const auto& c : cases) {
        SCOPED_TRACE("pan " + std::to_string(c.x) + "," + std::to_string(c.y) + " angle " +
                     std::to_string(c.angle));
        ClearTo(0, 0, 0);
        // ClearTo also puts the camera at rest, so it has to come before this call. Passing false
        // keeps the black frame just cleared.
        ZGraphic::SetCamera(c.x, c.y, c.angle, 1, false);
        ZGraphic::FillColourRect(100, 100, 110, 110, 1, 0, 0, 1);
        const Frame frame = ReadBackBuffer();
        EXPECT_EQ(Mismatches(frame,
                             [&](int x, int y) {
                                 bool inside = x >= c.expectX && x < c.expectX + 10 &&
                                               y >= c.expectY && y < c.expectY + 10;
                                 return inside ? red : kBlack;
                             }),
                  0);
    }
    // Resetting the camera keeps the frame; a camera with clear wipes it in the clear colour.
    ZGraphic::ResetCamera();
    // The half turn left the square at (530, 370) to (539, 379), so (535, 375) lies inside it. Red
    // here shows that the reset did not erase the frame.
    EXPECT_EQ(ReadBackBuffer(535, 375, 1, 1).At(535, 375), red);
    ZGraphic::SetClearColour(0, 1, 0, 1);
    ZGraphic::SetCamera(0, 0, 0, 1, true);
    EXPECT_EQ(ReadBackBuffer(535, 375, 1, 1).At(535, 375), (Rgba{0, 255, 0, 255}));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(Drawing, SettingTheScreenSizeReturnsToNearestFilteringAndFlatShading) {
    // Filtering, shading and texturing are first set to the opposite of what is expected, so the
    // checks cannot pass on leftover state.
    ZGraphic::SetFiltering(true);
    EXPECT_EQ(gSmoothFiltering, 1);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_TEXTURE_2D);
    // Uses the window's own size and depth, so the screen globals that other tests depend on keep
    // their values.
    ZGraphic::SetScreenSize(640, 480, 16);
    EXPECT_EQ(gSmoothFiltering, 0);
    EXPECT_EQ(gScreenWidth, 640);
    EXPECT_EQ(gScreenHeight, 480);
    EXPECT_EQ(gScreenDepth, 16);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint shading = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shading);
    EXPECT_EQ(shading, GL_FLAT);
}

TEST_F(Drawing, ColourRectanglesPaintOpaqueOrBlendAQuarter) {
    ClearTo(0, 0, 0);
    glEnable(GL_BLEND);
    // Additive blending is switched on beforehand to show that an opaque rectangle turns it off
    // itself.
    glBlendFunc(GL_ONE, GL_ONE);
    ZGraphic::FillColourRect(10, 20, 30, 25, 1.0f, 0.2f, 0.0f, 1.0f);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    Frame frame = ReadBackBuffer(8, 18, 24, 9);
    EXPECT_EQ(Mismatches(frame,
                         [](int x, int y) {
                             // The right and bottom edges are exclusive, so the rectangle is 20 x
                             // 5 pixels. Green 0.2 becomes 0.2 * 255 = 51.
                             bool inside = x >= 10 && x < 30 && y >= 20 && y < 25;
                             return inside ? Rgba{255, 51, 0, 255} : kBlack;
                         }),
              0)
        << "opaque at alpha 1 though blending is off";

    ClearTo(0.0f, 0.0f, 1.0f);
    ZGraphic::FillColourRect(0, 0, 640, 480, 1.0f, 1.0f, 1.0f, 0.25f);
    frame = ReadBackBuffer(300, 200, 1, 1);
    // A quarter of white over blue gives red 0.25 * 255, about 64, while blue stays 0.25 * 255 +
    // 0.75 * 255 = 255.
    EXPECT_NEAR(frame.At(300, 200).r, 64, 1);
    EXPECT_NEAR(frame.At(300, 200).b, 255, 1);
    std::array<float, 4> colour{};
    glGetFloatv(GL_CURRENT_COLOR, colour.data());
    EXPECT_EQ(colour, (std::array<float, 4>{1, 1, 1, 1}));
    // The rectangle leaves texturing off and the cached binding cleared, so code that draws a
    // picture afterwards must set up both again.
    EXPECT_EQ(gBoundTexture, kNoBoundTexture);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(Drawing, ThePictureDrawnLastIsNotBoundAgainUntilAColourRectangle) {
    auto picture = SpritePicture(false);
    std::unique_ptr<ZGraphic> other(
        Load(Solid(32, 32, Rgba{0, 255, 0, 255}), "green.tga", kImageFormatTga));
    // Loading the other picture bound its texture, so this draw has to bind its own and thereby
    // fills the cache the next steps rely on.
    picture->DrawOpaque(0, 0, 32, 32, 0, 0, false, false);
    // Behind the engine's back another texture is bound: the next draw of the same picture
    // does not bind, so it shows the other texture. That is the cached binding at work.
    glBindTexture(GL_TEXTURE_2D, other->texture);
    picture->DrawOpaque(0, 0, 32, 32, 100, 100, false, false);
    EXPECT_EQ(ReadBackBuffer(105, 105, 1, 1).At(105, 105), (Rgba{0, 255, 0, 255}));
    // A colour rectangle forgets the binding: the draw after it binds the right texture.
    glBindTexture(GL_TEXTURE_2D, other->texture);
    // One pixel far from the places read back, so the rectangle affects the binding without
    // covering a result.
    ZGraphic::FillColourRect(600, 0, 601, 1, 0, 0, 0, 1);
    picture->DrawOpaque(0, 0, 32, 32, 200, 100, false, false);
    // The picture starts at (200, 100), so screen pixel (205, 105) is sprite pixel (5, 5).
    EXPECT_EQ(ReadBackBuffer(205, 105, 1, 1).At(205, 105), sprite_.At(5, 5));
    // Another picture in between binds too.
    other->DrawOpaque(0, 0, 32, 32, 300, 100, false, false);
    picture->DrawOpaque(0, 0, 32, 32, 400, 100, false, false);
    EXPECT_EQ(ReadBackBuffer(405, 105, 1, 1).At(405, 105), sprite_.At(5, 5));
}

TEST_F(Drawing, EmptyPicturesDrawAsTheirTexturesSay) {
    // A missing file with 2D textures: a transparent black texture, invisible when blended
    // and black when opaque; with a 0 x 0 rectangle texture the quad takes the vertex colour.
    ClearTo(0.0f, 0.0f, 1.0f);
    gHasRectangleTextures = 0;
    ZGraphic missing;
    std::string name = Path("absent.tga");
    // Loading a missing file returns true, so the picture is usable and the outcome shows only in
    // what is drawn.
    ASSERT_TRUE(missing.LoadImageFile(name.data(), true, true));
    missing.DrawBlended(0, 0, 10, 10, 0, 0, false, false);
    missing.DrawOpaque(0, 0, 10, 10, 20, 0, false, false);
    gHasRectangleTextures = 1;
    ZGraphic missingRectangle;
    name = Path("absent.tga");
    ASSERT_TRUE(missingRectangle.LoadImageFile(name.data(), true, true));
    // The vertex colour is still the white from SetUp, and that is what the check at x = 45
    // expects.
    missingRectangle.DrawOpaque(0, 0, 10, 10, 40, 0, false, false);
    // Never loaded: texture name 0, OpenGL's default texture, which holds no image.
    ZGraphic neverLoaded;
    // Yellow tells this square apart from the white one before it and shows that the colour comes
    // from the vertices.
    glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
    neverLoaded.DrawOpaque(0, 0, 10, 10, 60, 0, false, false);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // The four squares start at x 0, 20, 40 and 60 and are ten wide, so x 5, 25, 45 and 65 are
    // each well inside one. Blue at the first is the cleared background.
    const Frame frame = ReadBackBuffer(0, 0, 80, 10);
    EXPECT_EQ(frame.At(5, 5), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(frame.At(25, 5), kBlack);
    EXPECT_EQ(frame.At(45, 5), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(frame.At(65, 5), (Rgba{255, 255, 0, 255}));
}

TEST_F(Drawing, BlendFactorsAreOneMinusSourceAlphaOrDestinationAlpha) {
    ZGraphic picture;
    // Only the two fields of the picture are looked at, nothing is drawn. False selects
    // destination alpha and true selects one minus source alpha, the value a new picture starts
    // with.
    picture.ChooseBlendFactors(false);
    EXPECT_EQ(picture.blendSource, GL_SRC_ALPHA);
    EXPECT_EQ(picture.blendDest, GL_DST_ALPHA);
    picture.ChooseBlendFactors(true);
    EXPECT_EQ(picture.blendSource, GL_SRC_ALPHA);
    EXPECT_EQ(picture.blendDest, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace
