// Reading the generated files back: pictures through the engine's image module (straight
// alpha, top row first) and sounds through vorbisfile or a small RIFF reader, as 16-bit
// samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Pixel {
    int r, g, b, a;
};

struct LoadedPicture {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    int bitsPerPixel = 0;
    uint32_t decodedAs = 0;
    std::vector<Pixel> pixels;
    const Pixel& At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

struct LoadedSound {
    bool ok = false;
    int channels = 0;
    long rate = 0;
    std::vector<int16_t> samples; // interleaved
    size_t Frames() const { return channels ? samples.size() / size_t(channels) : 0; }
    double Seconds() const { return rate ? double(Frames()) / double(rate) : 0; }
};

// Where the build wrote the assets (the program folder's gfx and snd).
std::string GfxPath(const std::string& name);
std::string SndPath(const std::string& name);

// JPEG for ".jpg", TGA for ".tga"; an empty picture when the file does not load.
LoadedPicture LoadPicture(const std::string& path);
LoadedPicture LoadGfx(const std::string& name);

LoadedSound LoadOgg(const std::string& path);
LoadedSound LoadWav(const std::string& path);

// Sum of the absolute channel differences of two pixels (alpha left out).
int ColourDistance(const Pixel& a, const Pixel& b);
