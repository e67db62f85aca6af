/*
 * Builds the sound data the audio tests feed to the engine and drives the mixer by hand, so that
 * the output can be compared sample by sample. Generated samples are wrapped as WAV or OGG bytes,
 * written to a scratch folder of this process and loaded from there; DecodeOgg gives a reference
 * independent of the engine. Pull mixes on the calling thread, while Pump mixes on a worker and
 * keeps a recording behind a mutex. AudioTest switches manual mixing on before a test opens a
 * device and checks afterwards that sources, device and buffers are gone.
 */
#include "tests/audio/fixtures.h"

#ifndef OV_EXCLUDE_STATIC_CALLBACKS
#define OV_EXCLUDE_STATIC_CALLBACKS
#endif
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "engine/audio/audio_source.h"
#include "host/msgbox.h"
#include "host/sound.h"

namespace audio_test {

// Each channel gets the same value. The amplitude must fit 16 bits, and a partial last frame is
// dropped.
std::vector<int16_t> Tone(double hz, int rate, int channels, double seconds, double amplitude) {
    size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<int16_t> out(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        double v = amplitude * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate);
        for (int c = 0; c < channels; ++c)
            out[i * channels + c] = static_cast<int16_t>(std::lrint(v));
    }
    return out;
}

std::vector<int16_t> Constant(int16_t value, int rate, int channels, double seconds) {
    // The cast comes before the multiplication, so the length is cut to whole frames and no
    // channel ends up one sample short.
    return std::vector<int16_t>(static_cast<size_t>(seconds * rate) * channels, value);
}

namespace {

// Least significant byte first, as RIFF wants it, whatever the byte order of the host.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

std::vector<uint8_t> WavAround(const uint8_t* bytes, size_t size, int rate, int channels,
                               int bits) {
    std::vector<uint8_t> out;
    // Bytes per frame: 2 channels of 16 bits make 4, which at 44100 Hz gives a byte rate of
    // 176400.
    uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    PutTag(out, "RIFF");
    // The RIFF length leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt record and 8 for the
    // data head make 36, plus the samples.
    Put32(out, static_cast<uint32_t>(36 + size));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    // Format 1 is plain PCM.
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(rate));
    Put32(out, static_cast<uint32_t>(rate) * align);
    Put16(out, align);
    Put16(out, static_cast<uint16_t>(bits));
    PutTag(out, "data");
    Put32(out, static_cast<uint32_t>(size));
    out.insert(out.end(), bytes, bytes + size);
    return out;
}

} // namespace

std::vector<uint8_t> Wav16(const std::vector<int16_t>& samples, int rate, int channels) {
    std::vector<uint8_t> bytes;
    for (int16_t s : samples)
        Put16(bytes, static_cast<uint16_t>(s));
    return WavAround(bytes.data(), bytes.size(), rate, channels, 16);
}

std::vector<uint8_t> Wav8(const std::vector<uint8_t>& samples, int rate, int channels) {
    return WavAround(samples.data(), samples.size(), rate, channels, 8);
}

// Runs the usual libvorbis chain: samples to analysis blocks, blocks to packets, packets to Ogg
// pages, pages appended to out. Throws when the encoder does not support the rate and channel
// count.
std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& samples, int rate, int channels) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.5f) != 0)
        throw std::runtime_error("vorbis encoder refused the format");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // A fixed serial number, so that the same samples do not give a different stream each time.
    ogg_stream_init(&os, 12345);
    std::vector<uint8_t> out;
    // With all set, a page goes out even when it is partly filled; otherwise packets wait until
    // libogg finds enough for a page.
    auto flushPages = [&](bool all) {
        ogg_page page;
        while (all ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
            out.insert(out.end(), page.header, page.header + page.header_len);
            out.insert(out.end(), page.body, page.body + page.body_len);
        }
    };
    ogg_packet header, comments, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &code);
    // Forces the headers out, so that audio starts on a fresh page, as the format demands.
    // AudioPages in the bad-input tests depends on it.
    flushPages(true);

    size_t frames = samples.size() / channels;
    size_t done = 0;
    while (true) {
        // Becomes 0 once the samples are used up, and writing 0 frames tells the encoder that the
        // stream ends.
        size_t n = std::min<size_t>(1024, frames - done);
        if (n > 0) {
            // The encoder takes one float array per channel, so the interleaved samples are split
            // up and scaled to the range -1 to 1.
            float** in = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    in[c][i] = samples[(done + i) * channels + c] / 32768.0f;
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        done += n;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            // No packet is passed here because the bitrate manager collects the block and hands
            // out the packets below.
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                flushPages(false);
            }
        }
        // Tested only after the loop above: announcing the end releases the last blocks, and
        // leaving earlier would lose the tail of the sound.
        if (n == 0)
            break;
    }
    flushPages(true);
    // Torn down in the reverse order of set-up, since the block refers to the analysis state and
    // that state to vi.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

