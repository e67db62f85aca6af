// The image module on its own: every format written and read back, the fallback decoders,
// the empty image, the array's row order, the JPEG writer's options.

#include "engine/graphics/image_file.h"
#include "tests/graphics/image_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

using namespace graphics_test;

namespace {

// Checks the image module by writing small known pictures to a scratch directory, opening them
// with ImageFile and comparing pixels. The loops over formats share one table, whose flags decide
// how closely pixels must match: exactly, within a step set by alpha, or within a fixed tolerance.
// Patterns count rows from the top and ImageFile counts them from the bottom, so PixelFromTop
// converts the row before a comparison. Each test runs on its own fixture object and starts with
// an empty directory.
struct FormatCase {
    const char* name;
    uint32_t format;
    bool lossless;
    bool keepsAlpha;
    bool premultiplied; // colour rounds through alpha on its way through the decoder
};

// The TIFF row is marked both lossless and premultiplied; the read-back test looks at
// premultiplied first, so TIFF gets the looser comparison.
const FormatCase kFormats[] = {
    {"bmp", kImageFormatBmp, true, true, false},  {"png", kImageFormatPng, true, true, false},
    {"tga", kImageFormatTga, true, true, false},  {"tif", kImageFormatTiff, true, true, true},
    {"pcx", kImageFormatPcx, true, false, false}, {"jpg", kImageFormatJpeg, false, false, false},
};

// GoogleTest constructs a new object for each test, so dir_ is initialised again and ScratchDir
// empties the directory before the body runs. Tests can reuse leaf names without meeting each
// other's files.
class ImageFileTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // With an error_code a failed removal does not throw, so a leftover file cannot fail a
        // test whose checks passed.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string dir_ = ScratchDir("image-file");
    std::string Path(const std::string& leaf) const { return dir_ + "/" + leaf; }
};

TEST_F(ImageFileTest, EveryFormatReadsBackWhatWasWritten) {
    // The size matters: alpha is a divisor below and must not be 0. Here x * 3 + y goes up to 22,
    // and the lowest alpha is 255 - 13 * 19 = 8, at (4, 1) and (3, 4). Check this again before
    // enlarging the pattern.
    const Pattern pattern = MakePattern(7, 5, true);
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        const std::string path = Path(std::string("pattern.") + c.name);
        ASSERT_TRUE(WritePattern(pattern, path, c.format));
        ImageFile image(path.c_str(), c.format);
        ASSERT_EQ(image.GetWidth(), 7u);
        ASSERT_EQ(image.GetHeight(), 5u);
        EXPECT_EQ(image.GetType(), c.format);
        EXPECT_EQ(image.GetColorType() == kImageColorTypeAlpha, c.keepsAlpha);
        for (uint32_t y = 0; y < 5; ++y)
            for (uint32_t x = 0; x < 7; ++x) {
                Rgba want = pattern.At(x, y);
                if (!c.keepsAlpha)
                    want.a = 255;
                Rgba got = PixelFromTop(image, x, y);
                if (c.premultiplied) {
                    // Straight colour comes back to within the step that alpha allows.
                    int step = 255 / want.a + 1;
                    // Alpha itself is not scaled, so it must match exactly. Colour at alpha 8 has
                    // only the levels 0 to 8 once multiplied, about 32 apart, and step is 255 / 8
                    // + 1 = 32; at alpha 255 it is 2.
                    EXPECT_EQ(got.a, want.a);
                    EXPECT_NEAR(got.r, want.r, step) << x << "," << y;
                    EXPECT_NEAR(got.g, want.g, step) << x << "," << y;
                    EXPECT_NEAR(got.b, want.b, step) << x << "," << y;
                } else if (c.lossless) {
                    EXPECT_EQ(got, want) << x << "," << y;
                } else {
                    // JPEG quantisation changes values, and neighbouring columns differ by 37 in
                    // red, so only rough agreement is asked for. Alpha stays exact because the
                    // format stores none.
                    EXPECT_NEAR(got.r, want.r, 40) << x << "," << y;
                    EXPECT_NEAR(got.g, want.g, 40) << x << "," << y;
                    EXPECT_NEAR(got.b, want.b, 40) << x << "," << y;
                    EXPECT_EQ(got.a, 255);
                }
            }
    }
}

TEST_F(ImageFileTest, RowsAreCountedFromTheBottomAndAlphaIsAskedFor) {
    const Pattern pattern = MakePattern(3, 4, true);
    const std::string path = Path("rows.png");
    ASSERT_TRUE(WritePattern(pattern, path, kImageFormatPng));
    ImageFile image(path.c_str(), kImageFormatPng);
    // Row 0 here is row 3 of the four pattern rows: red 17, green 29 + 3 * 41 = 152, blue 161,
    // alpha 255 - 3 * 19 = 198. An alpha other than 255 is needed for the check with false to
    // prove anything.
    ImagePixel bottomLeft = image.GetPixelColor(0, 0, true);
    Rgba top = pattern.At(0, 3);
    EXPECT_EQ(bottomLeft.red, top.r);
    EXPECT_EQ(bottomLeft.green, top.g);
    EXPECT_EQ(bottomLeft.blue, top.b);
    EXPECT_EQ(bottomLeft.alpha, top.a);
    EXPECT_NE(top.a, 255);
    EXPECT_EQ(image.GetPixelColor(0, 0, false).alpha, 255);
    // Outside the image: nothing, and no read beyond it.
    ImagePixel outside = image.GetPixelColor(3, 0, true);
    EXPECT_EQ(outside.red | outside.green | outside.blue | outside.alpha, 0);
    outside = image.GetPixelColor(0, -1, true);
    EXPECT_EQ(outside.alpha, 0);
}

