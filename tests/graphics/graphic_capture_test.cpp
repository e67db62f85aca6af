// Screen captures into pictures and screenshot files, read back from the frame and the files.

#include "engine/graphics/image_file.h"
#include "engine/platform/game_window.h"
#include "tests/graphics/gl_fixture.h"

#include <GL/gl.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include <jpeglib.h>

using namespace graphics_test;

namespace {

class Capture : public GlTest {
  protected:
    // A frame with structure everywhere: a pattern picture over the whole screen and a
    // distinct band along the top rows. Its 2 x 2 blocks are uniform, so a half-size copy
    // that picks one pixel of every block is exact.
    void DrawScene() {
        // The picture is loaded once per test and drawn again on later calls, so a test can
        // repaint the same scene without writing the file twice.
        if (!scene_) {
            // The scene itself uses a 2D texture whatever the test has chosen. The flag is put
            // back after loading, so the test's choice still governs the captures that follow.
            const uint8_t rectangles = gHasRectangleTextures;
            gHasRectangleTextures = 0;
            Pattern blocks{320, 240, {}};
            // The products wrap at 256, for example x = 40 gives 280, stored as 24, so the colours
            // repeat in ramps across the picture.
            for (uint32_t y = 0; y < 240; ++y)
                for (uint32_t x = 0; x < 320; ++x)
                    blocks.pixels.push_back(Rgba{static_cast<uint8_t>(x * 7),
                                                 static_cast<uint8_t>(y * 5),
                                                 static_cast<uint8_t>((x + y) * 3), 255});
            scene_.reset(Load(blocks, "scene.tga", kImageFormatTga));
            gHasRectangleTextures = rectangles;
        }
        ClearTo(0, 0, 0);
        scene_->DrawStretched(0, 0, 320, 240, 0, 0, 640, 480);
        // Two rows high, exactly one row of blocks, so the band keeps the 2 x 2 blocks uniform.
        ZGraphic::FillColourRect(0, 0, 640, 2, 1.0f, 0.0f, 1.0f, 1.0f);
    }
    std::unique_ptr<ZGraphic> scene_;
};

// Runs four cases, rectangle or 2D texture by front or back buffer. Each captures the scene,
// checks the texture, then draws it over a cleared frame and expects the first read-back again.
TEST_F(Capture, ACaptureDrawnBackReproducesTheFramePixelForPixel) {
    for (bool rectangles : {false, true}) {
        for (bool front : {false, true}) {
            SCOPED_TRACE(std::string(rectangles ? "rectangle" : "2D") +
                         (front ? " front" : " back"));
            gHasRectangleTextures = rectangles;
            DrawScene();
            const Frame shown = ReadBackBuffer();
            if (front) {
                // EndFrame brings the scene to the front buffer. Painting the back buffer green
                // afterwards makes a front capture that read the wrong buffer fail the comparison.
                ZGameWindow::EndFrame(true);
                ClearTo(0.1f, 0.9f, 0.3f); // the back buffer now holds something else
            }
            ZGraphic picture;
            ASSERT_TRUE(front ? picture.CaptureFrontBuffer() : picture.CaptureBackBuffer());
            EXPECT_EQ(picture.imageWidth, 640);
            EXPECT_EQ(picture.imageHeight, 480);
            EXPECT_EQ(picture.target, rectangles ? kTargetTextureRectangle : kTargetTexture2D);
            // A 2D capture sits in a power-of-two square that holds the longer side: 640 x 480
            // goes into 1024 x 1024. A rectangle texture has the exact size.
            EXPECT_EQ(picture.textureWidth, rectangles ? 640 : 1024);
            EXPECT_EQ(picture.textureHeight, rectangles ? 480 : 1024);
            // Has to be checked before ReadTexture, which resets gBoundTexture.
            EXPECT_EQ(gBoundTexture, picture.texture);

            const Texels texels = ReadTexture(picture);
            EXPECT_EQ(texels.At(10, 0), (Rgba{255, 0, 255, 255})) << "top row first";
            if (!rectangles) {
                // The texels outside the captured image are opaque black, unlike the padding of
                // loaded files, which is transparent.
                EXPECT_EQ(texels.At(640, 0), (Rgba{0, 0, 0, 255}));
                EXPECT_EQ(texels.At(1023, 1023), (Rgba{0, 0, 0, 255}));
            }
            ClearTo(0, 0, 0);
            picture.DrawOpaque(0, 0, 640, 480, 0, 0, false, false);
            EXPECT_EQ(ReadBackBuffer(), shown);
            // Blended, the capture is opaque all the same.
            ClearTo(0, 0, 1);
            // The frame was cleared to blue, so a captured texel with alpha below 255 would let
            // blue through and spoil the match.
            picture.DrawBlended(0, 0, 640, 480, 0, 0, false, false);
            EXPECT_EQ(ReadBackBuffer(), shown);
        }
    }
}

TEST_F(Capture, CapturingTwiceKeepsOnlyTheSecondTexture) {
    DrawScene();
    ZGraphic picture;
    ASSERT_TRUE(picture.CaptureBackBuffer());
    const GLuint first = picture.texture;
    ClearTo(0, 1, 0);
    ASSERT_TRUE(picture.CaptureBackBuffer());
    // OpenGL may hand the freed name out again, and then glIsTexture would rightly be true. The
    // old name can be tested only when the two differ.
    if (picture.texture != first) {
        EXPECT_FALSE(glIsTexture(first));
    }
    EXPECT_EQ(ReadTexture(picture).At(100, 100), (Rgba{0, 255, 0, 255}));
}

// Saves the same scene as JPEG, half-size PNG, BMP and TGA. The frame is read once at the start,
// and each file is compared with that copy.
TEST_F(Capture, ScreenshotFilesAreUprightAndLeaveTheBackBufferAsItWas) {
    DrawScene();
    const Frame shown = ReadBackBuffer();
    const std::string jpg = Path("screenshot.jpg");
    ASSERT_TRUE(ZGraphic::SaveScreenCapture(jpg.c_str(), ZCaptureFormat::Jpeg, 0, 0));
    EXPECT_EQ(ReadBackBuffer(), shown);
    {
        ImageFile file(jpg.c_str(), kImageFormatJpeg);
        ASSERT_EQ(file.GetType(), kImageFormatJpeg);
        ASSERT_EQ(file.GetWidth(), 640u);
        ASSERT_EQ(file.GetHeight(), 480u);
        // JPEG is lossy, so every seventh pixel is sampled, 69 rows by 92 columns, and a few
        // outliers in red or green are allowed, mostly expected at sharp block edges.
        int far = 0;
        for (int y = 0; y < 480; y += 7)
            for (int x = 0; x < 640; x += 7) {
                Rgba got = PixelFromTop(file, x, y), want = shown.At(x, y);
                far += std::abs(got.r - want.r) > 48 || std::abs(got.g - want.g) > 48;
            }
        EXPECT_LT(far, 40) << "of 6300 samples";
        // In an upside-down file this pixel would come from scene row 479, where red is 150 * 7 =
        // 1050, wrapped to 26, and green is 239 * 5 = 1195, wrapped to 171. Both checks would then
        // fail.
        EXPECT_GT(PixelFromTop(file, 300, 0).r, 200) << "the top band is at the top";
        EXPECT_LT(PixelFromTop(file, 300, 0).g, 60);
    }

    const std::string png = Path("half.png");
    ASSERT_TRUE(ZGraphic::SaveScreenCapture(png.c_str(), ZCaptureFormat::Png, 320, 240));
    EXPECT_EQ(ReadBackBuffer(), shown) << "the scaled copy is painted over again";
    {
        ImageFile file(png.c_str(), kImageFormatPng);
        ASSERT_EQ(file.GetType(), kImageFormatPng);
        ASSERT_EQ(file.GetWidth(), 320u);
        ASSERT_EQ(file.GetHeight(), 240u);
        int wrong = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) {
                Rgba got = PixelFromTop(file, x, y);
                // The frame copy holds alpha 255 throughout, so the file's alpha is levelled
                // before comparing.
                got.a = 255;
                // Pixel (319, 239) of the half-size file stands for the block at (638, 478). Any
                // pixel of that block would do, since its four pixels are equal.
                wrong += !(got == shown.At(2 * x, 2 * y));
            }
        EXPECT_EQ(wrong, 0);
    }

