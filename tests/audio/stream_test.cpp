// Streamed music: the stream thread refilling the halves of the stream buffer as play passes
// them, heard through the mixer paced like a sound card.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/audio/audio_source.h"
#include "tests/audio/fixtures.h"

using namespace audio_test;

namespace {

constexpr size_t kHalfFrames = 4096; // 16384 bytes of 16-bit stereo
#ifdef TUMBALO_SANITIZED
constexpr int kSlowdown = 3;
#else
constexpr int kSlowdown = 1;
#endif

class AudioStream : public AudioTest {};

struct Track {
    std::string path;
    std::vector<int16_t> pcm; // what the decoder gives, stereo
};

Track MakeTrack(const std::string& name, double seconds, double hz, double amplitude) {
    Track track;
    std::vector<uint8_t> ogg = EncodeOgg(Tone(hz, 44100, 2, seconds, amplitude), 44100, 2);
    track.path = WriteFile(name, ogg);
    track.pcm = DecodeOgg(ogg, nullptr, nullptr);
    return track;
}

// What each refill writes, in order: the next half of the track; at its end the rest of the
// half stays silent and, looping, the next half starts again from the beginning.
std::vector<std::vector<int16_t>> Refills(const std::vector<int16_t>& pcm, size_t count,
                                          bool loop) {
    const size_t frames = pcm.size() / 2;
    std::vector<std::vector<int16_t>> halves;
    size_t cursor = 0;
    bool ended = false;
    while (halves.size() < count) {
        std::vector<int16_t> half(kHalfFrames * 2, 0);
        if (!ended) {
            size_t n = std::min(kHalfFrames, frames - cursor);
            std::copy(pcm.begin() + 2 * cursor, pcm.begin() + 2 * (cursor + n), half.begin());
            cursor += n;
            if (n < kHalfFrames) {
                cursor = 0;
                ended = !loop;
            }
        }
        halves.push_back(half);
    }
    return halves;
}

// Number of halves of the recording, from `first` on, that differ from the expected refills.
int MismatchedHalves(const std::vector<int16_t>& recording, size_t first,
                     const std::vector<std::vector<int16_t>>& refills, double gain) {
    int bad = 0;
    for (size_t k = 0; k < refills.size(); ++k) {
        size_t base = (first + k) * kHalfFrames * 2;
        if (base + kHalfFrames * 2 > recording.size())
            break;
        for (size_t i = 0; i < kHalfFrames * 2; ++i) {
            if (std::abs(recording[base + i] - refills[k][i] * gain) > 1.0) {
                ++bad;
                break;
            }
        }
    }
    return bad;
}

size_t LongestSilence(const std::vector<int16_t>& recording, size_t from, size_t to) {
    size_t longest = 0, run = 0;
    for (size_t f = from; f < to; ++f) {
        bool silent = recording[2 * f] == 0 && recording[2 * f + 1] == 0;
        run = silent ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

TEST_F(AudioStream, OpenOnAFileThatIsNotOggShowsOneBoxAndStartDoesNothing) {
    std::string wav = WriteFile("not-ogg.ogg", Wav16(Constant(9, 44100, 2, 0.1), 44100, 2));
    ZAudioSource source;
    EXPECT_FALSE(source.OpenStream(wav.c_str()));
    std::vector<Box> boxes = RecordedBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "error");
    EXPECT_EQ(boxes[0].text, "error could not detect ogg file");
    EXPECT_EQ(source.isStream, 1);
    EXPECT_EQ(source.decoderOpen, 0);
    EXPECT_NE(source.fileData, nullptr) << "the bytes stay until the source is loaded again";
    source.StartStream(true);
    EXPECT_EQ(source.thread, nullptr);
    EXPECT_EQ(host::LiveSoundBuffersForTests(), 0);
    EXPECT_EQ(RecordedBoxes().size(), 1u);
}

TEST_F(AudioStream, OpenFailuresWithAndWithoutTheBox) {
    ZAudioSource source;
    EXPECT_FALSE(source.OpenStream(ScratchPath("missing.ogg").c_str()));
    EXPECT_TRUE(RecordedBoxes().empty()) << "a file that cannot be opened shows nothing";
    EXPECT_FALSE(source.OpenStream(WriteFile("empty.ogg", {}).c_str()));
    EXPECT_EQ(RecordedBoxes().size(), 1u) << "an empty file holds no Vorbis stream";
}

TEST_F(AudioStream, OpenedStreamIsSilentAndStopped) {
    Track track = MakeTrack("opened.ogg", 0.3, 441, 8000);
    ZAudioSource source;
    ASSERT_TRUE(source.OpenStream(track.path.c_str()));
    EXPECT_EQ(source.isStream, 1);
    EXPECT_EQ(source.decoderOpen, 1);
    EXPECT_EQ(source.pcmBytes, 0u);
    EXPECT_EQ(source.format, &source.streamFormat);
    EXPECT_EQ(source.streamFormat.channels, 2);
    EXPECT_EQ(source.streamFormat.samplesPerSec, 44100u);
    EXPECT_EQ(source.streamFormat.blockAlign, 4);
    EXPECT_EQ(source.streamFormat.avgBytesPerSec, 176400u);
    EXPECT_EQ(source.thread, nullptr);
    uint32_t status = 1;
    source.buffers[0]->GetStatus(&status);
    EXPECT_EQ(status & host::kStatusPlaying, 0u);
    for (int16_t v : Pull(1000))
        ASSERT_EQ(v, 0);
}

TEST_F(AudioStream, StopWithoutAThreadOnlyClearsReady) {
    ZAudioSource source;
    source.threadReady = 1;
    source.StopStreamThread();
    EXPECT_EQ(source.threadReady, 0);
    EXPECT_EQ(source.stopRequested, 0);
    EXPECT_EQ(source.thread, nullptr);
}

TEST_F(AudioStream, LoopingTrackPlaysOnAcrossRefillsAndItsLoopPoint) {
    // 0.25 s: a loop point every 2.7 halves.
    Track track = MakeTrack("loop.ogg", 0.25, 441, 10000);
    ASSERT_NE(track.pcm.size() / 2 % kHalfFrames, 0u);
    ZAudioSource source;
    ASSERT_TRUE(source.OpenStream(track.path.c_str()));
    source.level = 100;
    source.StartStream(true);
    Pump pump(1.0);
    const size_t halves = 12;
    ASSERT_TRUE(pump.WaitFrames(halves * kHalfFrames));
    pump.Stop();
    std::vector<int16_t> recording = pump.Recording();
    // Play starts on the silence the open left; the first refilled half is heard third.
    for (size_t i = 0; i < 2 * kHalfFrames * 2; ++i)
        ASSERT_EQ(recording[i], 0) << i;
    auto refills = Refills(track.pcm, halves - 2, true);
    EXPECT_EQ(MismatchedHalves(recording, 2, refills, GainOf(-200)), 0)
        << "a half played late or wrong";
    EXPECT_LT(LongestSilence(recording, 2 * kHalfFrames, halves * kHalfFrames), kHalfFrames);
    EXPECT_EQ(source.streamEnded, 0);
    EXPECT_TRUE(RecordedBoxes().empty());
}

// Where each page of an OGG file starts ("OggS" at a page boundary, found by walking the
// lengths the headers give).
std::vector<size_t> PageStarts(const std::vector<uint8_t>& ogg) {
    std::vector<size_t> starts;
    size_t at = 0;
    while (at + 27 <= ogg.size() && std::memcmp(ogg.data() + at, "OggS", 4) == 0) {
        starts.push_back(at);
        size_t segments = ogg[at + 26];
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i)
            body += ogg[at + 27 + i];
        at += 27 + segments + body;
    }
    return starts;
}

std::vector<uint8_t> Cut(const std::vector<uint8_t>& bytes, size_t length) {
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + length);
}

