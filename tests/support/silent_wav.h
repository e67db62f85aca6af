#pragma once

#include <cstdint>
#include <vector>

namespace test_support {

// Appends value as `bytes` little-endian bytes.
void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes);

// A 16-bit mono PCM WAV file at 22050 Hz holding `samples` samples of silence.
std::vector<uint8_t> SilentWav(uint32_t samples);

} // namespace test_support
