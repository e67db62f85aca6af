/*
 * Builds a WAV file in memory: a 44-byte header whose numbers go through PutLittleEndian, then
 * zeroed samples of two bytes each.
 */
#include "tests/support/silent_wav.h"

namespace test_support {

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> SilentWav(uint32_t samples) {
    std::vector<uint8_t> out;
    auto tag = [&out](const char* text) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(text[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, so 100 samples give 236.
    PutLittleEndian(out, 36 + samples * 2, 4);
    tag("WAVE");
    tag("fmt ");
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2);
    PutLittleEndian(out, 1, 2);
    PutLittleEndian(out, 22050, 4);
    PutLittleEndian(out, 44100, 4);
    PutLittleEndian(out, 2, 2);
    PutLittleEndian(out, 16, 2);
    tag("data");
    PutLittleEndian(out, samples * 2, 4);
    out.resize(out.size() + samples * 2, 0);
    return out;
}

} // namespace test_support