// Only the whole, intact pages at the start of a file are played: damage after them, however
// it looks, is never heard and never reaches the decoder, and the loop point stays where the
// intact pages end.
TEST_F(AudioStream, OnlyTheLeadingIntactPagesArePlayed) {
    std::vector<uint8_t> good = EncodeOgg(Tone(441, 44100, 2, 3.0, 10000), 44100, 2);
    std::vector<size_t> pages = PageStarts(good);
    ASSERT_GE(pages.size(), 4u);
    const size_t last = pages.back();
    const size_t lastLacing = last + 27 + good[last + 26] - 1;
    ASSERT_LT(good[lastLacing], 255);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        size_t played; // bytes of the file the decoder is given
    };
    auto with = [&](std::vector<uint8_t> bytes, size_t at, uint8_t value) {
        bytes[at] = value;
        return bytes;
    };
    std::vector<uint8_t> tail = good;
    tail.insert(tail.end(), {'O', 'g', 'g', 'S', 0, 0, 1, 2, 3});
    std::vector<uint8_t> garbage = good;
    garbage.insert(garbage.end(), 5000, 0xA5);
    std::vector<Case> cases = {
        {"a good file, whole", good, good.size()},
        {"garbage after its end", garbage, good.size()},
        {"half a page header after its end", tail, good.size()},
        {"last page cut short", Cut(good, good.size() - 1), last},
        {"checksum of the last page wrong", with(good, last + 22, good[last + 22] ^ 1), last},
        {"a body byte of the last page changed", with(good, good.size() - 3, good.back() ^ 0x40),
         last},
        {"lacing of the last page longer than the file", with(good, lastLacing, 255), last},
        {"stream structure version 1 on the last page", with(good, last + 4, 1), last},
        {"capture pattern of the last page broken", with(good, last, 'o'), last},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZAudioSource source;
        ASSERT_TRUE(source.OpenStream(WriteFile("prefix.ogg", c.bytes).c_str()));
        EXPECT_EQ(source.fileBytes, c.played);
        std::vector<int16_t> heard = DecodeOgg(
            std::vector<uint8_t>(c.bytes.begin(), c.bytes.begin() + c.played), nullptr, nullptr);
        // The refills, made here one after the other as the stream thread makes them, through
        // the loop point and on.
        const size_t refills = 40; // 3 s of sound fill 32.3 halves
        std::vector<std::vector<int16_t>> expected = Refills(heard, refills, true);
        source.loop = 1;
        int wrong = 0;
        for (size_t k = 0; k < refills; ++k) {
            int32_t half = static_cast<int32_t>(k & 1);
            source.RefillHalfFromOgg(half);
            void* locked = nullptr;
            uint32_t bytes = 0;
            ASSERT_FALSE(host::SoundFailed(
                source.buffers[0]->Lock(static_cast<uint32_t>(half * kHalfFrames * 4),
                                        kHalfFrames * 4, &locked, &bytes, nullptr, nullptr, 0)));
            const int16_t* samples = static_cast<const int16_t*>(locked);
            if (!std::equal(expected[k].begin(), expected[k].end(), samples))
                ++wrong;
            source.buffers[0]->Unlock(locked, bytes, nullptr, 0);
        }
        EXPECT_EQ(wrong, 0) << "halves that differ from the intact pages' sound";
        EXPECT_TRUE(RecordedBoxes().empty());
    }
}

