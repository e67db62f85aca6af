// The WAV reader's tag search and the decoder's memory file.
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/audio/audio_source.h"
#include "tests/audio/fixtures.h"

using namespace audio_test;

namespace {

// Checks ZAudioSource in two parts. The first builds small WAV images from the chunk helpers and
// passes them to FindWavChunks in memory, or writes them to disk for LoadEffect. FindWavChunks
// returns the usable sample bytes or -1 and leaves `format` and `pcm` pointing into the caller's
// buffer, so that buffer has to outlive the checks. The second part fills a source through
// ReadWholeFile and drives the static Memory callbacks. Those share one read position inside the
// source, so the order of calls within a test matters.
class WavReader : public AudioTest {};
class MemoryFile : public AudioTest {};

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Chunk lengths are stored low byte first whatever the host's byte order, so the shifts start at
// bit 0: 40 becomes 0x28, 0, 0, 0.
void Append32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A PCM format record: 16-bit stereo at 44100 Hz.
std::vector<uint8_t> FmtChunk() {
    std::vector<uint8_t> out = Bytes("fmt ");
    Append32(out, 16);
    const uint8_t record[16] = {1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0, 4, 0, 16, 0};
    out.insert(out.end(), record, record + 16);
    return out;
}

// The length in the head and the bytes that follow are set apart, so a test can make the head lie:
// DataChunk(1000000, 24) is 32 bytes long and claims a million.
std::vector<uint8_t> DataChunk(uint32_t stated, size_t present) {
    std::vector<uint8_t> out = Bytes("data");
    Append32(out, stated);
    for (size_t i = 0; i < present; ++i)
        out.push_back(static_cast<uint8_t>(i * 7));
    return out;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(WavReader, FindsFormatAndSampleByTagSearch) {
    // No RIFF header and an unknown chunk between: the tags are found anyway.
    std::vector<uint8_t> file =
        Join({Bytes("junk"), FmtChunk(), Bytes("LIST\4\0\0\0abcd"), DataChunk(40, 40)});
    ZAudioSource source;
    EXPECT_EQ(source.FindWavChunks(file.data(), static_cast<uint32_t>(file.size())), 40);
    // The format points at the record itself, past the 4 bytes of "junk" and the 8 bytes of tag
    // and length.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(source.format), file.data() + 4 + 8);
    EXPECT_EQ(source.format->channels, 2);
    EXPECT_EQ(source.format->samplesPerSec, 44100u);
    EXPECT_EQ(source.pcm, file.data() + file.size() - 40);
    EXPECT_EQ(source.pcmBytes, 40u);
}

TEST_F(WavReader, TagCases) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int32_t result;
        bool hasFormat;
    };
    std::vector<uint8_t> cutFmt = FmtChunk();
    cutFmt.resize(8 + 10); // the record runs past the end of the file
    // With a data tag found, the result is the smaller of the stated length and the bytes left, so
    // 0xFFFFFFFF with 12 bytes present gives 12. The result is -1 when no data tag with a whole
    // head turns up. The search ends at the data chunk, which is why a later fmt goes unseen. A
    // result of 8 can therefore come with a null format, and callers have to check both.
    const Case cases[] = {
        {"data longer than the file", Join({FmtChunk(), DataChunk(1000000, 24)}), 24, true},
        {"absurd data length", Join({FmtChunk(), DataChunk(0xFFFFFFFFu, 12)}), 12, true},
        {"zero-length data", Join({FmtChunk(), DataChunk(0, 0)}), 0, true},
        {"data head at the very end", Join({FmtChunk(), DataChunk(16, 0)}), 0, true},
        {"no data tag", FmtChunk(), -1, true},
        {"data without fmt", DataChunk(8, 8), 8, false},
        {"fmt after data", Join({DataChunk(8, 8), FmtChunk()}), 8, false},
        {"fmt record past the end", cutFmt, -1, false},
        {"head cut short", Bytes("data\1\0\0"), -1, false},
        {"empty", {}, -1, false},
    };
    for (const Case& c : cases) {
        // A copy sized exactly, so that any read past the end is seen by the sanitizers.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[c.file.size() + 1]);
        // The data() of an empty vector may be null, and memcpy must not be given a null pointer
        // even for zero bytes.
        if (!c.file.empty())
            std::memcpy(exact.get(), c.file.data(), c.file.size());
        ZAudioSource source;
        EXPECT_EQ(source.FindWavChunks(exact.get(), static_cast<uint32_t>(c.file.size())), c.result)
            << c.name;
        EXPECT_EQ(source.format != nullptr, c.hasFormat) << c.name;
    }
    // Of two format tags, the first gives the format.
    const std::vector<uint8_t> two = Join({FmtChunk(), FmtChunk(), DataChunk(8, 8)});
    ZAudioSource source;
    EXPECT_EQ(source.FindWavChunks(const_cast<uint8_t*>(two.data()), two.size()), 8);
    // The first record starts after its 8-byte head; the second chunk's record would be at 24 + 8
    // = 32.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(source.format), two.data() + 8);
}

// A byte swap would turn 0x12345678 into 0x78563412. The -1 case cannot show a swap, since its
// four bytes are equal, but it shows that the sign survives.
TEST_F(WavReader, ChunkLengthKeepsLittleEndianValues) {
    EXPECT_EQ(ZAudioSource::ChunkLength(0x12345678), 0x12345678);
    EXPECT_EQ(ZAudioSource::ChunkLength(-1), -1);
}

