// Truncated and corrupted sound files: the load fails or plays what it can, nothing crashes or
// reads out of bounds (run these under AddressSanitizer too).
#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

#include "engine/audio/audio_source.h"
#include "tests/audio/fixtures.h"

using namespace audio_test;

namespace {

class AudioBadInput : public AudioTest {};

// Built once on first use, then shared. 0.05 s at 22050 Hz gives 1102.5, cut to 1102 mono frames,
// so 2204 bytes of samples follow a 44-byte head: 12 for RIFF, 24 for the fmt record, 8 for the
// data head. The offsets in DamagedWavFiles rest on this layout.
const std::vector<uint8_t>& GoodWav() {
    static const std::vector<uint8_t> wav = Wav16(Tone(500, 22050, 1, 0.05, 8000), 22050, 1);
    return wav;
}

const std::vector<uint8_t>& GoodOgg() {
    static const std::vector<uint8_t> ogg = EncodeOgg(Tone(500, 44100, 2, 2.0, 8000), 44100, 2);
    return ogg;
}

// Where the audio pages start. Pages begin with "OggS"; the header pages carry granule
// position 0 and the audio pages a positive one.
std::vector<size_t> AudioPages(const std::vector<uint8_t>& ogg) {
    std::vector<size_t> pages;
    // The granule position takes 8 bytes from offset 6 of a page, so a candidate needs 14 bytes
    // from its start. Pages can begin at any offset, hence the byte-by-byte scan and the memcpy
    // instead of a cast.
    for (size_t i = 0; i + 14 <= ogg.size(); ++i) {
        if (std::memcmp(ogg.data() + i, "OggS", 4) != 0)
            continue;
        int64_t granule;
        std::memcpy(&granule, ogg.data() + i + 6, 8);
        // A page on which no packet ends carries -1 and is left out as well.
        if (granule > 0)
            pages.push_back(i);
    }
    return pages;
}

// Changes its own copy and never lengthens it: patch bytes that would fall past the end are
// dropped.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t at, std::vector<uint8_t> with) {
    for (size_t i = 0; i < with.size() && at + i < bytes.size(); ++i)
        bytes[at + i] = with[i];
    return bytes;
}

std::vector<uint8_t> Cut(const std::vector<uint8_t>& bytes, size_t length) {
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::min(length, bytes.size()));
}

// Writes forty random bytes at or after from, which must be less than the size, or the modulus
// would be zero. The standard fixes the output of mt19937, so a seed gives the same damage on each
// run and a failing case can be repeated.
std::vector<uint8_t> Corrupted(std::vector<uint8_t> bytes, uint32_t seed, size_t from) {
    std::mt19937 random(seed);
    for (int i = 0; i < 40; ++i) {
        size_t at = from + random() % (bytes.size() - from);
        bytes[at] = static_cast<uint8_t>(random());
    }
    return bytes;
}

// Either is for random damage, where the outcome depends on which bytes were hit.
enum class Expect { Fails, Loads, Either };

void CheckLoad(const std::string& name, const std::vector<uint8_t>& bytes, const char* ext,
               Expect expect) {
    std::string path = WriteFile("bad" + std::string(ext), bytes);
    ZAudioSource source;
    bool loaded = source.LoadEffect(path.c_str(), 100, false, 2);
    if (expect != Expect::Either) {
        EXPECT_EQ(loaded, expect == Expect::Loads) << name;
    }
    // A failed load has to leave the source empty, whatever the case expected; the Play below then
    // runs on a source without buffers.
    if (!loaded) {
        EXPECT_EQ(source.buffers[0], nullptr) << name;
        EXPECT_EQ(source.fileData, nullptr) << name;
    }
    source.Play();
    Pull(4000); // plays what loaded, or silence
}

TEST_F(AudioBadInput, DamagedWavFiles) {
    const std::vector<uint8_t>& wav = GoodWav();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        Expect expect;
    };
    // Field offsets in the 44-byte head: 20 format, 22 channels, 24 rate, 32 block align, 34 bits
    // per sample, 40 data length. Block align 7 contradicts one 16-bit channel, which needs 2. The
    // length bytes FF FF FF 7F read as 2147483647 and 00 00 00 80 as a negative 32-bit number;
    // both are expected to load, since the samples are still there.
    const Case cases[] = {
        {"intact", wav, Expect::Loads},
        {"cut inside the fmt record", Cut(wav, 12 + 8 + 10), Expect::Fails},
        {"cut right after the fmt record", Cut(wav, 12 + 8 + 16), Expect::Fails},
        {"cut inside the data head", Cut(wav, 12 + 24 + 6), Expect::Fails},
        {"cut inside the sample", Cut(wav, 12 + 24 + 8 + 100), Expect::Loads},
        {"zero-length data", Patched(Cut(wav, 44), 40, {0, 0, 0, 0}), Expect::Fails},
        {"absurd data length", Patched(wav, 40, {0xFF, 0xFF, 0xFF, 0x7F}), Expect::Loads},
        {"negative data length", Patched(wav, 40, {0, 0, 0, 0x80}), Expect::Loads},
        {"zero channels", Patched(wav, 22, {0, 0}), Expect::Fails},
        {"24-bit samples", Patched(wav, 34, {24, 0}), Expect::Fails},
        {"block align that does not match", Patched(wav, 32, {7, 0}), Expect::Fails},
        {"zero rate", Patched(wav, 24, {0, 0, 0, 0}), Expect::Fails},
        {"compressed format", Patched(wav, 20, {2, 0}), Expect::Fails},
        {"only the RIFF head", Cut(wav, 12), Expect::Fails},
        {"one byte", Cut(wav, 1), Expect::Fails},
        {"garbage", Corrupted(std::vector<uint8_t>(3000, 0x55), 7, 0), Expect::Fails},
        {"corrupted sample", Corrupted(wav, 11, 44), Expect::Loads},
    };
    for (const Case& c : cases)
        CheckLoad(c.name, c.bytes, ".wav", c.expect);
}