// The format passed in is only a starting guess: all 36 pairs of content and requested format must
// decode, and GetType must report the content's format. The pattern is opaque, so formats without
// alpha lose nothing.
TEST_F(ImageFileTest, ContentOfAnotherFormatStillDecodes) {
    const Pattern pattern = MakePattern(6, 4, false);
    for (const FormatCase& content : kFormats) {
        const std::string path = Path(std::string("content.") + content.name);
        ASSERT_TRUE(WritePattern(pattern, path, content.format));
        for (const FormatCase& asked : kFormats) {
            SCOPED_TRACE(std::string(content.name) + " opened as " + asked.name);
            ImageFile image(path.c_str(), asked.format);
            ASSERT_EQ(image.GetWidth(), 6u);
            ASSERT_EQ(image.GetHeight(), 4u);
            EXPECT_EQ(image.GetType(), content.format);
            // Red is 17 + 5 * 37 = 202 in the last column. The tolerance of 40 is there for JPEG
            // content, yet a column two places off would miss by 74.
            EXPECT_NEAR(PixelFromTop(image, 5, 3).r, pattern.At(5, 3).r, 40);
        }
    }
}

TEST_F(ImageFileTest, MissingOrUndecodableFileIsAnEmptyImageWithoutAlpha) {
    const std::string junk = Path("junk.png");
    ASSERT_TRUE(WriteBytes(junk, std::vector<uint8_t>(300, 0x5A)));
    // Three different failures: no file, 300 identical junk bytes, and a directory where a file is
    // expected. TGA has no signature at its start, so the junk cannot be turned away by a magic
    // number alone.
    for (const std::string& path : {Path("absent.tga"), junk, dir_}) {
        SCOPED_TRACE(path);
        ImageFile image(path.c_str(), kImageFormatTga);
        EXPECT_EQ(image.GetWidth(), 0u);
        EXPECT_EQ(image.GetHeight(), 0u);
        EXPECT_NE(image.GetColorType(), kImageColorTypeAlpha);
        EXPECT_FALSE(image.IsValid());
        EXPECT_FALSE(image.Save(Path("from-empty.png").c_str(), kImageFormatPng));
    }
}

