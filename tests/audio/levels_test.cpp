// Levels, the attenuation table, the shared device and the whole-file read.
#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/audio/audio_source.h"
#include "tests/audio/fixtures.h"

using namespace audio_test;

namespace {

// The base fixture sets both masters to 100 before each test and expects no source to outlive it.
// The tests keep their sources in locals and smart pointers so that they are gone in time.
class Levels : public AudioTest {};

// An effect of three voices holding a short constant sample.
std::unique_ptr<ZAudioSource> ThreeVoiceEffect() {
    // The static makes the file once, on the first call, and later calls reuse its path. It holds
    // 441 frames. The load is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    static const std::string path =
        WriteFile("levels.wav", Wav16(Constant(1000, 44100, 2, 0.01), 44100, 2));
    auto source = std::make_unique<ZAudioSource>();
    EXPECT_TRUE(source->LoadEffect(path.c_str(), 100, false, 3));
    return source;
}

int32_t VolumeOf(host::SoundBuffer* buffer) {
    // 1 lies outside the range of volumes, so a failed read cannot be mistaken for a real one.
    int32_t volume = 1;
    EXPECT_EQ(buffer->GetVolume(&volume), host::kSoundOk);
    return volume;
}

TEST_F(Levels, AttenuationTableFollowsItsDefinition) {
    // Entries are attenuations in hundredths of a decibel, used negated as buffer volumes. Levels
    // 0 and 1 stand outside the formula, which would give 5754 for level 1 rather than 6623.
    EXPECT_EQ(gAttenuationTable[0], 10000);
    EXPECT_EQ(gAttenuationTable[1], 6623);
    // Level 10, for example, gives 10000 * 10^(-0.33), rounded to 4677.
    for (int i = 2; i <= 74; ++i)
        EXPECT_EQ(gAttenuationTable[i], std::lround(10000.0 * std::pow(10.0, -(i + 23) / 100.0)))
            << "level " << i;
    // From here the table falls in a straight line, 2 per level: 1070 at level 75, 1060 at 80 and
    // 1038 at 91.
    for (int i = 75; i <= 91; ++i)
        EXPECT_EQ(gAttenuationTable[i], 1070 - 2 * (i - 75)) << "level " << i;
    const int32_t top[] = {1032, 1030, 1028, 1000, 800, 600, 400, 200};
    for (int i = 92; i <= 99; ++i)
        EXPECT_EQ(gAttenuationTable[i], top[i - 92]) << "level " << i;
    // The values the table is known by.
    EXPECT_EQ(gAttenuationTable[2], 5623);
    EXPECT_EQ(gAttenuationTable[10], 4677);
    EXPECT_EQ(gAttenuationTable[20], 3715);
    EXPECT_EQ(gAttenuationTable[47], 1995);
    EXPECT_EQ(gAttenuationTable[74], 1072);
}

TEST_F(Levels, SetLevelClampsAndEveryVoiceTakesTheTableVolume) {
    struct Case {
        int32_t level, master, storedLevel, volume;
    };
    // The table index is level * master / 100, cut to a whole number and held to 99 at most. 80 x
    // 99 gives 79 and so -1062, 1 x 99 gives 0 and silence, and 100 x 100 takes entry 99, -200.
    // The last row would overflow a 32-bit product.
    const Case cases[] = {
        {100, 100, 100, -200}, {100, 80, 100, -1060},       {80, 99, 80, -1062},
        {0, 100, 0, -10000},   {100, 0, 100, -10000},       {150, 100, 100, -200},
        {-5, 100, 0, -10000},  {1, 99, 1, -10000},          {50, 50, 50, -3311},
        {100, 250, 100, -200}, {100, INT32_MAX, 100, -200},
    };
    auto source = ThreeVoiceEffect();
    for (const Case& c : cases) {
        // The master is set before SetLevel, which works out the volume from both. The source
        // stores its own level, clamped to 0 to 100 but not scaled: level 100 under master 0 is
        // still stored as 100.
        ZAudioSource::SetMasterLevels(-1, c.master);
        source->SetLevel(c.level);
        EXPECT_EQ(source->level, c.storedLevel) << c.level << " x " << c.master;
        for (int v = 0; v < 3; ++v)
            EXPECT_EQ(VolumeOf(source->buffers[v]), c.volume)
                << "voice " << v << ", " << c.level << " x " << c.master;
    }
}

TEST_F(Levels, StreamsTakeTheMusicMasterAndEffectsTheEffectsMaster) {
    static const std::string path =
        WriteFile("levels.ogg", EncodeOgg(Tone(440, 44100, 2, 0.2, 8000), 44100, 2));
    auto music = std::make_unique<ZAudioSource>();
    ASSERT_TRUE(music->OpenStream(path.c_str()));
    auto effect = ThreeVoiceEffect();
    // The masters differ and are then swapped, so a source that followed the wrong one would fail.
    // 80 selects table entry 80, which is -1060.
    ZAudioSource::SetMasterLevels(80, 100);
    music->SetLevel(100);
    effect->SetLevel(100);
    EXPECT_EQ(VolumeOf(music->buffers[0]), -1060);
    EXPECT_EQ(VolumeOf(effect->buffers[0]), -200);
    ZAudioSource::SetMasterLevels(100, 80);
    music->SetLevel(100);
    effect->SetLevel(100);
    EXPECT_EQ(VolumeOf(music->buffers[0]), -200);
    EXPECT_EQ(VolumeOf(effect->buffers[0]), -1060);
}

TEST_F(Levels, NegativeMasterLeavesThatMasterAlone) {
    ZAudioSource::SetMasterLevels(70, 60);
    ZAudioSource::SetMasterLevels(-1, 50);
    EXPECT_EQ(gMusicMasterLevel, 70);
    EXPECT_EQ(gEffectsMasterLevel, 50);
    ZAudioSource::SetMasterLevels(30, -1);
    EXPECT_EQ(gMusicMasterLevel, 30);
    EXPECT_EQ(gEffectsMasterLevel, 50);
    // Zero is a real level that silences its group; only a negative value means "leave alone".
    ZAudioSource::SetMasterLevels(0, 0);
    EXPECT_EQ(gMusicMasterLevel, 0);
    EXPECT_EQ(gEffectsMasterLevel, 0);
    // Above 100 is stored as given.
    ZAudioSource::SetMasterLevels(400, 101);
    EXPECT_EQ(gMusicMasterLevel, 400);
    EXPECT_EQ(gEffectsMasterLevel, 101);
}

TEST_F(Levels, FirstSourceOpensTheDeviceAndTheLastReleasesIt) {
    EXPECT_EQ(host::OpenSoundDevicesForTests(), 0);
    std::vector<std::unique_ptr<ZAudioSource>> sources;
    // The device count goes from 0 to 1 with this first source and stays there for the eight that
    // follow.
    sources.push_back(std::make_unique<ZAudioSource>());
    host::SoundDevice* first = gSoundDevice;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(host::OpenSoundDevicesForTests(), 1);
    for (int i = 1; i < 9; ++i)
        sources.push_back(std::make_unique<ZAudioSource>());
    EXPECT_EQ(gAudioSourceCount, 9);
    EXPECT_EQ(gSoundDevice, first) << "later sources share the device";
    EXPECT_EQ(host::OpenSoundDevicesForTests(), 1);
    EXPECT_FLOAT_EQ(gMixRate, 44100.0f);
    // Sources go one at a time down to the last, and the device must outlive each of these
    // removals. Clearing the vector then destroys the final source and with it the device.
    while (sources.size() > 1) {
        sources.pop_back();
        EXPECT_NE(gSoundDevice, nullptr);
    }
    sources.clear();
    EXPECT_EQ(gAudioSourceCount, 0);
    EXPECT_EQ(gSoundDevice, nullptr);
    EXPECT_EQ(host::OpenSoundDevicesForTests(), 0);
    // A source made after the device has gone must open it again, so the shared state has to
    // return fully to its starting point.
    auto again = std::make_unique<ZAudioSource>();
    EXPECT_NE(gSoundDevice, nullptr);
    EXPECT_EQ(host::OpenSoundDevicesForTests(), 1);
    EXPECT_EQ(gAudioSourceCount, 1);
}

TEST_F(Levels, NewSourceIsEmptyAtItsDefaults) {
    ZAudioSource source;
    EXPECT_EQ(source.voiceCount, 1);
    EXPECT_EQ(source.level, ZAudioSource::kDefaultLevel);
    EXPECT_EQ(source.loop, 0);
    EXPECT_EQ(source.isStream, 0);
    EXPECT_EQ(source.fileData, nullptr);
    EXPECT_EQ(source.thread, nullptr);
    for (host::SoundBuffer* buffer : source.buffers)
        EXPECT_EQ(buffer, nullptr);
    // Level calls and plays on an empty source do nothing.
    source.SetLevel(50);
    // With no buffers loaded these calls have nothing to act on. In particular StartStream must
    // not start a thread when no stream was opened.
    source.Play();
    source.StartStream(true);
    EXPECT_EQ(source.thread, nullptr);
    EXPECT_EQ(host::LiveSoundBuffersForTests(), 0);
}

TEST_F(Levels, ReadWholeFileResults) {
    ZAudioSource source;
    // ReadWholeFile returns 0 when the file cannot be opened, -1 when it is empty, and otherwise
    // the number of bytes read. Neither failure leaves data in the source.
    EXPECT_EQ(source.ReadWholeFile(ScratchPath("no-such-file.wav").c_str()), 0);
    EXPECT_EQ(source.fileData, nullptr);
    EXPECT_EQ(source.ReadWholeFile(WriteFile("empty.bin", {}).c_str()), -1);
    EXPECT_EQ(source.fileData, nullptr);
    std::filesystem::create_directories(ScratchPath("a-folder"));
    // A folder is no file: it cannot be opened, like a missing one.
    EXPECT_EQ(source.ReadWholeFile(ScratchPath("a-folder").c_str()), 0);

    std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(source.ReadWholeFile(WriteFile("seven.bin", bytes).c_str()), 7);
    ASSERT_NE(source.fileData, nullptr);
    EXPECT_EQ(source.fileBytes, 7u);
    // Reading starts from the front, so a fresh load must leave the position at 0.
    EXPECT_EQ(source.readPos, 0u);
    EXPECT_EQ(std::vector<uint8_t>(source.fileData, source.fileData + 7), bytes);
    // A missing file afterwards changes nothing.
    EXPECT_EQ(source.ReadWholeFile(ScratchPath("still-missing").c_str()), 0);
    // The earlier seven bytes survive the failed read; FreeData is what drops them, clearing both
    // the pointer and the count.
    EXPECT_EQ(source.fileBytes, 7u);
    source.FreeData();
    EXPECT_EQ(source.fileData, nullptr);
    EXPECT_EQ(source.fileBytes, 0u);
}

} // namespace
