/*
 * Makes the pictures, scratch directories and files that the image tests work on. A Pattern keeps
 * its rows from the top, and WritePattern turns it into a file by one of three routes: PCX bytes
 * assembled by hand, TIFF through libtiff, and the rest through ImageFile, whose array begins with
 * the bottom row. PixelFromTop reverses that row order when a decoded picture is compared with its
 * pattern. The writers report failure by their return value, so callers must check it.
 */
#include "tests/graphics/image_fixtures.h"

#include <tiffio.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace graphics_test {

// Each channel is reduced modulo 256 by its cast, so larger pictures wrap: red in column 8 is 17 +
// 296 = 313, stored as 57. Red depends on x alone and green on y alone, which exposes swapped
// axes.
Pattern MakePattern(uint32_t width, uint32_t height, bool varyAlpha) {
    Pattern p{width, height, {}};
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            p.pixels.push_back(
                Rgba{static_cast<uint8_t>(17 + x * 37), static_cast<uint8_t>(29 + y * 41),
                     static_cast<uint8_t>(200 - (x + y) * 13),
                     static_cast<uint8_t>(varyAlpha ? 255 - (x * 3 + y) * 19 : 255)});
    return p;
}

// Dividing by the full width keeps the last column below 255: a width of 4 gives 0, 63, 127, 191.
// A width or height of 0 skips the division.
Pattern Gradient(uint32_t width, uint32_t height) {
    Pattern p{width, height, {}};
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            p.pixels.push_back(Rgba{static_cast<uint8_t>(x * 255 / width),
                                    static_cast<uint8_t>(y * 255 / height), 128, 255});
    return p;
}

Pattern Solid(uint32_t width, uint32_t height, Rgba colour) {
    return Pattern{width, height, std::vector<Rgba>(static_cast<size_t>(width) * height, colour)};
}

// The process id keeps test programs running side by side apart. Within one process a repeated
// name wipes the earlier directory, so two live users need different names.
std::string ScratchDir(const std::string& name) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("tumbalo-graphics-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

namespace {

bool HasAlpha(const Pattern& p) {
    for (const Rgba& c : p.pixels)
        if (c.a != 255)
            return true;
    return false;
}

// Low byte first, as PCX and its header fields need: 300 becomes 0x2C, 0x01. Bits above the
// sixteenth are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

bool WritePcx(const Pattern& p, const std::string& path) {
    std::vector<uint8_t> out;
    // Rounds up to an even row length, as PCX requires: 7 becomes 8, and 4 stays 4.
    uint32_t bytesPerLine = (p.width + 1) & ~1u;
    out.push_back(10); // manufacturer
    out.push_back(5);  // version
    out.push_back(1);  // run-length encoding
    out.push_back(8);  // bits per plane
    Put16(out, 0);
    Put16(out, 0);
    // These fields hold the last column and row, not the size, so an empty pattern would wrap to
    // 65535.
    Put16(out, p.width - 1);
    Put16(out, p.height - 1);
    Put16(out, 72);
    Put16(out, 72);
    out.resize(out.size() + 48, 0); // EGA palette
    out.push_back(0);               // reserved
    out.push_back(3);               // planes
    Put16(out, bytesPerLine);
    Put16(out, 1);
    // 70 bytes are written so far; pixel data must start at offset 128.
    out.resize(128, 0);
    for (uint32_t y = 0; y < p.height; ++y)
        for (int plane = 0; plane < 3; ++plane)
            for (uint32_t x = 0; x < bytesPerLine; ++x) {
                Rgba c = x < p.width ? p.At(x, y) : Rgba{0, 0, 0, 0};
                uint8_t v = plane == 0 ? c.r : (plane == 1 ? c.g : c.b);
                // A byte with both top bits set is read as a run count, so such a value needs a
                // run of one before it: 200 is written as 0xC1, 0xC8, while 191 goes out as it is.
                if (v >= 0xC0)
                    out.push_back(0xC1);
                out.push_back(v);
            }
    return WriteBytes(path, out);
}

bool WriteTiff(const Pattern& p, const std::string& path) {
    TIFFSetWarningHandler(nullptr);
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (tiff == nullptr)
        return false;
    bool alpha = HasAlpha(p);
    uint16_t channels = alpha ? 4 : 3;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, p.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, p.height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, channels);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, p.height);
    if (alpha) {
        // Declares the fourth channel as straight alpha, matching the unmultiplied colours written
        // below.
        uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    std::vector<uint8_t> row(static_cast<size_t>(p.width) * channels);
    bool ok = true;
    for (uint32_t y = 0; y < p.height && ok; ++y) {
        for (uint32_t x = 0; x < p.width; ++x) {
            Rgba c = p.At(x, y);
            uint8_t* d = &row[static_cast<size_t>(x) * channels];
            d[0] = c.r;
            d[1] = c.g;
            d[2] = c.b;
            if (alpha)
                d[3] = c.a;
        }
        // A failed row ends the loop but not the function, so TIFFClose still releases the handle.
        ok = TIFFWriteScanline(tiff, row.data(), y, 0) == 1;
    }
    TIFFClose(tiff);
    return ok;
}

} // namespace

// Only the ImageFile route uses jpegQuality; PCX and TIFF return before it is read.
bool WritePattern(const Pattern& p, const std::string& path, uint32_t format, int jpegQuality) {
    if (format == kImageFormatPcx)
        return WritePcx(p, path);
    if (format == kImageFormatTiff)
        return WriteTiff(p, path);
    // The array the library takes: blue, green, red, alpha, bottom row first.
    std::vector<uint8_t> bgra;
    for (uint32_t r = 0; r < p.height; ++r)
        for (uint32_t x = 0; x < p.width; ++x) {
            Rgba c = p.At(x, p.height - 1 - r);
            bgra.insert(bgra.end(), {c.b, c.g, c.r, c.a});
        }
    ImageFile image;
    if (!image.CreateFromArray(bgra.data(), p.width, p.height, 32, p.width * 4, false))
        return false;
    image.SetJpegQuality(jpegQuality);
    return image.Save(path.c_str(), format);
}

// A file that cannot be opened gives an empty vector, the same as an empty file, so check the size
// before indexing.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Replaces any existing content. If opening fails, the stream is already in a failed state and the
// result is false.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

Rgba PixelFromTop(const ImageFile& image, uint32_t x, uint32_t y) {
    // With 5 rows, y = 0 asks for row 4. A y past the last row wraps to a huge row number outside
    // the image.
    ImagePixel p = image.GetPixelColor(x, image.GetHeight() - 1 - y, true);
    return Rgba{p.red, p.green, p.blue, p.alpha};
}

} // namespace graphics_test
