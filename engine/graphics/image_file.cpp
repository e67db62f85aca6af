// The image library over SDL2_image: decoding by format identifier with the other decoders as
// fallback, the header, pixels with rows from the bottom, building from an array, saving.

#include "engine/graphics/image_file.h"
#include "engine/graphics/image_file_writers.h"
#include "host/files.h"

#include <SDL.h>
#include <SDL_image.h>
#include <tiffio.h>

#include <cstdio>
#include <new>

namespace {

// Images beyond these sizes are refused as undecodable, before a decoder allocates for them
// (every format's header is checked first: a damaged JPEG or TIFF header claiming 30000 pixels
// a side would otherwise cost seconds and gigabytes of decoding) and again before the copy
// into the object.
constexpr uint32_t kMaxDecodedSide = 65535;
constexpr uint64_t kMaxDecodedPixels = 64ull * 1024 * 1024;
// The longest picture file read: as many bytes as the decoders accept pixels, so an
// uncompressed 8-bit picture at the pixel cap still fits, where the game's largest pictures
// (640 x 480 and 512 x 512 at 32 bits) take about 1 MB. A longer file is undecodable: it is
// never read to its end.
constexpr size_t kMaxFileBytes = kMaxDecodedPixels;

// Decoders that trust their header allocate for whatever size it claims: check it first.
bool PlausibleSize(uint64_t width, uint64_t height) {
    return width > 0 && height > 0 && width <= kMaxDecodedSide && height <= kMaxDecodedSide &&
           width * height <= kMaxDecodedPixels;
}

uint32_t Little16(const uint8_t* p) {
    return p[0] | (p[1] << 8);
}
uint32_t Big32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

bool PcxSizePlausible(const uint8_t* data, size_t size) {
    if (size < 128)
        return false;
    uint32_t xMin = Little16(data + 4), yMin = Little16(data + 6);
    uint32_t xMax = Little16(data + 8), yMax = Little16(data + 10);
    return xMax >= xMin && yMax >= yMin && PlausibleSize(xMax - xMin + 1, yMax - yMin + 1);
}

bool PngSizePlausible(const uint8_t* data, size_t size) {
    return size >= 24 && PlausibleSize(Big32(data + 16), Big32(data + 20));
}

bool BmpSizePlausible(const uint8_t* data, size_t size) {
    if (size < 26)
        return false;
    uint32_t headerSize =
        data[14] | (data[15] << 8) | (data[16] << 16) | (uint32_t{data[17]} << 24);
    if (headerSize == 12) // the old core header: 16-bit sizes
        return PlausibleSize(Little16(data + 18), Little16(data + 20));
    int32_t width = static_cast<int32_t>(data[18] | (data[19] << 8) | (data[20] << 16) |
                                         (uint32_t{data[21]} << 24));
    int32_t height = static_cast<int32_t>(data[22] | (data[23] << 8) | (data[24] << 16) |
                                          (uint32_t{data[25]} << 24));
    int64_t h = height < 0 ? -static_cast<int64_t>(height) : height;
    return width > 0 && PlausibleSize(static_cast<uint64_t>(width), static_cast<uint64_t>(h));
}

uint32_t Big16(const uint8_t* p) {
    return (p[0] << 8) | p[1];
}

// The frame header's size, found by walking the markers before the image data as the decoder
// does (bytes between markers are skipped). No frame header before the data: nothing to decode.
bool JpegSizePlausible(const uint8_t* data, size_t size) {
    size_t i = 2;
    while (i + 1 < size) {
        if (data[i] != 0xFF || data[i + 1] == 0xFF) {
            ++i;
            continue;
        }
        uint8_t marker = data[i + 1];
        i += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue; // markers without a length
        if (marker == 0xD9 || marker == 0xDA || i + 2 > size)
            return false;
        uint32_t length = Big16(data + i);
        bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame)
            return i + 7 <= size && PlausibleSize(Big16(data + i + 5), Big16(data + i + 3));
        if (length < 2)
            return false;
        i += length;
    }
    return false;
}

// The size in the first directory, the one the decoder reads.
bool TiffSizePlausible(const uint8_t* data, size_t size) {
    if (size < 8)
        return false;
    bool little = data[0] == 'I';
    auto read16 = [&](size_t at) { return little ? Little16(data + at) : Big16(data + at); };
    auto read32 = [&](size_t at) {
        return little ? Little16(data + at) | (Little16(data + at + 2) << 16) : Big32(data + at);
    };
    uint32_t directory = read32(4);
    if (directory > size - 2)
        return false;
    uint32_t entries = read16(directory);
    uint64_t width = 0, height = 0;
    for (uint32_t n = 0; n < entries; ++n) {
        size_t entry = directory + 2 + static_cast<size_t>(n) * 12;
        if (entry + 12 > size)
            break;
        uint32_t tag = read16(entry), type = read16(entry + 2);
        uint32_t value = type == 3 ? read16(entry + 8) : (type == 4 ? read32(entry + 8) : 0);
        if (tag == 256)
            width = value;
        else if (tag == 257)
            height = value;
    }
    return PlausibleSize(width, height);
}

