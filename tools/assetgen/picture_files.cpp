/*
 * Converts a Picture to a 32-bit image in the engine's channel order and saves it; the three
 * writers differ only in the format they hand to Save.
 */
#include "tools/assetgen/picture_files.h"

#include "engine/graphics/image_file.h"

#include <vector>

namespace {

constexpr int jpegQuality = 97;

bool Save(const Picture& picture, const std::string& path, uint32_t format) {
    // The image module takes blue, green, red, alpha.
    std::vector<uint8_t> bgra(picture.pixels.size() * 4);
    // Pixel i fills bytes 4i to 4i + 3, so pixel 2 takes bytes 8 to 11.
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        const Rgba& p = picture.pixels[i];
        bgra[4 * i] = p.b;
        bgra[4 * i + 1] = p.g;
        bgra[4 * i + 2] = p.r;
        bgra[4 * i + 3] = p.a;
    }
    ImageFile image(format);
    // The rows are packed without padding, so the row length is width * 4 bytes.
    if (!image.CreateFromArray(bgra.data(), uint32_t(picture.width), uint32_t(picture.height), 32,
                               uint32_t(picture.width) * 4, true))
        return false;
    // Both JPEG settings are made for every format and have to come before the save.
    image.SetJpegQuality(jpegQuality);
    image.SetJpegFullChroma(true);
    return image.Save(path.c_str(), format);
}

} // namespace

bool WriteJpeg(const Picture& picture, const std::string& path) {
    return Save(picture, path, kImageFormatJpeg);
}

bool WriteTga(const Picture& picture, const std::string& path) {
    return Save(picture, path, kImageFormatTga);
}

bool WritePng(const Picture& picture, const std::string& path) {
    return Save(picture, path, kImageFormatPng);
}
