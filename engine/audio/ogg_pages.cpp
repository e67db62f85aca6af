// The part of a stream's file that the decoder is given: its leading run of whole, intact OGG
// pages. The decoding library's page reader can be driven into a memmove of negative size by
// damaged pages met again after a rewind; a page that does not check out ends the sound there.
#include "engine/audio/audio_source.h"

#include <array>

namespace {

constexpr uint32_t kPageHeaderBytes = 27; // up to and including the segment count
constexpr uint32_t kCrcOffset = 22;
constexpr uint32_t kCrcPolynomial = 0x04C11DB7;

// The page checksum: CRC-32 with that polynomial, unreflected, starting from 0.
std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 0x80000000u) ? (r << 1) ^ kCrcPolynomial : r << 1;
        table[i] = r;
    }
    return table;
}

uint32_t PageCrc(const uint8_t* page, uint32_t bytes) {
    static const std::array<uint32_t, 256> table = MakeCrcTable();
    uint32_t crc = 0;
    for (uint32_t i = 0; i < bytes; ++i) {
        // The checksum field itself counts as zeros.
        uint8_t b = (i >= kCrcOffset && i < kCrcOffset + 4) ? 0 : page[i];
        crc = (crc << 8) ^ table[((crc >> 24) & 0xFF) ^ b];
    }
    return crc;
}

// The length of the intact page at data[0..left), or 0 when none begins there: the capture
// pattern, stream structure version 0, the header, segment table and body (the lacing values
// added up) inside the file, and the checksum right.
uint32_t IntactPageBytes(const uint8_t* data, uint32_t left) {
    if (left < kPageHeaderBytes || data[0] != 'O' || data[1] != 'g' || data[2] != 'g' ||
        data[3] != 'S' || data[4] != 0)
        return 0;
    uint32_t segments = data[26];
    if (left - kPageHeaderBytes < segments)
        return 0;
    uint32_t body = 0;
    for (uint32_t i = 0; i < segments; ++i)
        body += data[kPageHeaderBytes + i];
    uint32_t bytes = kPageHeaderBytes + segments + body;
    if (bytes > left)
        return 0;
    uint32_t stored = static_cast<uint32_t>(data[kCrcOffset]) |
                      (static_cast<uint32_t>(data[kCrcOffset + 1]) << 8) |
                      (static_cast<uint32_t>(data[kCrcOffset + 2]) << 16) |
                      (static_cast<uint32_t>(data[kCrcOffset + 3]) << 24);
    return PageCrc(data, bytes) == stored ? bytes : 0;
}

} // namespace

uint32_t ZAudioSource::IntactPagesLength(const uint8_t* data, uint32_t size) {
    uint32_t offset = 0;
    while (offset < size) {
        uint32_t page = IntactPageBytes(data + offset, size - offset);
        if (page == 0)
            break;
        offset += page;
    }
    return offset;
}
