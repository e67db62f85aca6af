// The image-file module over any bytes, in each of the six formats the pictures may have
// (the input's first byte picks it; the rest is the file). Decoded both from memory and from
// a file named with the format's extension, as the pictures are. A decoded image must hand
// out every pixel inside it and (0, 0, 0, 0) outside; both decodes must agree.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/graphics/image_file.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/seed_images.h"

namespace {

constexpr uint32_t kFormats[6] = {kImageFormatTga, kImageFormatJpeg, kImageFormatBmp,
                                  kImageFormatPng, kImageFormatPcx,  kImageFormatTiff};
// Pixels read back per image at most (a big picture is sampled on a grid).
constexpr uint64_t kPixelsRead = 1 << 16;

void CheckPixels(const ImageFile& image) {
    if (!image.IsValid()) {
        if (image.GetWidth() != 0 && image.GetHeight() != 0)
            std::abort();
        return;
    }
    long w = image.GetWidth(), h = image.GetHeight();
    uint64_t area = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
    long step = area > kPixelsRead ? static_cast<long>(area / kPixelsRead) + 1 : 1;
    unsigned sum = 0;
    for (long y = 0; y < h; y += step)
        for (long x = 0; x < w; x += step) {
            ImagePixel p = image.GetPixelColor(x, y, true);
            sum += p.red + p.green + p.blue + p.alpha;
            if (image.GetColorType() != kImageColorTypeAlpha && p.alpha != 255)
                std::abort();
        }
    ImagePixel corner = image.GetPixelColor(w - 1, h - 1);
    sum += corner.red;
    for (ImagePixel outside : {image.GetPixelColor(w, 0), image.GetPixelColor(0, h),
                               image.GetPixelColor(-1, 0), image.GetPixelColor(0, -1)})
        if (outside.red || outside.green || outside.blue || outside.alpha)
            std::abort();
    volatile unsigned keep = sum; // every pixel read is used
    (void)keep;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    int index = data[0] % 6;
    const uint8_t* file = data + 1;
    size_t length = size - 1;

    ImageFile fromMemory(file, length, kFormats[index]);
    CheckPixels(fromMemory);

    std::string path = fuzz::WriteScratchFile(
        std::string("picture") + seeds::kImageExtensions[index], file, length);
    ImageFile fromFile(path.c_str(), kFormats[index]);
    CheckPixels(fromFile);
    if (fromFile.GetWidth() != fromMemory.GetWidth() ||
        fromFile.GetHeight() != fromMemory.GetHeight() ||
        fromFile.GetColorType() != fromMemory.GetColorType())
        std::abort();
    return 0;
}
