/*
 * Turns picture and sound files into plain arrays that tests can compare. Pictures are decoded by
 * the engine's ImageFile and turned so that row 0 is the top one; Ogg and WAV data both end as
 * interleaved 16-bit samples in a LoadedSound. Failure shows in the result: a picture without
 * pixels, or a sound whose ok is still false, although its channels, rate or first samples may
 * already be filled in.
 */
#include "tests/assets/asset_reader.h"

#include "engine/graphics/image_file.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

std::string GfxPath(const std::string& name) {
    return std::string(ASSET_PROGRAM_DIR) + "/gfx/" + name;
}

std::string SndPath(const std::string& name) {
    return std::string(ASSET_PROGRAM_DIR) + "/snd/" + name;
}

LoadedPicture LoadPicture(const std::string& path) {
    // The size test keeps the subtraction from wrapping on short paths. The match is
    // case-sensitive, and any other ending is read as TGA.
    const bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
    ImageFile image(path.c_str(), jpeg ? kImageFormatJpeg : kImageFormatTga);
    LoadedPicture out;
    if (!image.IsValid())
        return out;
    out.width = int(image.GetWidth());
    out.height = int(image.GetHeight());
    out.hasAlpha = image.GetColorType() == kImageColorTypeAlpha;
    out.bitsPerPixel = int(image.GetBpp());
    out.decodedAs = image.GetType();
    out.pixels.resize(size_t(out.width) * size_t(out.height));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // ImageFile counts rows from the bottom: in a picture 10 high, output row 0 reads its
            // row 9.
            const ImagePixel p = image.GetPixelColor(x, out.height - 1 - y, true);
            out.pixels[size_t(y) * size_t(out.width) + size_t(x)] = {p.red, p.green, p.blue,
                                                                     p.alpha};
        }
    return out;
}

LoadedPicture LoadGfx(const std::string& name) {
    return LoadPicture(GfxPath(name));
}

LoadedSound LoadOgg(const std::string& path) {
    LoadedSound out;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0)
        return out;
    const vorbis_info* info = ov_info(&file, -1);
    out.channels = info->channels;
    out.rate = info->rate;
    char buffer[8192];
    int section = 0;
    for (;;) {
        const long n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        // Any negative result, even a gap that vorbisfile could read past, ends the load with ok
        // false and the samples so far kept.
        if (n < 0) {
            ov_clear(&file);
            return out;
        }
        if (n == 0)
            break;
        const size_t at = out.samples.size();
        // n counts bytes over all channels: 4096 bytes add 2048 samples.
        out.samples.resize(at + size_t(n) / 2);
        std::memcpy(out.samples.data() + at, buffer, size_t(n) & ~size_t(1));
    }
    ov_clear(&file);
    out.ok = true;
    return out;
}

static uint32_t Le32(const uint8_t* p) {
    // The top byte is widened before the shift, since 128 or more shifted by 24 does not fit a
    // signed int.
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
static uint16_t Le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

LoadedSound LoadWav(const std::string& path) {
    LoadedSound out;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return out;
    bool haveFormat = false;
    int bits = 0, format = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = Le32(&bytes[at + 4]);
        const uint8_t* body = &bytes[at + 8];
        if (at + 8 + size > bytes.size())
            return out;
        // The fields read here reach byte 15 of the chunk, hence the minimum of 16; a shorter one
        // is skipped like an unknown chunk.
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16) {
            format = Le16(body);
            out.channels = Le16(body + 2);
            out.rate = long(Le32(body + 4));
            bits = Le16(body + 14);
            haveFormat = true;
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            // The game looks for "fmt " before "data".
            if (!haveFormat || format != 1 || bits != 16)
                return out;
            out.samples.resize(size / 2);
            for (size_t i = 0; i < out.samples.size(); ++i)
                out.samples[i] = int16_t(Le16(body + 2 * i));
            out.ok = true;
            return out;
        }
        // RIFF pads chunks to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return out;
}

int ColourDistance(const Pixel& a, const Pixel& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}