TEST_F(AudioBadInput, DamagedOggEffects) {
    const std::vector<uint8_t>& ogg = GoodOgg();
    std::vector<size_t> pages = AudioPages(ogg);
    ASSERT_GE(pages.size(), 2u);
    // EncodeOgg flushes the headers onto pages of their own, so the offset of the first audio page
    // is also the length of the headers.
    size_t headers = pages[0];
    size_t inSecondPage = pages[1] + 100; // one whole audio page, then a cut one
    struct Case {
        // An owned string, since the names of the seeded cases are put together at run time.
        std::string name;
        std::vector<uint8_t> bytes;
        Expect expect;
    };
    std::vector<Case> cases = {
        {"intact", ogg, Expect::Loads},
        {"cut inside the first page", Cut(ogg, 20), Expect::Fails},
        {"cut inside the headers", Cut(ogg, headers / 2), Expect::Fails},
        {"cut at the end of the headers", Cut(ogg, headers), Expect::Fails},
        {"cut inside the first audio page", Cut(ogg, headers + 100), Expect::Fails},
        {"cut inside the second audio page", Cut(ogg, inSecondPage), Expect::Loads},
        {"garbage", Corrupted(std::vector<uint8_t>(3000, 0), 3, 0), Expect::Fails},
    };
    // Damage from headers onwards leaves the stream's set-up intact and hits only audio pages. How
    // much still decodes depends on the pages hit.
    for (uint32_t seed = 1; seed <= 6; ++seed)
        cases.push_back({"corrupted audio " + std::to_string(seed), Corrupted(ogg, seed, headers),
                         Expect::Either});
    cases.push_back({"corrupted headers", Corrupted(ogg, 99, 0), Expect::Either});
    for (const Case& c : cases)
        CheckLoad(c.name, c.bytes, ".ogg", c.expect);

    // A file cut inside its audio decodes to less than the whole.
    ZAudioSource whole, cut;
    ASSERT_TRUE(whole.LoadEffect(WriteFile("whole.ogg", ogg).c_str(), 100, false, 1));
    ASSERT_TRUE(
        cut.LoadEffect(WriteFile("cut.ogg", Cut(ogg, inSecondPage)).c_str(), 100, false, 1));
    EXPECT_LT(cut.pcmBytes, whole.pcmBytes);
    EXPECT_GT(cut.pcmBytes, 0u);
}

TEST_F(AudioBadInput, DamagedOggStreams) {
    const std::vector<uint8_t>& ogg = GoodOgg();
    std::vector<size_t> pages = AudioPages(ogg);
    ASSERT_GE(pages.size(), 2u);
    size_t headers = pages[0];
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        bool opens;
    };
    std::vector<Case> cases = {
        {"empty", {}, false},
        {"cut inside the headers", Cut(ogg, headers / 2), false},
        {"not an ogg file", GoodWav(), false},
        {"cut inside the audio", Cut(ogg, pages[1] + 100), true},
    };
    // Declared before the sources, so it outlives them: each source starts and is destroyed while
    // the worker thread keeps mixing.
    Pump pump(0); // as fast as the mixer goes
    for (const Case& c : cases) {
        RecordBoxes();
        auto source = std::make_unique<ZAudioSource>();
        EXPECT_EQ(source->OpenStream(WriteFile("bad-stream.ogg", c.bytes).c_str()), c.opens)
            << c.name;
        // A refused stream reports itself in exactly one message box, an opened one in none.
        // RecordBoxes empties the list at the top of each round, so counts do not add up across
        // cases.
        EXPECT_EQ(RecordedBoxes().size(), c.opens ? 0u : 1u) << c.name;
        source->StartStream(true);
        size_t until = pump.Frames() + 20000;
        ASSERT_TRUE(pump.WaitFrames(until));
        source.reset();
    }
    // Whether these open is left unchecked. What counts is that the mixer still gets through 20000
    // frames, about 0.45 s of sound, and that the source can then be destroyed.
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        auto source = std::make_unique<ZAudioSource>();
        source->OpenStream(WriteFile("bad-stream.ogg", Corrupted(ogg, seed, headers)).c_str());
        source->StartStream(true);
        ASSERT_TRUE(pump.WaitFrames(pump.Frames() + 20000));
        source.reset();
    }
}

} // namespace