// The TGA decoder accepts almost anything, since TGA has no signature: check the header first
// (colour-map type 0 or 1, a known image type and depth, a plausible size).
bool LooksLikeTga(const uint8_t* data, size_t size) {
    if (size < 18)
        return false;
    uint8_t mapType = data[1];
    uint8_t imageType = data[2];
    uint32_t width = data[12] | (data[13] << 8);
    uint32_t height = data[14] | (data[15] << 8);
    uint8_t depth = data[16];
    bool knownType = imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 ||
                     imageType == 10 || imageType == 11;
    bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    return mapType <= 1 && knownType && knownDepth && PlausibleSize(width, height);
}

SDL_Surface* DecodeSurface(const uint8_t* data, size_t size, uint32_t format) {
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (source == nullptr)
        return nullptr;
    SDL_Surface* surface = nullptr;
    switch (format) {
    case kImageFormatBmp:
        if (IMG_isBMP(source) && BmpSizePlausible(data, size))
            surface = IMG_LoadBMP_RW(source);
        break;
    case kImageFormatJpeg:
        if (IMG_isJPG(source) && JpegSizePlausible(data, size))
            surface = IMG_LoadJPG_RW(source);
        break;
    case kImageFormatPng:
        if (IMG_isPNG(source) && PngSizePlausible(data, size))
            surface = IMG_LoadPNG_RW(source);
        break;
    case kImageFormatTiff:
        if (IMG_isTIF(source) && TiffSizePlausible(data, size))
            surface = IMG_LoadTIF_RW(source);
        break;
    case kImageFormatTga:
        if (LooksLikeTga(data, size))
            surface = IMG_LoadTGA_RW(source);
        break;
    case kImageFormatPcx:
        if (IMG_isPCX(source) && PcxSizePlausible(data, size))
            surface = IMG_LoadPCX_RW(source);
        break;
    default:
        break;
    }
    SDL_RWclose(source);
    return surface;
}

// The decoders tried after the chosen one, those with a signature first.
constexpr uint32_t kFallbackOrder[] = {kImageFormatBmp,  kImageFormatJpeg, kImageFormatPng,
                                       kImageFormatTiff, kImageFormatPcx,  kImageFormatTga};

// Reads a whole picture file; false when it cannot be opened or read, or is longer than
// kMaxFileBytes.
bool ReadWholeFile(const char* fileName, std::vector<uint8_t>& bytes) {
    if (fileName == nullptr)
        return false;
    std::FILE* file = host::OpenRegularFile(fileName, "rb");
    if (file == nullptr)
        return false;
    uint8_t chunk[65536];
    size_t got;
    bool ok = true;
    try {
        while (ok && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
            ok = bytes.size() + got <= kMaxFileBytes;
            if (ok)
                bytes.insert(bytes.end(), chunk, chunk + got);
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    ok = ok && std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

// TIFF pixels come premultiplied by alpha: give them back their straight colour.
void UnpremultiplyRgba(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        uint32_t a = rgba[i + 3];
        if (a == 255)
            continue;
        for (int c = 0; c < 3; ++c) {
            uint32_t value = a == 0 ? 0 : (rgba[i + c] * 255u + a / 2) / a;
            rgba[i + c] = static_cast<uint8_t>(value > 255 ? 255 : value);
        }
    }
}

} // namespace

ImageFile::ImageFile(uint32_t format) : type_(format), requested_(format) {}

ImageFile::ImageFile(const char* fileName, uint32_t format) : requested_(format) {
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(fileName, bytes) && !bytes.empty())
        DecodeWithFallback(bytes.data(), bytes.size(), format);
}

ImageFile::ImageFile(const uint8_t* data, size_t size, uint32_t format) : requested_(format) {
    if (data != nullptr && size > 0)
        DecodeWithFallback(data, size, format);
}

void ImageFile::DecodeWithFallback(const uint8_t* data, size_t size, uint32_t format) {
    // The TIFF decoder would print its complaints about damaged files: nothing is logged.
    static const bool tiffQuiet = [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        return true;
    }();
    (void)tiffQuiet;
    if (size > static_cast<size_t>(SDL_MAX_SINT32))
        return;
    if (DecodeAs(data, size, format))
        return;
    for (uint32_t other : kFallbackOrder)
        if (other != format && DecodeAs(data, size, other))
            return;
}