TEST_F(ImageFileTest, ArrayRowsRunFromTheBottomUnlessFlipped) {
    // Two rows: the first red, the second blue (blue, green, red, alpha bytes).
    const uint8_t rows[] = {0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    ImageFile plain;
    // The 8 is the length of a row in bytes: 2 pixels of 4 bytes. Unflipped, the first array row
    // becomes the bottom one, so red is found at y = 1 from the top.
    ASSERT_TRUE(plain.CreateFromArray(rows, 2, 2, 32, 8, false));
    EXPECT_EQ(PixelFromTop(plain, 0, 1), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(PixelFromTop(plain, 1, 0), (Rgba{0, 0, 255, 255}));
    ImageFile flipped;
    ASSERT_TRUE(flipped.CreateFromArray(rows, 2, 2, 32, 8, true));
    EXPECT_EQ(PixelFromTop(flipped, 0, 0), (Rgba{255, 0, 0, 255}));
    // Every alpha byte in the array is 255, so the alpha colour type does not depend on any pixel
    // being transparent.
    EXPECT_EQ(flipped.GetColorType(), kImageColorTypeAlpha);
    // Three pixels of 32 bits need 12 bytes, more than the 8 given as row length; accepting this
    // would read past each row.
    EXPECT_FALSE(plain.CreateFromArray(rows, 3, 2, 32, 8, false)) << "row shorter than width";
    EXPECT_FALSE(plain.CreateFromArray(nullptr, 2, 2, 32, 8, false));
    EXPECT_FALSE(plain.CreateFromArray(rows, 2, 2, 16, 8, false));
}

TEST_F(ImageFileTest, TgaIsUncompressed32BitWithItsTopRowFirst) {
    const Pattern pattern = MakePattern(3, 2, true);
    const std::string path = Path("layout.tga");
    ASSERT_TRUE(WritePattern(pattern, path, kImageFormatTga));
    std::vector<uint8_t> bytes = ReadBytes(path);
    // An 18-byte header and 24 bytes of pixels make 42, leaving no room for a footer. Being an
    // ASSERT, it also guards the indexing below.
    ASSERT_EQ(bytes.size(), 18u + 3 * 2 * 4);
    EXPECT_EQ(bytes[2], 2);     // uncompressed true colour
    EXPECT_EQ(bytes[12], 3);    // width
    EXPECT_EQ(bytes[14], 2);    // height
    EXPECT_EQ(bytes[16], 32);   // bits per pixel
    EXPECT_EQ(bytes[17], 0x28); // 8 alpha bits, origin top-left
    Rgba first = pattern.At(0, 0);
    EXPECT_EQ(bytes[18], first.b);
    EXPECT_EQ(bytes[19], first.g);
    EXPECT_EQ(bytes[20], first.r);
    EXPECT_EQ(bytes[21], first.a);
}

TEST_F(ImageFileTest, TiffAlphaComesBackStraight) {
    Pattern pattern = Solid(4, 4, Rgba{200, 100, 50, 128});
    // Index 5 is column 1, row 1. Its low alpha makes rounding coarse: green 10 becomes 2 when
    // multiplied by 40 / 255 and returns as about 13, still within 4.
    pattern.pixels[5] = Rgba{250, 10, 90, 40};
    const std::string path = Path("alpha.tif");
    ASSERT_TRUE(WritePattern(pattern, path, kImageFormatTiff));
    ImageFile image(path.c_str(), kImageFormatTiff);
    ASSERT_EQ(image.GetColorType(), kImageColorTypeAlpha);
    for (uint32_t i : {0u, 5u}) {
        Rgba want = pattern.pixels[i];
        Rgba got = PixelFromTop(image, i % 4, i / 4);
        EXPECT_EQ(got.a, want.a);
        // Colour left multiplied would fail clearly: 200 at alpha 128 would read as about 100.
        EXPECT_NEAR(got.r, want.r, 4);
        EXPECT_NEAR(got.g, want.g, 4);
        EXPECT_NEAR(got.b, want.b, 4);
    }
}

TEST_F(ImageFileTest, JpegQualityAndFullChromaChangeTheFile) {
    // Columns alternating red and blue: halved chroma smears them, full chroma keeps them.
    Pattern stripes = Solid(32, 16, Rgba{0, 0, 0, 255});
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 32; ++x)
            stripes.pixels[y * 32 + x] = x % 2 ? Rgba{230, 20, 20, 255} : Rgba{20, 20, 230, 255};
    std::vector<uint8_t> bgra;
    for (uint32_t r = 0; r < 16; ++r)
        for (uint32_t x = 0; x < 32; ++x) {
            // The array starts at the bottom row, so array row 0 takes pattern row 15.
            Rgba c = stripes.At(x, 15 - r);
            bgra.insert(bgra.end(), {c.b, c.g, c.r, c.a});
        }
    // Saves the stripes with the given options, stores the file size through the pointer and
    // returns the summed red error over all 512 pixels. It uses EXPECT because ASSERT needs a
    // function returning void. Each call overwrites the same file, so size and pixels are read
    // before the next one.
    auto errorOf = [&](int quality, bool full, size_t* size) {
        ImageFile image;
        EXPECT_TRUE(image.CreateFromArray(bgra.data(), 32, 16, 32, 128, false));
        EXPECT_EQ(image.GetJpegQuality(), 90);
        image.SetJpegQuality(quality);
        image.SetJpegFullChroma(full);
        const std::string path = Path("stripes.jpg");
        EXPECT_TRUE(image.Save(path.c_str(), kImageFormatJpeg));
        *size = ReadBytes(path).size();
        ImageFile back(path.c_str(), kImageFormatJpeg);
        long error = 0;
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 32; ++x)
                error += std::abs(PixelFromTop(back, x, y).r - stripes.At(x, y).r);
        return error;
    };
    size_t sizeHalf = 0, sizeFull = 0, sizeLow = 0;
    long halfChroma = errorOf(95, false, &sizeHalf);
    long fullChroma = errorOf(95, true, &sizeFull);
    errorOf(30, true, &sizeLow);
    // The first comparison varies only chroma, both at quality 95; the second varies only quality,
    // both with full chroma. Changing two options at once would hide which one had an effect.
    EXPECT_LT(fullChroma * 4, halfChroma);
    EXPECT_LT(sizeLow, sizeFull);
}

TEST_F(ImageFileTest, SavingToAnUnwritablePlaceOrUnknownFormatFails) {
    ImageFile image;
    const uint8_t pixel[4] = {1, 2, 3, 4};
    ASSERT_TRUE(image.CreateFromArray(pixel, 1, 1, 32, 4, false));
    // The parent folder is never created, so Save must report failure and not make the folder
    // itself.
    const std::string nowhere = Path("no-such-folder/x");
    for (uint32_t format : {kImageFormatBmp, kImageFormatJpeg, kImageFormatPng, kImageFormatTga})
        EXPECT_FALSE(image.Save(nowhere.c_str(), format)) << format;
    // This folder exists, so the format alone causes the refusal: ImageFile reads PCX but does not
    // write it.
    EXPECT_FALSE(image.Save(Path("x.pcx").c_str(), kImageFormatPcx));
    EXPECT_FALSE(image.Save(Path("x.bin").c_str(), 99));
}

} // namespace