// A file whose damaged pages drive the decoding library's page reader into a memmove of
// negative size once the track rewinds: it loops, silent, many times over.
TEST_F(AudioStream, AFileThatOnceCrashedTheDecoderAtItsLoopPointLoopsSilently) {
    std::ifstream in(std::string(TUMBALO_FUZZ_REGRESS) +
                         "/fuzz_ogg_stream/negative_memmove_after_rewind.ogg",
                     std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(bytes.size(), 16486u);
    ZAudioSource source;
    ASSERT_TRUE(source.OpenStream(WriteFile("damaged.ogg", bytes).c_str()));
    source.level = 100;
    source.StartStream(true);
    Pump pump(0);
    ASSERT_TRUE(pump.WaitFrames(40 * kHalfFrames));
    pump.Stop();
    source.StopStreamThread();
    std::vector<int16_t> recording = pump.Recording();
    EXPECT_EQ(LongestSilence(recording, 0, recording.size() / 2), recording.size() / 2);
    // Not looping, it stops at its end and starts again as often as asked.
    for (int round = 0; round < 3; ++round)
        source.StartStream(false);
    Pump again(0);
    ASSERT_TRUE(again.WaitFrames(8 * kHalfFrames));
}

TEST_F(AudioStream, TrackWithoutLoopStopsWhenItsEndIsDecodedAndStartsAgain) {
    // 0.5 s = 5.4 halves: the sixth refill meets the end, which stops the buffer at once.
    Track track = MakeTrack("once.ogg", 0.5, 441, 10000);
    ZAudioSource source;
    ASSERT_TRUE(source.OpenStream(track.path.c_str()));
    source.level = 100;
    for (int round = 0; round < 2; ++round) {
        source.StartStream(false);
        Pump pump(1.0);
        ASSERT_TRUE(pump.WaitFrames(9 * kHalfFrames));
        pump.Stop();
        std::vector<int16_t> recording = pump.Recording();
        auto refills = Refills(track.pcm, 4, false);
        EXPECT_EQ(MismatchedHalves(recording, 2, refills, GainOf(-200)), 0) << "round " << round;
        // Stopped at the sixth half's start (plus the thread's reaction): the rest is silence.
        for (size_t f = 6 * kHalfFrames + 2048; f < recording.size() / 2; ++f)
            ASSERT_EQ(recording[2 * f], 0) << "round " << round << ", frame " << f;
        EXPECT_EQ(source.streamEnded, 1);
        uint32_t status = 1;
        source.buffers[0]->GetStatus(&status);
        EXPECT_EQ(status & host::kStatusPlaying, 0u);
        // The stopped buffer holds silence: nothing of the track sounds when it plays again.
        void* first = nullptr;
        void* second = nullptr;
        uint32_t firstBytes = 0, secondBytes = 0;
        ASSERT_EQ(source.buffers[0]->Lock(0, 32768, &first, &firstBytes, &second, &secondBytes,
                                          host::kLockEntireBuffer),
                  host::kSoundOk);
        const auto* bytes = static_cast<const uint8_t*>(first);
        EXPECT_EQ(firstBytes, 32768u);
        EXPECT_EQ(std::count(bytes, bytes + firstBytes, 0), static_cast<long>(firstBytes))
            << "round " << round;
        source.buffers[0]->Unlock(first, firstBytes, second, secondBytes);
    }
}

TEST_F(AudioStream, MusicMasterChangesTheLevelWithinOnePass) {
    Track track = MakeTrack("master.ogg", 1.5, 441, 10000);
    ZAudioSource source;
    ASSERT_TRUE(source.OpenStream(track.path.c_str()));
    source.level = 100;
    source.StartStream(true);
    Pump pump(1.0);
    ASSERT_TRUE(pump.WaitFrames(5 * kHalfFrames + 2048));
    ZAudioSource::SetMasterLevels(50, -1);
    size_t changed = pump.Frames();
    // While music plays, one pass of the thread takes one turn of the buffer (two halves, each
    // ending in a notification), plus a mixer block for the thread to act.
    size_t due = changed + 2 * kHalfFrames + 1024;
    ASSERT_TRUE(pump.WaitFrames(due + 2048));
    pump.Stop();
    std::vector<int16_t> recording = pump.Recording();
    double before = Rms(recording, changed - 2048, changed, 0);
    double after = Rms(recording, due, due + 2048, 0);
    ASSERT_GT(before, 1000.0);
    EXPECT_NEAR(after / before, GainOf(-1862) / GainOf(-200), 0.01);
}

TEST_F(AudioStream, DeletingAPlayingStreamReturnsWithinAPass) {
    Track track = MakeTrack("delete.ogg", 1.0, 441, 10000);
    ZAudioSource effect; // keeps the device open, as the game's effects do
    auto source = std::make_unique<ZAudioSource>();
    ASSERT_TRUE(source->OpenStream(track.path.c_str()));
    source->StartStream(true);
    Pump pump(1.0);
    ASSERT_TRUE(pump.WaitFrames(4 * kHalfFrames));
    auto start = std::chrono::steady_clock::now();
    source.reset();
    auto took = std::chrono::steady_clock::now() - start;
    // A pass is two waits of 50 ms; the sanitizers slow the thread's wake-ups.
    EXPECT_LT(took, std::chrono::milliseconds(150) * kSlowdown);
    size_t after = pump.Frames() + 512;
    ASSERT_TRUE(pump.WaitFrames(after + 2048));
    pump.Stop();
    std::vector<int16_t> recording = pump.Recording();
    for (size_t f = after; f < recording.size() / 2; ++f)
        ASSERT_EQ(recording[2 * f], 0) << "frame " << f;
}

TEST_F(AudioStream, StartingAgainEndsTheFirstThreadAndPlaysFromTheBeginning) {
    Track track = MakeTrack("twice.ogg", 1.0, 441, 10000);
    ZAudioSource source;
    ASSERT_TRUE(source.OpenStream(track.path.c_str()));
    source.level = 100;
    source.StartStream(true);
    uint32_t firstId = source.threadId;
    {
        Pump pump(1.0);
        ASSERT_TRUE(pump.WaitFrames(5 * kHalfFrames));
    }
    source.StartStream(true);
    EXPECT_NE(source.threadId, firstId);
    ASSERT_NE(source.thread, nullptr);
    Pump pump(1.0);
    ASSERT_TRUE(pump.WaitFrames(6 * kHalfFrames));
    pump.Stop();
    EXPECT_EQ(MismatchedHalves(pump.Recording(), 2, Refills(track.pcm, 4, true), GainOf(-200)), 0);
}

TEST_F(AudioStream, OpeningOrLoadingOverAPlayingStreamEndsItsThreadFirst) {
    // The stream thread reads the kind of the source each time it applies a new music master;
    // the open and the load set that kind before they stop the thread. Nothing here mixes, so
    // only the thread's own time-outs drive its passes (and ThreadSanitizer sees every access).
    Track track = MakeTrack("reopen.ogg", 0.3, 441, 8000);
    std::string wav = WriteFile("reopen.wav", Wav16(Constant(700, 44100, 2, 0.05), 44100, 2));
    ZAudioSource source;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(source.OpenStream(track.path.c_str()));
        source.StartStream(true);
        ASSERT_NE(source.thread, nullptr);
        ZAudioSource::SetMasterLevels(40 + round, -1);
        std::this_thread::sleep_for(std::chrono::milliseconds(150)); // one pass or more
        if (round == 0) {
            ASSERT_TRUE(source.OpenStream(track.path.c_str()));
            EXPECT_EQ(source.isStream, 1);
        } else {
            ASSERT_TRUE(source.LoadEffect(wav.c_str(), 100, false, 1));
            EXPECT_EQ(source.isStream, 0);
        }
        EXPECT_EQ(source.thread, nullptr);
        EXPECT_EQ(host::LiveSoundBuffersForTests(), 1);
    }
    source.Play();
    EXPECT_NEAR(Pull(10)[0], 700 * GainOf(-200), 1) << "the effect takes the effects master";
}

