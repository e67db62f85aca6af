/*
 * Builds the complete WAV image in memory, header first and then the samples, and writes it to
 * disk in one call. The Put helpers append little-endian values, low byte first, whatever the
 * host's byte order.
 */
#include "tools/assetgen/sound_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v & 0xff));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, uint16_t(v & 0xffff));
    Put16(out, uint16_t(v >> 16));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

} // namespace

bool WriteWav(const Sound& sound, const std::string& path) {
    const uint32_t dataBytes = uint32_t(sound.samples.size() * 2);
    const uint16_t channels = uint16_t(sound.channels);
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // The RIFF size excludes its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
    // the data header make 36.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, channels);
    Put32(out, sampleRate);
    Put32(out, uint32_t(sampleRate) * channels * 2);
    Put16(out, uint16_t(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float s : sound.samples) {
        // Clamping first keeps loud samples from wrapping around in 16 bits; -1 becomes -32767.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(out, uint16_t(int16_t(v)));
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // fclose comes first so that the file is closed even after a short write.
    return std::fclose(file) == 0 && ok;
}
