// Damaged files of all six formats: truncated, bytes scrambled, header sizes blown up. The
// decode must come back (an empty image or some image), and every pixel it reports must be
// readable; the sanitizer suite turns any read out of bounds or leak here into a failure.

#include "engine/graphics/image_file.h"
#include "tests/graphics/image_fixtures.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using namespace graphics_test;

namespace {

struct Damage {
    std::string what;
    std::vector<uint8_t> bytes;
};

std::vector<Damage> DamagedCopies(const std::vector<uint8_t>& good) {
    std::vector<Damage> out;
    for (size_t length : {size_t{0}, size_t{1}, size_t{4}, size_t{8}, size_t{17}, size_t{18},
                          size_t{33}, size_t{64}, good.size() / 2, good.size() - 1})
        if (length < good.size())
            out.push_back({"truncated to " + std::to_string(length),
                           std::vector<uint8_t>(good.begin(), good.begin() + length)});
    uint32_t state = 12345;
    for (int seed = 0; seed < 12; ++seed) {
        std::vector<uint8_t> bytes = good;
        for (size_t n = 0; n < 1 + bytes.size() / 25; ++n) {
            state = state * 1664525u + 1013904223u;
            bytes[(state >> 8) % bytes.size()] ^= static_cast<uint8_t>(state >> 24 | 1);
        }
        out.push_back({"scrambled " + std::to_string(seed), bytes});
    }
    // Header fields (sizes, depths, offsets) set to extremes while the signature stays.
    for (size_t start : {size_t{2}, size_t{8}, size_t{12}, size_t{16}, size_t{18}}) {
        for (uint8_t fill : {uint8_t{0xFF}, uint8_t{0x00}, uint8_t{0x7F}}) {
            std::vector<uint8_t> bytes = good;
            for (size_t i = start; i < start + 8 && i < bytes.size(); ++i)
                bytes[i] = fill;
            out.push_back(
                {"header bytes " + std::to_string(start) + " set to " + std::to_string(fill),
                 bytes});
        }
    }
    return out;
}

// Touches every pixel the image claims to have.
uint32_t SumPixels(const ImageFile& image) {
    uint32_t sum = 0;
    for (uint32_t y = 0; y < image.GetHeight(); ++y)
        for (uint32_t x = 0; x < image.GetWidth(); ++x) {
            ImagePixel p = image.GetPixelColor(x, y, true);
            sum += p.red + p.green + p.blue + p.alpha;
        }
    return sum;
}

TEST(ImageBadInput, DamagedFilesOfEveryFormatDecodeSafely) {
    const std::string dir = ScratchDir("bad-input");
    const Pattern pattern = MakePattern(9, 7, true);
    const struct {
        const char* name;
        uint32_t format;
    } formats[] = {{"bmp", kImageFormatBmp},  {"jpg", kImageFormatJpeg}, {"png", kImageFormatPng},
                   {"tif", kImageFormatTiff}, {"tga", kImageFormatTga},  {"pcx", kImageFormatPcx}};
    for (const auto& f : formats) {
        const std::string goodPath = dir + "/good." + f.name;
        ASSERT_TRUE(WritePattern(pattern, goodPath, f.format)) << f.name;
        const std::vector<uint8_t> good = ReadBytes(goodPath);
        ASSERT_GT(good.size(), 64u) << f.name;
        {
            ImageFile intact(good.data(), good.size(), f.format);
            ASSERT_EQ(intact.GetWidth(), 9u) << f.name;
        }
        int decoded = 0;
        for (const Damage& d : DamagedCopies(good)) {
            SCOPED_TRACE(std::string(f.name) + ": " + d.what);
            ImageFile image(d.bytes.data(), d.bytes.size(), f.format);
            EXPECT_EQ(image.IsValid(), image.GetWidth() > 0 && image.GetHeight() > 0);
            if (image.IsValid()) {
                ++decoded;
                SumPixels(image);
            } else {
                EXPECT_EQ(image.GetWidth() + image.GetHeight(), 0u);
                EXPECT_NE(image.GetColorType(), kImageColorTypeAlpha);
            }
        }
        // A few of the files go through the file path as well.
        const std::vector<Damage> damaged = DamagedCopies(good);
        for (size_t i = 0; i < damaged.size(); i += 7) {
            const std::string path = dir + "/damaged." + f.name;
            ASSERT_TRUE(WriteBytes(path, damaged[i].bytes));
            ImageFile image(path.c_str(), f.format);
            SumPixels(image);
        }
        RecordProperty(std::string("decoded_") + f.name, decoded);
    }
    std::filesystem::remove_all(dir);
}

// The largest single block the decoders ask of their allocator while a watch is alive (the
// decoded picture itself is such a block).
class AllocationWatch {
  public:
    AllocationWatch() {
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        largest_ = 0;
        SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, free_);
    }
    ~AllocationWatch() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
    size_t Largest() const { return largest_; }

