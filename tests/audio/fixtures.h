#pragma once
// Sound fixtures made by the tests themselves (tones as WAV and OGG files in a scratch folder),
// and the mixer's output pulled by hand, either at once or paced like a sound card.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace audio_test {

// Interleaved 16-bit samples of a sine tone (amplitude in 16-bit units).
std::vector<int16_t> Tone(double hz, int rate, int channels, double seconds, double amplitude);
// The same value in every sample.
std::vector<int16_t> Constant(int16_t value, int rate, int channels, double seconds);

// A RIFF WAV file around 16-bit samples.
std::vector<uint8_t> Wav16(const std::vector<int16_t>& samples, int rate, int channels);
// A RIFF WAV file around 8-bit unsigned samples.
std::vector<uint8_t> Wav8(const std::vector<uint8_t>& samples, int rate, int channels);
// Ogg Vorbis encoding of 16-bit samples.
std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& samples, int rate, int channels);
// What vorbisfile decodes from an OGG file held in memory (16-bit little-endian).
std::vector<int16_t> DecodeOgg(const std::vector<uint8_t>& file, int* rate, int* channels);

// A file in this process's scratch folder; returns its full path.
std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes);
std::string ScratchPath(const std::string& name);

// Gain of a volume in hundredths of a decibel, for the volumes the tests use.
double GainOf(int32_t volume);

// Output pulled from the mixer at once (manual mixing must be on).
std::vector<int16_t> Pull(uint32_t frames);

// Pulls output on a thread of its own, paced at `speed` times a sound card's rate (0: as fast as
// possible), recording every frame.
class Pump {
  public:
    explicit Pump(double speed);
    ~Pump();
    void Stop();
    // Frames recorded so far, and a copy of the recording.
    size_t Frames();
    std::vector<int16_t> Recording();
    // Waits until at least `frames` frames have been mixed (false after the time-out).
    bool WaitFrames(size_t frames, double timeoutSeconds = 10.0);

  private:
    void Run();
    double speed_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<int16_t> recording_;
    std::thread worker_;
};

// Root mean square of one channel (0 left, 1 right) of interleaved stereo frames [from, to).
double Rms(const std::vector<int16_t>& stereo, size_t from, size_t to, int channel);

// Message boxes recorded while a test runs.
struct Box {
    std::string title;
    std::string text;
};
void RecordBoxes();
std::vector<Box> RecordedBoxes();

// Every test starts with no source alive, both masters at 100, manual mixing and recorded
// message boxes; it must delete every source it makes.
class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace audio_test
