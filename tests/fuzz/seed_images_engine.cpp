/*
 * Draws one 8 x 8 picture in memory, has the engine save it in four formats and makes a seed of
 * each saved file. MakeEngineImageSeeds sends each kind through Written, which goes by way of a
 * temporary file, and then puts the format byte in front. A kind that yields no bytes is left out,
 * so the result can be shorter than the table, or empty if the picture can't be created.
 */
#include "tests/fuzz/seed_images_engine.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "engine/graphics/image_file.h"

namespace seeds {
namespace {

constexpr uint32_t kSide = 8;

// Empty when the save fails. The process id keeps parallel runs apart, but calls with the same ext
// share one path, so they must not overlap.
std::vector<uint8_t> Written(const ImageFile& image, uint32_t format, const char* ext) {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("fuzz-seed-" + std::to_string(::getpid()) + ext);
    std::vector<uint8_t> bytes;
    if (image.Save(path.c_str(), format)) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove(path);
    return bytes;
}

} // namespace

std::vector<ImageSeed> MakeEngineImageSeeds() {
    std::vector<uint8_t> pixels(kSide * kSide * 4);
    // With i up to 63, i * 4 ends at 252 and (i % 8) * 32 at 224, so no byte wraps. The first 20
    // pixels, two and a half rows, get 100 as their fourth byte.
    for (uint32_t i = 0; i < kSide * kSide; ++i) {
        pixels[4 * i] = static_cast<uint8_t>(i * 4);
        pixels[4 * i + 1] = static_cast<uint8_t>(255 - i * 4);
        pixels[4 * i + 2] = static_cast<uint8_t>((i % kSide) * 32);
        pixels[4 * i + 3] = static_cast<uint8_t>(i < 20 ? 100 : 255);
    }
    ImageFile image;
    std::vector<ImageSeed> out;
    if (!image.CreateFromArray(pixels.data(), kSide, kSide, 32, kSide * 4, false))
        return out;
    struct Kind {
        const char* name;
        uint32_t format;
        const char* ext;
        int index; // in kImageExtensions
    };
    const Kind kinds[] = {{"engine.jpg", kImageFormatJpeg, ".jpg", 1},
                          {"engine.bmp", kImageFormatBmp, ".bmp", 2},
                          {"engine.png", kImageFormatPng, ".png", 3},
                          {"engine.tga", kImageFormatTga, ".tga", 0},
                          // A JPEG named as a TGA: the fallback decoders must find it.
                          {"jpeg_named_tga", kImageFormatJpeg, ".jpg", 0}};
    for (const Kind& kind : kinds) {
        std::vector<uint8_t> file = Written(image, kind.format, kind.ext);
        if (file.empty())
            continue;
        // The first byte picks the extension the target tries, the file follows.
        file.insert(file.begin(), static_cast<uint8_t>(kind.index));
        out.push_back(ImageSeed{kind.name, std::move(file)});
    }
    return out;
}

} // namespace seeds
