// Pictures from image files: texture target and size with and without rectangle textures,
// the image in the top-left texels, alpha, the extension test, failures.

#include "engine/graphics/image_file.h"
#include "engine/platform/game_window.h"
#include "host/script.h"
#include "tests/graphics/gl_fixture.h"

#include <GL/gl.h>

#include <filesystem>
#include <memory>

using namespace graphics_test;

namespace {

class PictureLoad : public GlTest {};

// Each row loads one image and checks the picture's fields, the size OpenGL reports and each
// texel.
TEST_F(PictureLoad, TargetAndSizeFollowTheImageAndTheExtension) {
    struct Case {
        uint32_t w, h;
        uint32_t format;
        bool rectangles;
        uint32_t target;
        int texW, texH;
    };
    // With rectangle textures, a square power-of-two image of 4 x 4 or more still gets a 2D
    // texture, while 256 x 128 and 2 x 2 become rectangles of their exact size. Without them, the
    // texture is a power-of-two square of at least 4 that holds the longer side: 256 x 128 needs
    // 256 x 256, and 3 x 2 needs 4 x 4.
    const Case cases[] = {
        {640, 480, kImageFormatJpeg, false, kTargetTexture2D, 1024, 1024},
        {640, 480, kImageFormatJpeg, true, kTargetTextureRectangle, 640, 480},
        {256, 256, kImageFormatTga, true, kTargetTexture2D, 256, 256},
        {256, 256, kImageFormatTga, false, kTargetTexture2D, 256, 256},
        {256, 128, kImageFormatTga, true, kTargetTextureRectangle, 256, 128},
        {256, 128, kImageFormatTga, false, kTargetTexture2D, 256, 256},
        {1, 1, kImageFormatTga, true, kTargetTextureRectangle, 1, 1},
        {1, 1, kImageFormatTga, false, kTargetTexture2D, 4, 4},
        {2, 2, kImageFormatTga, true, kTargetTextureRectangle, 2, 2},
        {4, 4, kImageFormatTga, true, kTargetTexture2D, 4, 4},
        {3, 2, kImageFormatTga, true, kTargetTextureRectangle, 3, 2},
        {3, 2, kImageFormatTga, false, kTargetTexture2D, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) +
                     (c.rectangles ? " with" : " without") + " rectangle textures");
        gHasRectangleTextures = c.rectangles;
        // JPEG would distort a sharp pattern, so it gets a smooth gradient and is compared with a
        // tolerance. TGA is lossless and has to match exactly, alpha included.
        const Pattern pattern =
            c.format == kImageFormatJpeg ? Gradient(c.w, c.h) : MakePattern(c.w, c.h, true);
        std::unique_ptr<ZGraphic> picture(
            Load(pattern, c.format == kImageFormatJpeg ? "size.jpg" : "size.tga", c.format));
        EXPECT_EQ(picture->imageWidth, c.w);
        EXPECT_EQ(picture->imageHeight, c.h);
        EXPECT_EQ(picture->target, c.target);
        EXPECT_EQ(picture->textureWidth, c.texW);
        EXPECT_EQ(picture->textureHeight, c.texH);
        int glW = 0, glH = 0;
        // The picture's fields are the engine's own record; this asks OpenGL, so a mismatch
        // between the record and the real texture is caught.
        TextureLevelSize(*picture, &glW, &glH);
        EXPECT_EQ(glW, c.texW);
        EXPECT_EQ(glH, c.texH);

        const Texels texels = ReadTexture(*picture);
        int wrong = 0;
        for (int y = 0; y < c.texH; ++y)
            for (int x = 0; x < c.texW; ++x) {
                Rgba got = texels.At(x, y);
                // Texels outside the image must be transparent black. For 3 x 2 in a 4 x 4 texture
                // that is 10 of the 16 texels.
                if (x >= static_cast<int>(c.w) || y >= static_cast<int>(c.h)) {
                    wrong += !(got == Rgba{0, 0, 0, 0});
                    continue;
                }
                // The image starts at texel (0, 0) and is not flipped, so texel and pixel
                // coordinates agree.
                Rgba want = pattern.At(x, y);
                if (c.format == kImageFormatJpeg)
                    wrong += got.a != 255 || std::abs(got.r - want.r) > 40 ||
                             std::abs(got.g - want.g) > 40;
                else
                    wrong += !(got == want);
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(PictureLoad, TgaAlphaIsKeptAndOpaqueFormatsGetFullAlpha) {
    gHasRectangleTextures = 0;
    const Pattern withAlpha = MakePattern(5, 5, true);
    const Pattern opaque = MakePattern(5, 5, false);
    std::unique_ptr<ZGraphic> tga(Load(withAlpha, "alpha.tga", kImageFormatTga));
    // The source pattern has varying alpha, but JPEG cannot store it, so it has to come back as
    // 255.
    std::unique_ptr<ZGraphic> jpg(Load(withAlpha, "alpha.jpg", kImageFormatJpeg));
    std::unique_ptr<ZGraphic> plainTga(Load(opaque, "plain.tga", kImageFormatTga));
    // A TGA of 24 bits a pixel, with no alpha channel at all, rows from the top.
    std::vector<uint8_t> rgb(18, 0);
    rgb[2] = 2;
    rgb[12] = rgb[14] = 5;
    rgb[16] = 24;
    rgb[17] = 0x20;
    // TGA stores blue first. Three bytes for each of the 25 pixels make 75, and the alpha is left
    // out.
    for (const Rgba& c : withAlpha.pixels)
        rgb.insert(rgb.end(), {c.b, c.g, c.r});
    ASSERT_TRUE(WriteBytes(Path("rgb.tga"), rgb));
    std::string rgbName = Path("rgb.tga");
    ZGraphic rgbTga;
    ASSERT_TRUE(rgbTga.LoadImageFile(rgbName.data(), true, true));
    const Texels a = ReadTexture(*tga), j = ReadTexture(*jpg), p = ReadTexture(*plainTga),
                 r = ReadTexture(rgbTga);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(a.At(x, y).a, withAlpha.At(x, y).a);
            EXPECT_EQ(j.At(x, y).a, 255);
            EXPECT_EQ(p.At(x, y).a, 255);
            // The file kept the colours and lost the alpha, so the expected pixel is the original
            // with alpha raised to 255. This local hides the pattern of the same name outside the
            // loop.
            Rgba opaque = withAlpha.At(x, y);
            opaque.a = 255;
            EXPECT_EQ(r.At(x, y), opaque);
        }
}

TEST_F(PictureLoad, TheExtensionDecidesTheFormatInItsOwnOrder) {
    // A folder with an extension in its own name shows that the whole path is searched, not just
    // the file name. For the same reason, the scratch path itself must not contain one of the
    // extensions.
    std::filesystem::create_directories(Path("dir.png"));
    // The position in the name does not matter: .png wins over .jpg, .jpg over .tga and .tif over
    // .pcx. Case is ignored, and x.jpeg is unknown because it does not contain .jpg.
    const struct {
        const char* name;
        uint32_t format;
    } cases[] = {
        {"x.jpg.tga", kImageFormatJpeg}, {"dir.png/x.jpg", kImageFormatPng},
        {"x.tga", kImageFormatTga},      {"x.bmp", kImageFormatBmp},
        {"X.TIFF", kImageFormatTiff},    {"x.pcx.tif", kImageFormatTiff},
        {"x.PCX", kImageFormatPcx},      {"x.jpeg", kImageFormatUnknown},
        {"x.gif", kImageFormatUnknown},  {"x", kImageFormatUnknown},
    };
    ZGraphic picture;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = Path(c.name);
        // None of these files is written, yet a known extension still yields an object, so a
        // non-null result says nothing about the file. The test owns the returned object.
        std::unique_ptr<ImageFile> image(picture.OpenImageFile(name.data()));
        if (c.format == kImageFormatUnknown) {
            EXPECT_EQ(image, nullptr);
        } else {
            ASSERT_NE(image, nullptr);
            // The requested format is the one taken from the name; GetType, used in the capture
            // tests, reports the format of the file.
            EXPECT_EQ(image->GetRequestedFormat(), c.format);
        }
    }
}

TEST_F(PictureLoad, NamesAreLowerCasedButOpenedAsWritten) {
    // A file whose name holds capitals, on a file system that tells case apart.
    const Pattern pattern = MakePattern(6, 3, true);
    ASSERT_TRUE(WritePattern(pattern, Path("Pointer2.tga"), kImageFormatTga));
    std::string name = Path("Pointer2.tga");
    ZGraphic picture;
    ASSERT_TRUE(picture.LoadImageFile(name.data(), true, true));
    // The returned true is not enough, because a missing file also loads successfully with size 0.
    // A width of 6 proves that the file with the capital letter was found.
    EXPECT_EQ(picture.imageWidth, 6);
    EXPECT_EQ(picture.imageHeight, 3);
    // The caller's buffer holds the lower-case name after the call. Loading again from it would
    // look for another file on a case-sensitive system, so each load needs a fresh string.
    EXPECT_EQ(name.substr(name.size() - 12), "pointer2.tga");

    ASSERT_TRUE(WritePattern(pattern, Path("BACK.JPG"), kImageFormatJpeg));
    std::string upper = Path("BACK.JPG");
    ASSERT_TRUE(picture.LoadImageFile(upper.data(), true, true));
    EXPECT_EQ(picture.imageWidth, 6);
    EXPECT_EQ(upper.substr(upper.size() - 8), "back.jpg");
}

TEST_F(PictureLoad, ContentOfAnotherFormatLoadsAllTheSame) {
    const Pattern pattern = Gradient(8, 8);
    // The extension and the content disagree on purpose, once in each direction between a lossless
    // and a lossy format.
    ASSERT_TRUE(WritePattern(pattern, Path("really-png.jpg"), kImageFormatPng));
    ASSERT_TRUE(WritePattern(pattern, Path("really-jpeg.tga"), kImageFormatJpeg));
    for (const char* leaf : {"really-png.jpg", "really-jpeg.tga"}) {
        SCOPED_TRACE(leaf);
        std::string name = Path(leaf);
        ZGraphic picture;
        ASSERT_TRUE(picture.LoadImageFile(name.data(), true, true));
        // Rules out the empty image that a missing file would give, which also returns true.
        EXPECT_EQ(picture.imageWidth, 8);
        // One limit serves both files; the loss in the JPEG needs the tolerance.
        EXPECT_NEAR(ReadTexture(picture).At(7, 7).r, pattern.At(7, 7).r, 40);
    }
}

TEST_F(PictureLoad, MissingFileLoadsAsAnEmptyImageAndUnknownNamesFail) {
    for (bool rectangles : {false, true}) {
        SCOPED_TRACE(rectangles ? "rectangle textures" : "2D textures");
        gHasRectangleTextures = rectangles;
        ZGraphic picture;
        std::string missing = Path("absent.tga");
        ASSERT_TRUE(picture.LoadImageFile(missing.data(), true, true));
        EXPECT_EQ(picture.imageWidth, 0);
        EXPECT_EQ(picture.imageHeight, 0);
        EXPECT_NE(picture.texture, 0u);
        // An image of size 0 still gets the smallest 2D texture, 4 x 4, while a rectangle texture
        // takes the size as it is.
        EXPECT_EQ(picture.textureWidth, rectangles ? 0 : 4);
        if (!rectangles) {
            const Texels texels = ReadTexture(picture);
            for (const Rgba& t : texels.pixels)
                EXPECT_EQ(t, (Rgba{0, 0, 0, 0}));
        }
        std::string gif = Path("logo.gif");
        // The same picture is used again, so this failure must also release the texture of the
        // load before it. An unknown extension returns false, unlike a missing file.
        EXPECT_FALSE(picture.LoadImageFile(gif.data(), true, true));
        EXPECT_EQ(picture.texture, 0u);
        EXPECT_EQ(picture.imageWidth, 0);
    }
}

TEST_F(PictureLoad, ASecondLoadReplacesTheFirstTexture) {
    std::unique_ptr<ZGraphic> picture(Load(MakePattern(16, 8, true), "first.tga", kImageFormatTga));
    const GLuint first = picture->texture;
    // Another size, so the fields checked below cannot be left over from the first load.
    ASSERT_TRUE(WritePattern(MakePattern(5, 7, true), Path("second.tga"), kImageFormatTga));
    std::string name = Path("second.tga");
    ASSERT_TRUE(picture->LoadImageFile(name.data(), true, true));
    EXPECT_EQ(picture->imageWidth, 5);
    EXPECT_EQ(picture->imageHeight, 7);
    EXPECT_EQ(gBoundTexture, picture->texture);
    // The driver may reuse the freed name for the second texture, so the old one is tested only if
    // the names differ.
    if (picture->texture != first) {
        EXPECT_FALSE(glIsTexture(first));
    }
    // Freeing forgets the bound name, so a later texture with the same name gets bound.
    picture->FreeImage();
    EXPECT_EQ(gBoundTexture, kNoBoundTexture);
    EXPECT_EQ(picture->texture, 0u);
    EXPECT_EQ(picture->imageWidth, 0);
}

TEST_F(PictureLoad, ImagesLargerThanTheDriverTakesAreRefused) {
    GLint max2D = 0, maxRectangle = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max2D);
    glGetIntegerv(0x84F8, &maxRectangle);
    ASSERT_GT(max2D, 0);
    for (bool rectangles : {false, true}) {
        SCOPED_TRACE(rectangles ? "rectangle textures" : "2D textures");
        gHasRectangleTextures = rectangles;
        // One more than the limit of the target in use: a limit of 16384 gives an image of 16385 x
        // 1. A single row keeps the file small.
        const uint32_t wide = static_cast<uint32_t>(rectangles ? maxRectangle : max2D) + 1;
        ASSERT_TRUE(
            WritePattern(Solid(wide, 1, Rgba{9, 9, 9, 255}), Path("wide.png"), kImageFormatPng));
        std::string name = Path("wide.png");
        ZGraphic picture;
        EXPECT_FALSE(picture.LoadImageFile(name.data(), true, true));
        // A refused picture is left as empty as a freed one, with no texture name and no size.
        EXPECT_EQ(picture.texture, 0u);
        EXPECT_EQ(picture.imageWidth, 0);
        // The refusal must not leave an OpenGL error behind, as handing over too large a size
        // would. glGetError also reports errors still pending from earlier calls, so those would
        // show up here as well.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(PictureLoad, FlagsChooseTheInternalFormatAndFilteringGoesOntoNewTextures) {
    gHasRectangleTextures = 0;
    ASSERT_TRUE(WritePattern(MakePattern(4, 4, true), Path("flags.tga"), kImageFormatTga));
    // The first flag chooses between sized and unsized formats and the second between formats with
    // and without alpha.
    const struct {
        bool sized, alpha;
        GLint format;
    } cases[] = {{true, true, GL_RGBA8},
                 {false, true, GL_RGBA},
                 {true, false, GL_RGB8},
                 {false, false, GL_RGB}};
    for (const auto& c : cases) {
        std::string name = Path("flags.tga");
        ZGraphic picture;
        ASSERT_TRUE(picture.LoadImageFile(name.data(), c.sized, c.alpha));
        GLint alphaBits = -1;
        // Loading leaves the new texture bound, so the query reaches it without binding. A bind or
        // another load in between would change which texture is asked.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
        // The driver is free to choose the storage for a format, so only the presence of alpha is
        // checked. The format itself serves to label a failure.
        EXPECT_EQ(alphaBits > 0, c.alpha) << c.format;
    }
    for (bool smooth : {true, false}) {
        // Filtering is read when a texture is created, so it has to be set before the load.
        ZGraphic::SetFiltering(smooth);
        std::string name = Path("flags.tga");
        ZGraphic picture;
        ASSERT_TRUE(picture.LoadImageFile(name.data(), true, true));
        GLint mag = 0, min = 0, wrap = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
        EXPECT_EQ(mag, smooth ? GL_LINEAR : GL_NEAREST);
        EXPECT_EQ(min, smooth ? GL_LINEAR : GL_NEAREST);
        EXPECT_EQ(wrap, GL_CLAMP);
    }
}

TEST_F(PictureLoad, PicturesMadeBeforeTheScreenSizeWarnEachTime) {
    // Kept to be put back below, since reading the frame and later pictures depend on the real
    // screen size.
    const int16_t width = gScreenWidth;
    host::script::RecordMessageBoxes();
    // Boxes may already be recorded, so the new ones are counted from this position.
    const size_t before = host::script::MessageBoxes().size();
    // A width of zero is what makes the constructor warn, so the two pictures below are made while
    // it holds.
    gScreenWidth = 0;
    {
        ZGraphic first, second;
        // The warning does not stop construction: the pictures still get their default blend
        // factors.
        EXPECT_EQ(first.blendSource, GL_SRC_ALPHA);
        EXPECT_EQ(second.blendDest, GL_ONE_MINUS_SRC_ALPHA);
    }
    gScreenWidth = width;
    // Made after the width is restored, this picture must add no box. That is why two more are
    // expected and not three.
    ZGraphic after;
    const auto& boxes = host::script::MessageBoxes();
    ASSERT_EQ(boxes.size(), before + 2);
    // Both new boxes must carry the same text, which shows that the second picture warns as fully
    // as the first.
    for (size_t i = before; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].first, "Screen Dimensions not specified, you will not see anything");
        EXPECT_EQ(boxes[i].second, "ZGraphic::SetScreenSize Not Called!");
    }
}

} // namespace
