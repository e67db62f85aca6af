// Without a sound device the game runs silent: every source is created, every load fails,
// nothing is shown and later calls do nothing. This program asks SDL for an audio driver that
// does not exist before anything opens.
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "host/sound.h"
#include "tests/audio/fixtures.h"

using namespace audio_test;

namespace {

TEST(AudioNoDevice, SourcesAreCreatedAndEveryLoadFailsSilently) {
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "no-such-driver", 1), 0);
    RecordBoxes();
    std::string wav = WriteFile("silent.wav", Wav16(Constant(1000, 44100, 2, 0.05), 44100, 2));
    std::string ogg = WriteFile("silent.ogg", EncodeOgg(Tone(440, 44100, 2, 0.2, 8000), 44100, 2));
    std::vector<std::unique_ptr<ZAudioSource>> effects;
    for (int i = 0; i < 9; ++i) {
        effects.push_back(std::make_unique<ZAudioSource>());
        EXPECT_EQ(gSoundDevice, nullptr);
        EXPECT_FALSE(effects.back()->LoadEffect(i % 2 ? wav.c_str() : ogg.c_str(), 100, false, 2));
        EXPECT_EQ(effects.back()->buffers[0], nullptr);
    }
    EXPECT_EQ(gAudioSourceCount, 9);
    auto music = std::make_unique<ZAudioSource>();
    EXPECT_FALSE(music->OpenStream(ogg.c_str()));
    music->StartStream(true);
    EXPECT_EQ(music->thread, nullptr);
    ZAudioSource::SetMasterLevels(99, 80);
    for (auto& effect : effects) {
        effect->Play();
        effect->SetLevel(50);
    }
    EXPECT_TRUE(RecordedBoxes().empty()) << "no device is no message";
    EXPECT_EQ(host::OpenSoundDevicesForTests(), 0);
    music.reset();
    effects.clear();
    EXPECT_EQ(gAudioSourceCount, 0);
}

} // namespace
