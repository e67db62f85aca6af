#pragma once
// The image library of the pictures: one decoded image made from a file (or from memory) and
// a format identifier, its header (size, bits per pixel, colour type), its pixels with rows
// counted from the bottom, an image built from a pixel array, and saving it to a file.
// This module is the only code that reaches the image decoders.

#include <cstddef>
#include <cstdint>
#include <vector>

// Format identifiers.
constexpr uint32_t kImageFormatUnknown = 0;
constexpr uint32_t kImageFormatBmp = 1;
constexpr uint32_t kImageFormatJpeg = 3;
constexpr uint32_t kImageFormatPng = 4;
constexpr uint32_t kImageFormatTiff = 6;
constexpr uint32_t kImageFormatTga = 7;
constexpr uint32_t kImageFormatPcx = 8;

// The colour type of an image that carries an alpha channel.
constexpr uint32_t kImageColorTypeAlpha = 4;
// The colour type of any other image (also of the empty image).
constexpr uint32_t kImageColorTypeRgb = 2;

// The JPEG quality a new image object carries.
constexpr int kImageDefaultJpegQuality = 90;

// One pixel as the library hands it out: blue, green, red, alpha.
struct ImagePixel {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t alpha;
};

class ImageFile {
  public:
    // An empty image (0 x 0, no alpha) with no format chosen yet.
    explicit ImageFile(uint32_t format = kImageFormatUnknown);
    // Decodes the file as the given format; when it does not decode as that format the other
    // decoders are tried. A missing or undecodable file gives the empty image.
    ImageFile(const char* fileName, uint32_t format);
    // The same from bytes held in memory.
    ImageFile(const uint8_t* data, size_t size, uint32_t format);

    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    uint32_t GetWidth() const { return width_; }
    uint32_t GetHeight() const { return height_; }
    uint32_t GetBpp() const { return bpp_; }
    // kImageColorTypeAlpha (4) when the image has an alpha channel.
    uint32_t GetColorType() const { return hasAlpha_ ? kImageColorTypeAlpha : kImageColorTypeRgb; }
    // The format the image was decoded as (the one asked for, or the fallback that read it);
    // kImageFormatUnknown for the empty image.
    uint32_t GetType() const { return type_; }
    // The format identifier the object was made with.
    uint32_t GetRequestedFormat() const { return requested_; }
    bool IsValid() const { return width_ > 0 && height_ > 0; }

    // The pixel at column x and row y, rows counted from the bottom of the image. Alpha is the
    // image's own (straight, not premultiplied) when withAlpha is set and the image has alpha,
    // else 255. A position outside the image gives (0, 0, 0, 0).
    ImagePixel GetPixelColor(long x, long y, bool withAlpha = true) const;

    // Builds a width x height image from a pixel array: bitsPerPixel 32 (blue, green, red,
    // alpha) or 24 (blue, green, red), bytesPerRow bytes a row, the first row being the
    // bottom one; with flip set the first row is the top one. The image keeps alpha for 32
    // bits. False for a null array, a zero size, another depth or a row too short.
    bool CreateFromArray(const uint8_t* pixels, uint32_t width, uint32_t height,
                         uint32_t bitsPerPixel, uint32_t bytesPerRow, bool flip);

    // JPEG writing: quality 1 to 100 (the object starts with 90) and whether the colour is
    // kept at full resolution (4:4:4) instead of halved both ways (4:2:0, the default).
    void SetJpegQuality(int quality);
    int GetJpegQuality() const { return jpegQuality_; }
    void SetJpegFullChroma(bool full) { jpegFullChroma_ = full; }

    // Writes the image as BMP, JPEG, PNG or TGA (uncompressed 32-bit, origin top-left).
    // False for an empty image, another format, or a file that cannot be written.
    bool Save(const char* fileName, uint32_t format) const;

  private:
    bool DecodeAs(const uint8_t* data, size_t size, uint32_t format);
    void DecodeWithFallback(const uint8_t* data, size_t size, uint32_t format);

    uint32_t width_ = 0;
    uint32_t height_ = 0;
    uint32_t bpp_ = 0;
    bool hasAlpha_ = false;
    uint32_t type_ = kImageFormatUnknown;
    uint32_t requested_ = kImageFormatUnknown;
    int jpegQuality_ = kImageDefaultJpegQuality;
    bool jpegFullChroma_ = false;
    // Pixels as red, green, blue, alpha (straight), top row first, width x 4 bytes a row.
    std::vector<uint8_t> rgba_;
};