    // A zero in either dimension selects the full 640 x 480, and the other number is then ignored.
    for (auto size : {std::pair{0, 100}, std::pair{100, 0}}) {
        const std::string bmp = Path("whole.bmp");
        ASSERT_TRUE(
            ZGraphic::SaveScreenCapture(bmp.c_str(), ZCaptureFormat::Bmp, size.first, size.second));
        ImageFile file(bmp.c_str(), kImageFormatBmp);
        EXPECT_EQ(file.GetType(), kImageFormatBmp);
        EXPECT_EQ(file.GetWidth(), 640u);
        EXPECT_EQ(file.GetHeight(), 480u);
        Rgba corner = PixelFromTop(file, 639, 479);
        corner.a = 255;
        EXPECT_EQ(corner, shown.At(639, 479));
    }

    const std::string tga = Path("shot.tga");
    ASSERT_TRUE(ZGraphic::SaveScreenCapture(tga.c_str(), ZCaptureFormat::Tga, 0, 0));
    ImageFile file(tga.c_str(), kImageFormatTga);
    EXPECT_EQ(file.GetWidth(), 640u);
    Rgba top = PixelFromTop(file, 5, 0);
    top.a = 255;
    EXPECT_EQ(top, shown.At(5, 0));
}

TEST_F(Capture, AnUnknownFormatWritesNothingButStillRepaints) {
    // With a size, the scaled copy lands in the bottom-left corner first: only the repaint
    // takes it away again.
    for (auto size : {std::pair{0, 0}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(size.first) + " x " + std::to_string(size.second));
        DrawScene();
        const Frame shown = ReadBackBuffer();
        const std::string name = Path("never.jpg");
        // The call reports success although no file appears, so a true result does not prove that
        // a screenshot exists.
        EXPECT_TRUE(ZGraphic::SaveScreenCapture(name.c_str(), static_cast<ZCaptureFormat>(7),
                                                size.first, size.second));
        EXPECT_FALSE(std::filesystem::exists(name));
        EXPECT_EQ(ReadBackBuffer(), shown);
    }
}

