/*
 * Builds small picture files byte by byte, without an image library, as inputs for the image
 * target. One 8 by 8 test picture is the source for every encoder here, and each result gets a
 * leading byte that tells the target which format to ask for. The seeds from the engine's own list
 * are added behind these. The format numbers, the extension table and the target's format list
 * must keep the same order.
 */
#include "tests/fuzz/seed_images.h"

#include <array>
#include <cctype>
#include <cstring>

#include "tests/fuzz/seed_images_engine.h"

namespace seeds {
namespace {

using Bytes = std::vector<uint8_t>;
// The gradient multiplies coordinates by 32, so 8 is the largest side that keeps it within a byte:
// 7 * 32 = 224.
constexpr int kSide = 8;

struct Pixel {
    uint8_t r, g, b, a;
};

// A small picture with a gradient, a diagonal and a half-transparent corner.
Pixel PixelAt(int x, int y) {
    uint8_t r = static_cast<uint8_t>(x * 32), g = static_cast<uint8_t>(y * 32);
    uint8_t b = x == y ? 255 : 40;
    uint8_t a = (x < 3 && y < 3) ? 128 : 255;
    return {r, g, b, a};
}

void Put16(Bytes& o, uint32_t v) {
    o.push_back(static_cast<uint8_t>(v));
    o.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& o, uint32_t v) {
    Put16(o, v & 0xFFFF);
    Put16(o, v >> 16);
}
void PutBig32(Bytes& o, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        o.push_back(static_cast<uint8_t>(v >> s));
}

Bytes Tga(bool alpha, bool rle) {
    // These twelve bytes, the two sizes and the two bytes after them make the 18-byte TGA header;
    // the third byte tells run-length coded from plain pixels.
    Bytes o{0, 0, static_cast<uint8_t>(rle ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(o, kSide);
    Put16(o, kSide);
    o.push_back(alpha ? 32 : 24);
    o.push_back(alpha ? 8 : 0); // rows from the bottom
    for (int y = kSide - 1; y >= 0; --y)
        for (int x = 0; x < kSide; ++x) {
            // A packet byte of 0 goes before each pixel, so the coded file grows instead of
            // shrinking: 18 + 64 * 5 = 338 bytes with alpha.
            if (rle)
                o.push_back(0); // a raw packet of one pixel
            Pixel p = PixelAt(x, y);
            o.insert(o.end(), {p.b, p.g, p.r});
            if (alpha)
                o.push_back(p.a);
        }
    return o;
}

Bytes Bmp() {
    // BMP rows are padded to a multiple of four bytes. Eight pixels take 24 and need no padding;
    // five would take 15 and be padded to 16.
    const int row = (kSide * 3 + 3) & ~3;
    Bytes o{'B', 'M'};
    // The file size is 54 header bytes plus 8 rows of 24, which is 246. The pixels start right
    // behind the headers, at 54.
    Put32(o, static_cast<uint32_t>(54 + row * kSide));
    Put32(o, 0);
    Put32(o, 54);
    Put32(o, 40);
    Put32(o, kSide);
    Put32(o, kSide);
    Put16(o, 1);
    Put16(o, 24);
    for (int i = 0; i < 6; ++i)
        Put32(o, 0);
    for (int y = kSide - 1; y >= 0; --y) {
        for (int x = 0; x < kSide; ++x) {
            Pixel p = PixelAt(x, y);
            o.insert(o.end(), {p.b, p.g, p.r});
        }
        o.resize(o.size() + (row - kSide * 3), 0);
    }
    return o;
}

// A 24-bit PCX: three run-length coded planes per line.
Bytes Pcx() {
    Bytes o{10, 5, 1, 8};
    Put16(o, 0);
    Put16(o, 0);
    Put16(o, kSide - 1);
    Put16(o, kSide - 1);
    Put16(o, 72);
    Put16(o, 72);
    o.resize(o.size() + 48, 0); // 16-colour palette
    o.push_back(0);
    o.push_back(3);  // planes
    Put16(o, kSide); // bytes per line
    Put16(o, 1);
    // The fields so far take 70 bytes; zeros fill the header up to the fixed 128 at which the line
    // data starts.
    o.resize(128, 0);
    for (int y = 0; y < kSide; ++y)
        for (int plane = 0; plane < 3; ++plane)
            for (int x = 0; x < kSide; ++x) {
                Pixel p = PixelAt(x, y);
                uint8_t v = plane == 0 ? p.r : plane == 1 ? p.g : p.b;
                // A byte with its two top bits set is read as a run count, so such a value needs a
                // count before it: 224 is written as C1 E0, while 40 stands alone.
                if (v >= 0xC0)
                    o.push_back(0xC1); // a run of one
                o.push_back(v);
            }
    return o;
}

// An uncompressed little-endian RGB TIFF in one strip.
Bytes Tiff() {
    Bytes o{'I', 'I', 42, 0};
    const uint32_t pixelsAt = 8, pixelBytes = kSide * kSide * 3;
    // The pixels end at 8 + 192 = 200, where the three 16-bit sample sizes go, and the directory
    // follows at 206. The writes below must keep this order, as the offsets are fixed before them.
    const uint32_t bitsAt = pixelsAt + pixelBytes, ifdAt = bitsAt + 6;
    Put32(o, ifdAt);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            Pixel p = PixelAt(x, y);
            o.insert(o.end(), {p.r, p.g, p.b});
        }
    Put16(o, 8);
    Put16(o, 8);
    Put16(o, 8);
    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    };
    // Entries are sorted by tag, as TIFF requires. Three 16-bit sample sizes do not fit the
    // four-byte value field, so that entry holds their offset instead.
    const std::array<Entry, 10> entries{{{256, 3, 1, kSide},
                                         {257, 3, 1, kSide},
                                         {258, 3, 3, bitsAt},
                                         {259, 3, 1, 1},
                                         {262, 3, 1, 2},
                                         {273, 4, 1, pixelsAt},
                                         {277, 3, 1, 3},
                                         {278, 3, 1, kSide},
                                         {279, 4, 1, pixelBytes},
                                         {284, 3, 1, 1}}};
    Put16(o, entries.size());
    for (const Entry& e : entries) {
        Put16(o, e.tag);
        Put16(o, e.type);
        Put32(o, e.count);
        // A single 16-bit value can be written as 32 bits because in little-endian order its two
        // bytes still come first.
        Put32(o, e.value);
    }
    Put32(o, 0);
    return o;
}

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void PngChunk(Bytes& o, const char* type, const Bytes& data) {
    PutBig32(o, static_cast<uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    o.insert(o.end(), typed.begin(), typed.end());
    // The checksum covers the type and the data but not the length, hence the joined copy.
    PutBig32(o, Crc32(typed.data(), typed.size()));
}

// An RGBA PNG whose image data is one stored (uncompressed) deflate block.
Bytes Png() {
    Bytes raw;
    for (int y = 0; y < kSide; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < kSide; ++x) {
            Pixel p = PixelAt(x, y);
            raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
        }
    }
    Bytes z{0x78, 0x01, 1};
    // A stored block gives its length and then the complement. Here 8 rows of 33 bytes make 264,
    // written as 08 01 and F7 FE. The field has 16 bits, so one block holds at most 65535 bytes.
    Put16(z, static_cast<uint32_t>(raw.size()));
    Put16(z, static_cast<uint32_t>(~raw.size() & 0xFFFF));
    z.insert(z.end(), raw.begin(), raw.end());
    // Adler-32 of the uncompressed bytes, filter bytes included; zlib stores it with the high byte
    // first, unlike the block length.
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(z, (b << 16) | a);
    Bytes o{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes head;
    PutBig32(head, kSide);
    PutBig32(head, kSide);
    head.insert(head.end(), {8, 6, 0, 0, 0});
    PngChunk(o, "IHDR", head);
    PngChunk(o, "IDAT", z);
    PngChunk(o, "IEND", {});
    return o;
}

ImageSeed Seed(const std::string& name, int format, const Bytes& file) {
    ImageSeed seed{name, {static_cast<uint8_t>(format)}};
    seed.bytes.insert(seed.bytes.end(), file.begin(), file.end());
    return seed;
}

} // namespace

std::vector<ImageSeed> MakeImageSeeds() {
    std::vector<ImageSeed> out{
        Seed("made24.tga", 0, Tga(false, false)), Seed("made32.tga", 0, Tga(true, false)),
        Seed("made_rle.tga", 0, Tga(true, true)), Seed("made.bmp", 2, Bmp()),
        Seed("made.png", 3, Png()), Seed("made.pcx", 4, Pcx()), Seed("made.tif", 5, Tiff()),
        // A picture whose content is of another format than its name.
        Seed("png_named_tga", 0, Png())};
    for (ImageSeed& seed : MakeEngineImageSeeds())
        out.push_back(std::move(seed));
    return out;
}

// Only the name is lowered, so the table's extensions have to be lower case. The first match wins,
// and -1 means none.
int FormatOfName(const std::string& name) {
    std::string lower;
    for (char c : name)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int i = 0; i < 6; ++i) {
        size_t n = std::strlen(kImageExtensions[i]);
        // The length test comes first because the subtraction would wrap around for a name shorter
        // than the extension.
        if (lower.size() >= n && lower.compare(lower.size() - n, n, kImageExtensions[i]) == 0)
            return i;
    }
    return -1;
}

} // namespace seeds