namespace {

// Borrows the bytes, which must outlive the decoder. pos never exceeds their size, which keeps the
// subtraction in ReadMem from wrapping.
struct MemoryFile {
    const std::vector<uint8_t>* bytes;
    size_t pos;
};

// Gives fewer bytes near the end and 0 at it, which vorbisfile takes as the end of the file.
size_t ReadMem(void* dest, size_t size, size_t count, void* source) {
    MemoryFile* f = static_cast<MemoryFile*>(source);
    size_t n = std::min(size * count, f->bytes->size() - f->pos);
    std::memcpy(dest, f->bytes->data() + f->pos, n);
    f->pos += n;
    return n;
}
int SeekMem(void* source, ogg_int64_t offset, int whence) {
    MemoryFile* f = static_cast<MemoryFile*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->pos : f->bytes->size();
    ogg_int64_t to = base + offset;
    // The end itself is a valid target. A refused seek leaves pos where it was.
    if (to < 0 || to > static_cast<ogg_int64_t>(f->bytes->size()))
        return -1;
    f->pos = static_cast<size_t>(to);
    return 0;
}
long TellMem(void* source) {
    return static_cast<long>(static_cast<MemoryFile*>(source)->pos);
}

} // namespace

// Either pointer may be null when the caller does not need that value. The samples come back
// interleaved.
std::vector<int16_t> DecodeOgg(const std::vector<uint8_t>& file, int* rate, int* channels) {
    MemoryFile memory{&file, 0};
    // No close callback, because the bytes belong to the caller. With seek and tell given,
    // vorbisfile treats the memory as a seekable file.
    ov_callbacks callbacks = {ReadMem, SeekMem, nullptr, TellMem};
    OggVorbis_File vf;
    if (ov_open_callbacks(&memory, &vf, nullptr, 0, callbacks) != 0)
        throw std::runtime_error("test decoder refused the file");
    vorbis_info* info = ov_info(&vf, -1);
    if (rate)
        *rate = static_cast<int>(info->rate);
    if (channels)
        *channels = info->channels;
    std::vector<int16_t> out;
    char block[4096];
    int section = 0;
    long got;
    // Asks for little-endian, 2-byte, signed samples. One call may return less than the block
    // holds, so it repeats until 0 at the end; a negative error code also stops it.
    while ((got = ov_read(&vf, block, sizeof block, 0, 2, 1, &section)) > 0) {
        size_t old = out.size();
        out.resize(old + static_cast<size_t>(got) / 2);
        std::memcpy(out.data() + old, block, static_cast<size_t>(got));
    }
    ov_clear(&vf);
    return out;
}

std::string ScratchPath(const std::string& name) {
    // The folder is made on the first call. The process id in its name keeps test programs running
    // side by side out of each other's files.
    static std::string folder = [] {
        std::filesystem::path base =
            std::filesystem::temp_directory_path() / ("tumbalo-audio-" + std::to_string(getpid()));
        std::filesystem::create_directories(base);
        // Builds the path anew instead of using folder: the handler is registered before folder is
        // fully constructed, so at exit it runs after that string has been destroyed. The error
        // code keeps a failed removal from throwing there.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                            ("tumbalo-audio-" + std::to_string(getpid())),
                                        ignored);
        });
        return base.string();
    }();
    return folder + "/" + name;
}

// An existing file of that name is overwritten, and empty input leaves an empty file. It is closed
// before the path is returned, so a loader sees all the bytes.
std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = ScratchPath(name);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        throw std::runtime_error("cannot write " + path);
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

double GainOf(int32_t volume) {
    // A volume of v hundredths of a decibel scales the amplitude by 10^(v / 2000); the values
    // are written out so that no formula is shared with the mixer.
    struct Gain {
        int32_t volume;
        double gain;
    };
    // For -200 the exponent is -0.1, which gives 0.794328. -10000 is the exception: the rule would
    // give 0.00001, but the tests expect full silence.
    static constexpr Gain kGains[] = {
        {-200, 0.794328}, {-600, 0.501187},   {-1060, 0.295121},  {-1062, 0.294442},
        {-1862, 0.11722}, {-3715, 0.0138835}, {-4677, 0.0045867}, {-10000, 0.0},
    };
    for (const Gain& g : kGains)
        if (g.volume == volume)
            return g.gain;
    // A test that uses another level has to add its volume to the table first.
    throw std::runtime_error("no gain written down for volume " + std::to_string(volume));
}