TEST_F(AudioStream, LostStreamBufferIsRestoredWithoutASample) {
    Track track = MakeTrack("lost.ogg", 0.3, 441, 8000);
    ZAudioSource source;
    ASSERT_TRUE(source.OpenStream(track.path.c_str()));
    host::LoseAllBuffersForTests();
    source.StartStream(true);
    ASSERT_NE(source.buffers[0], nullptr) << "restored, not freed";
    EXPECT_NE(source.fileData, nullptr);
    uint32_t status = 0;
    source.buffers[0]->GetStatus(&status);
    EXPECT_EQ(status & host::kStatusBufferLost, 0u);
    EXPECT_EQ(status & host::kStatusPlaying, 0u) << "the play that found it lost is not repeated";
    source.StartStream(true);
    source.buffers[0]->GetStatus(&status);
    EXPECT_NE(status & host::kStatusPlaying, 0u);
}

TEST_F(AudioStream, ALockRefusedWhileRestoringEndsTheThreadBeforeTheBufferGoes) {
    // The start finds its buffer lost with the stream thread already running; when the buffer
    // cannot be locked after its restore, the source is emptied, and the thread, which uses
    // buffer 0 on every pass, must have ended before that buffer is released.
    Track track = MakeTrack("lost-lock.ogg", 0.3, 441, 8000);
    ZAudioSource source;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(source.OpenStream(track.path.c_str()));
        host::LoseAllBuffersForTests();
        host::FailLocksForTests(1);
        ZAudioSource::SetMasterLevels(60 + round, -1);
        source.StartStream(true);
        EXPECT_EQ(source.thread, nullptr);
        EXPECT_EQ(source.buffers[0], nullptr);
        EXPECT_EQ(source.fileData, nullptr);
        EXPECT_EQ(source.decoderOpen, 0);
        EXPECT_EQ(host::LiveSoundBuffersForTests(), 0);
    }
}