bool ImageFile::DecodeAs(const uint8_t* data, size_t size, uint32_t format) {
    SDL_Surface* surface = DecodeSurface(data, size, format);
    if (surface == nullptr)
        return false;
    uint32_t w = surface->w > 0 ? static_cast<uint32_t>(surface->w) : 0;
    uint32_t h = surface->h > 0 ? static_cast<uint32_t>(surface->h) : 0;
    bool alpha = SDL_ISPIXELFORMAT_ALPHA(surface->format->format) || SDL_HasColorKey(surface);
    uint32_t bpp = surface->format->BitsPerPixel;
    SDL_Surface* rgba = nullptr;
    if (w > 0 && h > 0 && w <= kMaxDecodedSide && h <= kMaxDecodedSide &&
        static_cast<uint64_t>(w) * h <= kMaxDecodedPixels)
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (rgba == nullptr)
        return false;

    bool ok = true;
    try {
        rgba_.assign(static_cast<size_t>(w) * h * 4, 0);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (ok) {
        SDL_LockSurface(rgba);
        for (uint32_t y = 0; y < h; ++y)
            SDL_memcpy(rgba_.data() + static_cast<size_t>(y) * w * 4,
                       static_cast<const uint8_t*>(rgba->pixels) +
                           static_cast<size_t>(y) * rgba->pitch,
                       static_cast<size_t>(w) * 4);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    if (!ok) {
        rgba_.clear();
        return false;
    }
    if (format == kImageFormatTiff && alpha)
        UnpremultiplyRgba(rgba_);
    width_ = w;
    height_ = h;
    bpp_ = bpp;
    hasAlpha_ = alpha;
    type_ = format;
    return true;
}

ImagePixel ImageFile::GetPixelColor(long x, long y, bool withAlpha) const {
    if (x < 0 || y < 0 || static_cast<unsigned long>(x) >= width_ ||
        static_cast<unsigned long>(y) >= height_)
        return ImagePixel{0, 0, 0, 0};
    const uint8_t* p = rgba_.data() + (static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4;
    uint8_t alpha = withAlpha && hasAlpha_ ? p[3] : 255;
    return ImagePixel{p[2], p[1], p[0], alpha};
}

bool ImageFile::CreateFromArray(const uint8_t* pixels, uint32_t width, uint32_t height,
                                uint32_t bitsPerPixel, uint32_t bytesPerRow, bool flip) {
    if (pixels == nullptr || width == 0 || height == 0 ||
        (bitsPerPixel != 32 && bitsPerPixel != 24))
        return false;
    uint32_t bytesPerPixel = bitsPerPixel / 8;
    if (static_cast<uint64_t>(bytesPerRow) < static_cast<uint64_t>(width) * bytesPerPixel)
        return false;
    try {
        rgba_.assign(static_cast<size_t>(width) * height * 4, 255);
    } catch (const std::bad_alloc&) {
        rgba_.clear();
        width_ = height_ = 0;
        return false;
    }
    for (uint32_t r = 0; r < height; ++r) {
        const uint8_t* source = pixels + static_cast<size_t>(r) * bytesPerRow;
        uint32_t imageRow = flip ? r : height - 1 - r;
        uint8_t* dest = rgba_.data() + static_cast<size_t>(imageRow) * width * 4;
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* s = source + static_cast<size_t>(x) * bytesPerPixel;
            dest[x * 4 + 0] = s[2];
            dest[x * 4 + 1] = s[1];
            dest[x * 4 + 2] = s[0];
            if (bytesPerPixel == 4)
                dest[x * 4 + 3] = s[3];
        }
    }
    width_ = width;
    height_ = height;
    bpp_ = bitsPerPixel;
    hasAlpha_ = bitsPerPixel == 32;
    return true;
}

void ImageFile::SetJpegQuality(int quality) {
    jpegQuality_ = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
}

bool ImageFile::Save(const char* fileName, uint32_t format) const {
    if (fileName == nullptr || !IsValid())
        return false;
    if (format == kImageFormatTga)
        return WriteTgaFile(fileName, rgba_.data(), width_, height_);
    if (format == kImageFormatJpeg)
        return WriteJpegFile(fileName, rgba_.data(), width_, height_, jpegQuality_,
                             jpegFullChroma_);
    if (format != kImageFormatBmp && format != kImageFormatPng)
        return false;

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba_.data()), static_cast<int>(width_), static_cast<int>(height_), 32,
        static_cast<int>(width_ * 4), SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
        return false;
    // An image without alpha is written without it.
    SDL_Surface* toWrite = surface;
    if (!hasAlpha_)
        toWrite = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    bool ok = false;
    if (toWrite != nullptr) {
        ok = format == kImageFormatPng ? IMG_SavePNG(toWrite, fileName) == 0
                                       : SDL_SaveBMP(toWrite, fileName) == 0;
        if (toWrite != surface)
            SDL_FreeSurface(toWrite);
    }
    SDL_FreeSurface(surface);
    return ok;
}
