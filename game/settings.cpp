#include "game/settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/platform/platform.h"
#include "game/entry.h"

namespace {

// The file's layout: windowed flag, online flag, an unused 16-bit field.
constexpr int kPrefsBytes = 10;

constexpr const char* kDefaultHighScoreBase = "http://scores.tumbalo.net";

int32_t LittleEndian32(const unsigned char* bytes) {
    return static_cast<int32_t>(
        static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
        (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
}

} // namespace

void ReadPrefs() {
    FILE* file = ZPlatform::OpenFileForReading(ZPlatform::ResolveAssetPath("prefs"), "rb");
    if (file == nullptr)
        return;
    // A short file fills what it holds; the bytes it lacks read as 0.
    unsigned char bytes[kPrefsBytes] = {};
    size_t got = std::fread(bytes, 1, kPrefsBytes, file);
    (void)got;
    std::fclose(file);
    prefWindowed = LittleEndian32(bytes);
    prefOnlineScores = LittleEndian32(bytes + 4);
}

const char* HighScoreBaseFromEnvironment() {
    const char* value = std::getenv("TUMBALO_HIGHSCORE_BASE");
    if (value == nullptr)
        return kDefaultHighScoreBase;
    if (std::strncmp(value, "http://", 7) != 0 && std::strncmp(value, "https://", 8) != 0)
        return kDefaultHighScoreBase;
    return value;
}