TEST_F(AudioStream, RefusedRefillLockPlaysTheOldHalfAgainAndTheTrackGoesOn) {
    Track track = MakeTrack("refill-lock.ogg", 1.5, 441, 10000); // no loop point in 12 halves
    ZAudioSource source;
    ASSERT_TRUE(source.OpenStream(track.path.c_str()));
    source.level = 100;
    source.StartStream(true);
    Pump pump(1.0);
    ASSERT_TRUE(pump.WaitFrames(4 * kHalfFrames));
    host::FailLocksForTests(1); // the next refill
    const size_t halves = 12;
    ASSERT_TRUE(pump.WaitFrames(halves * kHalfFrames));
    pump.Stop();
    std::vector<int16_t> recording = pump.Recording();
    auto refills = Refills(track.pcm, halves, true);
    auto one = [&](size_t k) { return std::vector<std::vector<int16_t>>{refills[k]}; };
    // Recording half h holds refill h - 2 until the refused one, which plays what its buffer
    // half held a turn before (refill h - 4); the decoder did not move, so refill h - 2 follows.
    const double gain = GainOf(-200);
    size_t refused = 2; // the first half that differs from the plain sequence
    while (refused < halves && MismatchedHalves(recording, refused, one(refused - 2), gain) == 0)
        ++refused;
    ASSERT_LT(refused, halves - 1) << "no refill was refused";
    ASSERT_GE(refused, 4u);
    EXPECT_EQ(MismatchedHalves(recording, refused, one(refused - 4), gain), 0);
    std::vector<std::vector<int16_t>> rest(refills.begin() + (refused - 2), refills.end());
    EXPECT_EQ(MismatchedHalves(recording, refused + 1, rest, gain), 0);
}