  private:
    static void Note(size_t bytes) {
        if (bytes > largest_)
            largest_ = bytes;
    }
    static void* Malloc(size_t bytes) {
        Note(bytes);
        return malloc_(bytes);
    }
    static void* Calloc(size_t count, size_t bytes) {
        Note(count * bytes);
        return calloc_(count, bytes);
    }
    static void* Realloc(void* block, size_t bytes) {
        Note(bytes);
        return realloc_(block, bytes);
    }
    static inline SDL_malloc_func malloc_ = nullptr;
    static inline SDL_calloc_func calloc_ = nullptr;
    static inline SDL_realloc_func realloc_ = nullptr;
    static inline SDL_free_func free_ = nullptr;
    static inline size_t largest_ = 0;
};

void PutBig16(std::vector<uint8_t>& b, size_t at, uint32_t value) {
    b[at] = static_cast<uint8_t>(value >> 8);
    b[at + 1] = static_cast<uint8_t>(value);
}

// 9000 x 9000 in the JPEG's frame header: within the side limit, beyond the pixel limit.
void ClaimJpegSize(std::vector<uint8_t>& b) {
    for (size_t i = 2; i + 9 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xC0) {
            PutBig16(b, i + 5, 9000);
            PutBig16(b, i + 7, 9000);
            return;
        }
    ADD_FAILURE() << "no frame header";
}

// 9000 x 9000 in the TIFF's first directory (a little-endian file), with one strip of rows.
void ClaimTiffSize(std::vector<uint8_t>& b) {
    ASSERT_EQ(b[0], 'I');
    auto at16 = [&](size_t at) { return static_cast<uint32_t>(b[at] | (b[at + 1] << 8)); };
    uint32_t directory = at16(4) | (at16(6) << 16);
    ASSERT_LT(directory + 2, b.size());
    int changed = 0;
    for (uint32_t n = 0; n < at16(directory); ++n) {
        size_t entry = directory + 2 + n * 12;
        uint32_t tag = at16(entry);
        if (tag == 256 || tag == 257 || tag == 278) {
            b[entry + 8] = 9000 & 0xFF;
            b[entry + 9] = 9000 >> 8;
            changed += tag != 278;
        }
    }
    EXPECT_EQ(changed, 2);
}

TEST(ImageBadInput, HeadersClaimingHugeImagesAreRefusedBeforeDecoding) {
    // Each header is set to claim thousands of pixels a side over a tiny file; the decoders
    // would allocate (and fill) gigabytes for them, and PCX would spend seconds.
    const std::string dir = ScratchDir("huge-headers");
    const Pattern pattern = MakePattern(4, 4, true);
    const struct {
        const char* name;
        uint32_t format;
        void (*claim)(std::vector<uint8_t>&);
    } cases[] = {
        {"tga", kImageFormatTga,
         [](std::vector<uint8_t>& b) { b[12] = b[13] = b[14] = b[15] = 0xFF; }},
        {"pcx", kImageFormatPcx,
         [](std::vector<uint8_t>& b) { b[8] = b[10] = 0x7F, b[9] = b[11] = 0x7F; }},
        {"png", kImageFormatPng,
         [](std::vector<uint8_t>& b) { b[17] = b[21] = 0x01, b[16] = b[20] = 0; }},
        {"bmp", kImageFormatBmp,
         [](std::vector<uint8_t>& b) { b[19] = b[23] = 0x7F, b[20] = b[24] = 0; }},
        {"jpg", kImageFormatJpeg, ClaimJpegSize},
        {"tif", kImageFormatTiff, ClaimTiffSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/huge." + c.name;
        ASSERT_TRUE(WritePattern(pattern, path, c.format));
        std::vector<uint8_t> bytes = ReadBytes(path);
        c.claim(bytes);
        AllocationWatch watch;
        ImageFile image(bytes.data(), bytes.size(), c.format);
        EXPECT_FALSE(image.IsValid());
        EXPECT_EQ(image.GetWidth(), 0u);
        EXPECT_LT(watch.Largest(), size_t{16} << 20) << "a block for the claimed size";
    }
    std::filesystem::remove_all(dir);
}

} // namespace

// A picture file is read up to 64 MiB, as many bytes as the decoders accept pixels: one byte
// longer and it is undecodable, whatever its start holds, and it is not read to its end.
TEST(ImageBadInput, AFileLongerThan64MiBIsUndecodable) {
    std::string dir = ScratchDir("image-too-long");
    std::string path = dir + "/padded.png";
    ASSERT_TRUE(WritePattern(MakePattern(4, 4, false), path, kImageFormatPng));
    struct Case {
        uintmax_t bytes;
        uint32_t width; // 0: the empty picture of an undecodable file
    };
    for (Case c : {Case{64u << 20, 4}, Case{(64u << 20) + 1, 0}, Case{uintmax_t{8} << 30, 0}}) {
        SCOPED_TRACE(c.bytes);
        std::filesystem::resize_file(path, c.bytes); // the padding is a hole: nothing on disk
        auto start = std::chrono::steady_clock::now();
        ImageFile image(path.c_str(), kImageFormatPng);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_EQ(image.GetWidth(), c.width);
        EXPECT_EQ(image.GetHeight(), c.width);
    }
    std::filesystem::remove_all(dir);
}