// Loading is stricter than the tag search. FindWavChunks accepts zero-length data and data without
// a format, while LoadEffect refuses both. The clamp carries over: 4096 stated with 64 present
// loads as 64 bytes.
TEST_F(WavReader, LoadsOnlyWithFormatBeforeData) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        bool loads;
        uint32_t bytes;
    };
    const Case cases[] = {
        {"standard", Join({FmtChunk(), DataChunk(64, 64)}), true, 64},
        {"data longer than the file", Join({FmtChunk(), DataChunk(4096, 64)}), true, 64},
        {"data without fmt", DataChunk(64, 64), false, 0},
        {"fmt after data", Join({DataChunk(64, 64), FmtChunk()}), false, 0},
        {"zero-length data", Join({FmtChunk(), DataChunk(0, 0)}), false, 0},
    };
    for (const Case& c : cases) {
        ZAudioSource source;
        std::string path = WriteFile("case.wav", c.file);
        EXPECT_EQ(source.LoadEffect(path.c_str(), 100, false, 2), c.loads) << c.name;
        EXPECT_EQ(source.pcmBytes, c.bytes) << c.name;
        if (!c.loads) {
            EXPECT_EQ(source.fileData, nullptr) << c.name << ": a failed load leaves it empty";
            EXPECT_EQ(source.buffers[0], nullptr) << c.name;
        }
    }
}

// A source whose memory file holds `bytes`.
void Hold(ZAudioSource& source, const std::vector<uint8_t>& bytes) {
    // A failed ASSERT returns from this helper only, and the calling test goes on. The path string
    // is a temporary that lives until the whole expression ends, so its c_str() stays valid during
    // the read.
    ASSERT_EQ(source.ReadWholeFile(WriteFile("memory.bin", bytes).c_str()),
              static_cast<int32_t>(bytes.size()));
}

TEST_F(MemoryFile, ReadsLikeAFile) {
    ZAudioSource source;
    std::vector<uint8_t> bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i);
    Hold(source, bytes);
    uint8_t into[200] = {};
    EXPECT_EQ(ZAudioSource::MemoryRead(into, 1, 30, &source), 30u);
    EXPECT_EQ(into[29], 29);
    EXPECT_EQ(ZAudioSource::MemoryTell(&source), 30);
    // fread would answer 3 items here; MemoryRead answers in bytes. The position is now 60, which
    // leaves 40 for the next read.
    EXPECT_EQ(ZAudioSource::MemoryRead(into, 10, 3, &source), 30u) << "size x count bytes";
    EXPECT_EQ(into[0], 30);
    EXPECT_EQ(ZAudioSource::MemoryRead(into, 1, 200, &source), 40u) << "what is left";
    EXPECT_EQ(into[39], 99);
    EXPECT_EQ(ZAudioSource::MemoryRead(into, 1, 10, &source), 0u) << "the end";
    EXPECT_EQ(ZAudioSource::MemoryRead(into, 1, 10, &source), 0u) << "and again";
    EXPECT_EQ(ZAudioSource::MemoryTell(&source), 100);
    // A size and count whose product does not fit still read only what is there.
    EXPECT_EQ(ZAudioSource::MemorySeek(&source, 90, SEEK_SET), 0);
    EXPECT_EQ(ZAudioSource::MemoryRead(into, SIZE_MAX / 2, 4, &source), 10u);
}

TEST_F(MemoryFile, SeeksLikeAFile) {
    ZAudioSource source;
    Hold(source, std::vector<uint8_t>(100, 1));
    struct Case {
        ogg_int64_t offset;
        int whence;
        long position;
    };
    // The rows run in order on one source, so each SEEK_CUR row starts where the row before it
    // stopped: 40 + 10 = 50, then 50 - 20 = 30. Targets past the end stop at 100 and still count
    // as success. The last row returns to 0, the position that the refused seek below must leave
    // alone.
    const Case cases[] = {
        {0, SEEK_END, 100},  {40, SEEK_SET, 40},   {10, SEEK_CUR, 50}, {-20, SEEK_CUR, 30},
        {-10, SEEK_END, 90}, {500, SEEK_SET, 100}, {5, SEEK_END, 100}, {0, SEEK_SET, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZAudioSource::MemorySeek(&source, c.offset, c.whence), 0);
        EXPECT_EQ(ZAudioSource::MemoryTell(&source), c.position)
            << c.offset << " from " << c.whence;
    }
    EXPECT_EQ(ZAudioSource::MemorySeek(&source, 0, 7), -1) << "no such origin";
    EXPECT_EQ(ZAudioSource::MemoryTell(&source), 0);
}

// A null source and an empty one differ: the read gives -1 for the first, but 0, as at the end of
// a file, for the second.
TEST_F(MemoryFile, WithoutASourceEveryCallFails) {
    uint8_t into[4];
    EXPECT_EQ(ZAudioSource::MemoryRead(into, 1, 4, nullptr), static_cast<size_t>(-1));
    EXPECT_EQ(ZAudioSource::MemorySeek(nullptr, 0, SEEK_SET), -1);
    EXPECT_EQ(ZAudioSource::MemoryTell(nullptr), -1);
    ZAudioSource empty;
    EXPECT_EQ(ZAudioSource::MemoryRead(into, 1, 4, &empty), 0u);
    EXPECT_EQ(ZAudioSource::MemoryClose(&empty), -1);
}

} // namespace