TEST_F(AudioStream, ThreadSetUpFailureLetsTheStartGoOn) {
    // An effect's buffer offers no position notification: the thread's set-up fails and ends.
    ZAudioSource source;
    ASSERT_TRUE(source.LoadEffect(
        WriteFile("setup.wav", Wav16(Constant(0, 44100, 2, 0.1), 44100, 2)).c_str(), 100, false,
        1));
    // Were the failed set-up never reported, the start would wait for it for ever.
    auto started = std::async(std::launch::async, [&source] { source.StartStream(true); });
    if (started.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "the start still waits for the failed thread after 5 s";
        std::fflush(stdout);
        std::_Exit(1);
    }
    ASSERT_NE(source.thread, nullptr) << "the handle stays until the stop";
    EXPECT_EQ(source.notify, nullptr);
    source.StopStreamThread();
    EXPECT_EQ(source.thread, nullptr);
}

} // namespace

namespace {

// The path the game takes: SDL's output thread drives the mixer (the dummy driver in the suite).
class AudioDevice : public AudioTest {
  protected:
    void SetUp() override {
        AudioTest::SetUp();
        if (std::getenv("SDL_AUDIODRIVER") == nullptr)
            setenv("SDL_AUDIODRIVER", "dummy", 1);
        host::SetManualMixForTests(false);
    }
    void TearDown() override {
        host::SetMixTapForTests(nullptr, nullptr);
        AudioTest::TearDown();
    }
};

struct Heard {
    std::mutex mutex;
    std::vector<int16_t> samples;
};

void Listen(const int16_t* samples, uint32_t frames, void* user) {
    Heard* heard = static_cast<Heard*>(user);
    std::lock_guard<std::mutex> guard(heard->mutex);
    heard->samples.insert(heard->samples.end(), samples, samples + 2 * frames);
}

TEST_F(AudioDevice, MusicAndAnEffectReachTheSdlOutput) {
    Track track = MakeTrack("device.ogg", 1.0, 441, 10000);
    ZAudioSource effect;
    ASSERT_TRUE(effect.LoadEffect(
        WriteFile("device.wav", Wav16(Constant(3000, 44100, 2, 0.05), 44100, 2)).c_str(), 100,
        false, 1));
    ZAudioSource music;
    ASSERT_TRUE(music.OpenStream(track.path.c_str()));
    music.level = 100;
    Heard heard;
    host::SetMixTapForTests(Listen, &heard);
    music.StartStream(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    size_t before;
    {
        std::lock_guard<std::mutex> guard(heard.mutex);
        before = heard.samples.size() / 2;
    }
    effect.Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    host::SetMixTapForTests(nullptr, nullptr);
    std::vector<int16_t> samples;
    {
        std::lock_guard<std::mutex> guard(heard.mutex);
        samples = heard.samples;
    }
    size_t frames = samples.size() / 2;
    ASSERT_GT(frames, 20000u) << "the output ran for most of 0.8 s";
    // The music's level in the 0.1 s before the effect was played, and that the effect (a
    // constant) moves the mean of the output.
    ASSERT_GT(before, 8192u);
    double musicRms = Rms(samples, before - 4096, before, 0);
    EXPECT_NEAR(musicRms, 10000 / std::sqrt(2.0) * GainOf(-200), 300);
    // The effect starts with the next block the output asks for and lasts 2205 frames.
    double mean = 0;
    for (size_t f = before + 512; f < before + 1536; ++f)
        mean += samples[2 * f];
    mean /= 1024;
    EXPECT_NEAR(mean, 3000 * GainOf(-200), 200) << "the effect adds its constant";
}

} // namespace
