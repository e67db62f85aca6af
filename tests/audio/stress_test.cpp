// Many start, restart, stop and delete cycles of a playing stream while the mixer runs flat out:
// under ThreadSanitizer this is where a race between the main thread, the stream thread and the
// mixer would show.
#include <memory>

#include "engine/audio/audio_source.h"
#include "tests/audio/fixtures.h"

using namespace audio_test;

namespace {

// Every stop waits for the stream thread's pass to run out (up to two 50 ms waits once the
// buffer is stopped), so the 200 cycles run as four batches that ctest can run side by side.
constexpr int kBatches = 4;
constexpr int kCyclesPerBatch = 50;

class AudioStress : public AudioTest, public ::testing::WithParamInterface<int> {};

TEST_P(AudioStress, CyclesOfAPlayingStream) {
    std::vector<uint8_t> ogg = EncodeOgg(Tone(441, 44100, 2, 0.2, 8000), 44100, 2);
    std::string path = WriteFile("stress.ogg", ogg);
    ZAudioSource effect; // the device stays open between cycles, as in the game
    ASSERT_TRUE(effect.LoadEffect(
        WriteFile("stress.wav", Wav16(Constant(100, 44100, 2, 0.05), 44100, 2)).c_str(), 100, true,
        3));
    Pump pump(0);
    for (int cycle = GetParam() * kCyclesPerBatch; cycle < (GetParam() + 1) * kCyclesPerBatch;
         ++cycle) {
        auto source = std::make_unique<ZAudioSource>();
        ASSERT_TRUE(source->OpenStream(path.c_str())) << cycle;
        source->StartStream(true);
        effect.Play();
        size_t seen = pump.Frames();
        ASSERT_TRUE(pump.WaitFrames(seen + 1024 * static_cast<size_t>(cycle % 8)));
        ZAudioSource::SetMasterLevels(cycle % 100, -1);
        source->StartStream(cycle % 2 == 0); // restart, looping or not
        ASSERT_NE(source->thread, nullptr);
        if (cycle % 3 == 0) {
            source->StopStreamThread();
            EXPECT_EQ(source->thread, nullptr);
            source->StartStream(true);
        }
        if (cycle % 5 == 0) {
            // Loading an effect into the source ends its stream thread first.
            EXPECT_TRUE(source->LoadEffect(path.c_str(), 100, false, 1));
            EXPECT_EQ(source->thread, nullptr);
            EXPECT_EQ(source->isStream, 0);
        }
        source.reset();
        ASSERT_EQ(gAudioSourceCount, 1);
    }
    pump.Stop();
    EXPECT_EQ(host::LiveSoundBuffersForTests(), 3);
    EXPECT_GT(pump.Frames(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Batches, AudioStress, ::testing::Range(0, kBatches));

} // namespace
