// Small pictures in the six image formats the engine reads, as seeds for the image fuzz
// target: each seed is one format byte (an index into kImageExtensions) then the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace seeds {

// The extension the image target names its file with, by the input's first byte (mod 6).
inline constexpr const char* kImageExtensions[6] = {".tga", ".jpg", ".bmp", ".png", ".pcx", ".tif"};

struct ImageSeed {
    std::string name;
    std::vector<uint8_t> bytes; // format byte, then the file
};

std::vector<ImageSeed> MakeImageSeeds();
// The index of the file name's extension in kImageExtensions (any case), or -1.
int FormatOfName(const std::string& name);

} // namespace seeds