TEST_F(Capture, ScreenshotJpegsAreWrittenAtQuality90) {
    DrawScene();
    const std::string jpg = Path("quality.jpg");
    ASSERT_TRUE(ZGraphic::SaveScreenCapture(jpg.c_str(), ZCaptureFormat::Jpeg, 0, 0));
    // The luminance table at quality 90 is the standard one scaled by a fifth: its first
    // (DC) step 16 becomes 3 and its last step 99 becomes 20.
    std::FILE* file = std::fopen(jpg.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    // The error handler must be in place before the decompressor is created. The stock one ends
    // the process on a fatal error, so a damaged file stops the whole run.
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    // Reading the header already brings in the quantisation tables and the image size, so no
    // pixels need decoding.
    ASSERT_EQ(jpeg_read_header(&info, TRUE), JPEG_HEADER_OK);
    ASSERT_NE(info.quant_tbl_ptrs[0], nullptr);
    // Quality 90 gives a scale of 200 - 2 * 90 = 20 percent. With rounding, (16 * 20 + 50) / 100
    // is 3 and (99 * 20 + 50) / 100 is 20.
    EXPECT_EQ(info.quant_tbl_ptrs[0]->quantval[0], 3);
    EXPECT_EQ(info.quant_tbl_ptrs[0]->quantval[63], 20);
    EXPECT_EQ(info.image_width, 640u);
    EXPECT_EQ(info.image_height, 480u);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
}

} // namespace