// Moves the mixer on by exactly this many stereo frames, so a test decides how far each voice has
// played. Needs an open device, and throws without one.
std::vector<int16_t> Pull(uint32_t frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    if (!host::MixForTests(out.data(), frames))
        throw std::runtime_error("no manual mixer open");
    return out;
}

// The thread starts inside the initialiser list, so the members that Run uses have to be declared
// before worker_ in the class.
Pump::Pump(double speed) : speed_(speed), worker_([this] { Run(); }) {}

Pump::~Pump() {
    Stop();
}

// Can be called again, as the destructor does: after the first join the thread is no longer
// joinable. The recording does not grow once this returns.
void Pump::Stop() {
    stop_ = true;
    if (worker_.joinable())
        worker_.join();
}

void Pump::Run() {
    using Clock = std::chrono::steady_clock;
    constexpr uint32_t kBlock = 512;
    auto start = Clock::now();
    uint64_t blocks = 0;
    std::vector<int16_t> block(kBlock * 2);
    while (!stop_) {
        if (speed_ > 0) {
            // Each due time is counted from start, not from the previous block, so late wake-ups
            // do not add up. At speed 1 a block of 512 frames is due every 11.6 ms, at speed 2
            // every 5.8 ms.
            auto due =
                start + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(blocks * kBlock / (44100.0 * speed_)));
            std::this_thread::sleep_until(due);
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!host::MixForTests(block.data(), kBlock)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1)); // no device open
            // Moves start so that the next block is due right now. After 100 blocks at speed 1 it
            // lies 1.16 s back. Otherwise the time without a device would be made up in one burst.
            // The 1 stands in for speed 0, which would divide by zero.
            start = Clock::now() -
                    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                        blocks * kBlock / (44100.0 * (speed_ > 0 ? speed_ : 1))));
            continue;
        }
        blocks += 1;
        // Locked only for the append, so readers do not wait while a block is being mixed.
        std::lock_guard<std::mutex> guard(mutex_);
        recording_.insert(recording_.end(), block.begin(), block.end());
    }
}

size_t Pump::Frames() {
    std::lock_guard<std::mutex> guard(mutex_);
    return recording_.size() / 2;
}

// Returns a copy, since the worker may move the vector's storage as soon as the lock is released.
std::vector<int16_t> Pump::Recording() {
    std::lock_guard<std::mutex> guard(mutex_);
    return recording_;
}

// frames is a total since the pump began, so callers add what they want to Frames(). Returns false
// when the time runs out first, for instance because no device is open.
bool Pump::WaitFrames(size_t frames, double timeoutSeconds) {
    auto giveUp = std::chrono::steady_clock::now() +
                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                      std::chrono::duration<double>(timeoutSeconds));
    while (Frames() < frames) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Covers frames from up to, but not including, to, which must lie within the recording. The result
// is in 16-bit sample units, and an empty range gives 0.
double Rms(const std::vector<int16_t>& stereo, size_t from, size_t to, int channel) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) {
        double v = stereo[2 * i + channel];
        sum += v * v;
    }
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

namespace {
std::mutex gBoxesMutex;
std::vector<Box> gBoxes;
void Recorder(const char* title, const char* text) {
    std::lock_guard<std::mutex> guard(gBoxesMutex);
    // A null title or text is stored as an empty string, because building a std::string from null
    // is undefined.
    gBoxes.push_back({title ? title : "", text ? text : ""});
}
} // namespace

// Also forgets earlier boxes, so a test can call it again to count from zero.
void RecordBoxes() {
    std::lock_guard<std::mutex> guard(gBoxesMutex);
    gBoxes.clear();
    host::SetMessageBoxRecorder(Recorder);
}

std::vector<Box> RecordedBoxes() {
    std::lock_guard<std::mutex> guard(gBoxesMutex);
    return gBoxes;
}

void AudioTest::SetUp() {
    // With no source and no device left from an earlier test, manual mixing is in force before
    // this test opens its own device.
    ASSERT_EQ(gAudioSourceCount, 0);
    ASSERT_EQ(gSoundDevice, nullptr);
    host::SetManualMixForTests(true);
    // The master levels are static and outlast a test, so those set by the previous one are put
    // back here.
    ZAudioSource::SetMasterLevels(100, 100);
    RecordBoxes();
}

void AudioTest::TearDown() {
    // Runs after the test body, when its local sources are already destroyed. These are EXPECTs so
    // that the resets below still happen after a failure and do not spoil the next test.
    EXPECT_EQ(gAudioSourceCount, 0) << "a test left a source alive";
    EXPECT_EQ(gSoundDevice, nullptr);
    EXPECT_EQ(host::LiveSoundBuffersForTests(), 0);
    host::FailLocksForTests(0);
    host::SetMessageBoxRecorder(nullptr);
}

} // namespace audio_test
