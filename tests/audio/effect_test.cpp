// Sound effects: loading WAV and OGG files into voices, playing them in turn, and what the
// mixer makes of them.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/audio/audio_source.h"
#include "tests/audio/fixtures.h"

using namespace audio_test;

namespace {

class Effects : public AudioTest {};

// 11025 stereo frames of 20000 at the mixer's own rate, so an output sample is simply 20000 times
// the gain and needs no resampling. The file is written once, on first use.
const std::string& ConstantWav() {
    static const std::string path =
        WriteFile("constant.wav", Wav16(Constant(20000, 44100, 2, 0.25), 44100, 2));
    return path;
}

const std::vector<uint8_t>& ToneOggBytes() {
    static const std::vector<uint8_t> bytes = EncodeOgg(Tone(441, 44100, 2, 0.3, 12000), 44100, 2);
    return bytes;
}

// The cursor counts bytes: one 16-bit stereo frame moves it by 4.
uint32_t PlayCursor(host::SoundBuffer* buffer) {
    uint32_t play = 0, write = 0;
    buffer->GetCurrentPosition(&play, &write);
    return play;
}

bool IsPlaying(host::SoundBuffer* buffer) {
    uint32_t status = 0;
    buffer->GetStatus(&status);
    return (status & host::kStatusPlaying) != 0;
}

TEST_F(Effects, VoiceCountIsClampedToOneToNine) {
    struct Case {
        int16_t asked, voices;
    };
    for (Case c : {Case{0, 1}, Case{-3, 1}, Case{12, 9}, Case{3, 3}, Case{9, 9}}) {
        ZAudioSource source;
        ASSERT_TRUE(source.LoadEffect(ConstantWav().c_str(), 100, false, c.asked)) << c.asked;
        EXPECT_EQ(source.voiceCount, c.voices) << c.asked;
        for (int i = 0; i < ZAudioSource::kMaxVoices; ++i)
            EXPECT_EQ(source.buffers[i] != nullptr, i < c.voices) << c.asked << " voice " << i;
        // The count also shows that the source of the previous round gave its buffers back when it
        // was destroyed.
        EXPECT_EQ(host::LiveSoundBuffersForTests(), c.voices);
    }
}

TEST_F(Effects, VoicesPlayInTurnAndSoundTogether) {
    ZAudioSource source;
    ASSERT_TRUE(source.LoadEffect(ConstantWav().c_str(), 100, false, 3));
    // Play steps to the next voice before it starts one, so from voice 0 the first play sounds
    // voice 1, and after voice 2 the turn goes back to 0.
    int order[4];
    for (int& voice : order) {
        source.Play();
        voice = source.currentVoice;
        Pull(100);
    }
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(order[1], 2);
    EXPECT_EQ(order[2], 0);
    EXPECT_EQ(order[3], 1);
    // The fourth play restarted voice 1: it is 100 frames in, the others further.
    EXPECT_EQ(PlayCursor(source.buffers[1]), 100u * 4);
    EXPECT_EQ(PlayCursor(source.buffers[2]), 300u * 4);
    EXPECT_EQ(PlayCursor(source.buffers[0]), 200u * 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(IsPlaying(source.buffers[i]));
    // Three voices of one constant sample add up (the sum clips at full scale).
    std::vector<int16_t> out = Pull(10);
    // 3 x 20000 x 0.794328 is about 47660, well over 32767, so the mixer has to clamp the sum
    // instead of letting it wrap.
    double one = 20000 * GainOf(-200);
    EXPECT_EQ(out[0], 32767) << "three voices clip: " << 3 * one;
    ZAudioSource::SetMasterLevels(-1, 10);
    source.Play(); // voice 2 again, now at effective level 10 for every voice
    out = Pull(10);
    // 3 x 20000 x 0.0045867 is about 275. Had the new master reached only the restarted voice, the
    // other two would still add about 31773. The tolerance is 2 because three scaled samples are
    // added.
    EXPECT_NEAR(out[0], 3 * 20000 * GainOf(-4677), 2);
}

TEST_F(Effects, WavEffectIsHeardAtTheTableAttenuation) {
    // Level x master / 100, truncated and clamped to 99, and that entry of the table.
    struct Case {
        int32_t level, master, volume;
    };
    // 100 x 100 / 100 is 100, clamped to 99, which the table maps to -200. 80 x 99 / 100 is 79.2,
    // cut to 79, which gives -1062, next to the -1060 of level 80. The two differ by about 14 in
    // the output (5902 against 5889), so the tolerance of 1 tells them apart.
    const Case cases[] = {
        {100, 100, -200}, {100, 80, -1060}, {80, 99, -1062}, {50, 40, -3715}, {100, 0, -10000},
    };
    for (const Case& c : cases) {
        ZAudioSource::SetMasterLevels(-1, c.master);
        ZAudioSource source;
        ASSERT_TRUE(source.LoadEffect(ConstantWav().c_str(), c.level, false, 1));
        source.Play();
        double expected = 20000 * GainOf(c.volume);
        std::vector<int16_t> out = Pull(1000);
        // The step is odd, so the checks fall on the left and the right channel in turn.
        for (size_t i = 0; i < out.size(); i += 97)
            ASSERT_NEAR(out[i], expected, 1) << c.level << " x " << c.master << " at " << i;
    }
}

TEST_F(Effects, OggEffectIsTheDecodedToneAtTheTableAttenuation) {
    int rate = 0, channels = 0;
    // Vorbis is lossy, so the output is compared with what a separate decoder makes of the same
    // bytes, not with the tone that was encoded.
    std::vector<int16_t> decoded = DecodeOgg(ToneOggBytes(), &rate, &channels);
    ASSERT_EQ(channels, 2);
    std::string path = WriteFile("tone.ogg", ToneOggBytes());
    ZAudioSource::SetMasterLevels(-1, 80);
    ZAudioSource source;
    ASSERT_TRUE(source.LoadEffect(path.c_str(), 100, false, 2));
    EXPECT_EQ(source.pcmBytes, decoded.size() * 2);
    EXPECT_EQ(source.isStream, 0);
    source.Play();
    size_t frames = decoded.size() / 2;
    // Asks for 500 frames more than the effect has, so that its end lies inside the output.
    std::vector<int16_t> out = Pull(static_cast<uint32_t>(frames + 500));
    double gain = GainOf(-1060);
    for (size_t i = 0; i < decoded.size(); ++i)
        ASSERT_NEAR(out[i], decoded[i] * gain, 1.0) << "sample " << i;
    // The effect ends with its sample: what follows is silence and the voice has stopped.
    for (size_t i = decoded.size(); i < out.size(); ++i)
        ASSERT_EQ(out[i], 0) << "sample " << i;
    // With two voices the first play uses voice 1.
    EXPECT_FALSE(IsPlaying(source.buffers[1]));
}

TEST_F(Effects, MonoOggEffectReachesBothChannels) {
    std::vector<uint8_t> ogg = EncodeOgg(Tone(300, 22050, 1, 0.2, 9000), 22050, 1);
    std::vector<int16_t> decoded = DecodeOgg(ogg, nullptr, nullptr);
    ZAudioSource source;
    ASSERT_TRUE(source.LoadEffect(WriteFile("mono.ogg", ogg).c_str(), 100, false, 1));
    ASSERT_NE(source.format, nullptr);
    EXPECT_EQ(source.format->channels, 1);
    EXPECT_EQ(source.format->samplesPerSec, 22050u);
    EXPECT_EQ(source.format->blockAlign, 2);
    EXPECT_EQ(source.format->avgBytesPerSec, 44100u);
    source.Play();
    std::vector<int16_t> out = Pull(static_cast<uint32_t>(decoded.size() * 2 + 100));
    double gain = GainOf(-200);
    // At twice the rate every even output frame is a decoded sample, both channels alike.
    for (size_t i = 0; i + 1 < decoded.size(); ++i) {
        // Input frame i at 22050 Hz falls on output frame 2i at 44100 Hz, and with two samples per
        // output frame that is index 4i.
        ASSERT_NEAR(out[4 * i], decoded[i] * gain, 1.0) << "frame " << 2 * i;
        ASSERT_EQ(out[4 * i], out[4 * i + 1]);
    }
    EXPECT_EQ(out[out.size() - 2], 0);
}

TEST_F(Effects, EightBitMonoWavIsConvertedAndResampled) {
    std::vector<uint8_t> samples(2205, 192); // 0.1 s at 22050 Hz, +64/128 of full scale
    ZAudioSource source;
    ASSERT_TRUE(
        source.LoadEffect(WriteFile("eight.wav", Wav8(samples, 22050, 1)).c_str(), 100, false, 1));
    source.Play();
    std::vector<int16_t> out = Pull(6000);
    // 8-bit samples are unsigned around 128: 192 is 64 above it, and 64 x 256 is 16384 in 16 bits.
    double expected = 16384 * GainOf(-200);
    size_t heard = 0;
    for (size_t f = 0; f < 6000; ++f)
        if (out[2 * f] != 0) {
            ASSERT_NEAR(out[2 * f], expected, 1) << "frame " << f;
            ASSERT_EQ(out[2 * f], out[2 * f + 1]);
            ++heard;
        }
    // 2205 frames at 22050 Hz become 4410 at 44100 Hz. Counting samples that are not zero measures
    // the length only because the sample is constant and never crosses zero.
    EXPECT_NEAR(static_cast<double>(heard), 4410.0, 2.0) << "0.1 s at the output rate";
}

TEST_F(Effects, LoopingEffectKeepsSounding) {
    std::string path = WriteFile("short.wav", Wav16(Constant(5000, 44100, 2, 0.01), 44100, 2));
    ZAudioSource source;
    ASSERT_TRUE(source.LoadEffect(path.c_str(), 100, true, 1));
    source.Play();
    // The sample has 441 frames, so this covers twenty rounds. As its value is constant, a gap or
    // a click where it wraps would show as a deviation.
    std::vector<int16_t> out = Pull(441 * 20);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], 5000 * GainOf(-200), 1) << i;
    EXPECT_TRUE(IsPlaying(source.buffers[0]));
}

TEST_F(Effects, OggIsChosenByACaseSensitiveTextAnywhereInThePath) {
    // OGG bytes under ".OGG" are read as WAV and fail; WAV bytes in a folder "x.ogg" are read
    // as OGG and fail; each file loads under the other name.
    std::filesystem::create_directories(ScratchPath("folder.ogg"));
    std::vector<uint8_t> wav = Wav16(Constant(100, 44100, 2, 0.01), 44100, 2);
    struct Case {
        std::string path;
        bool loads;
    };
    const Case cases[] = {
        {WriteFile("capital.OGG", ToneOggBytes()), false},
        {WriteFile("lower.ogg", ToneOggBytes()), true},
        {WriteFile("folder.ogg/plain.wav", wav), false},
        {WriteFile("plain.wav", wav), true},
        {WriteFile("tone.ogg.bak", ToneOggBytes()), true},
    };
    for (const Case& c : cases) {
        ZAudioSource source;
        EXPECT_EQ(source.LoadEffect(c.path.c_str(), 100, false, 1), c.loads) << c.path;
        EXPECT_EQ(source.buffers[0] != nullptr, c.loads) << c.path;
    }
}

TEST_F(Effects, LevelIsStoredAsGivenAndClampedAtThePlay) {
    ZAudioSource source;
    // Level 250 is kept by the load and cut to 100 by the play. With master 100 that ends at table
    // entry 99, hence volume -200.
    ASSERT_TRUE(source.LoadEffect(ConstantWav().c_str(), 250, false, 1));
    EXPECT_EQ(source.level, 250);
    source.Play();
    EXPECT_EQ(source.level, 100);
    int32_t volume = 0;
    source.buffers[0]->GetVolume(&volume);
    EXPECT_EQ(volume, -200);
}

TEST_F(Effects, NewEffectsMasterWaitsForTheNextPlay) {
    ZAudioSource source;
    ASSERT_TRUE(source.LoadEffect(ConstantWav().c_str(), 100, false, 1));
    source.Play();
    EXPECT_NEAR(Pull(10)[0], 20000 * GainOf(-200), 1);
    ZAudioSource::SetMasterLevels(-1, 20);
    EXPECT_NEAR(Pull(10)[0], 20000 * GainOf(-200), 1) << "the sounding effect keeps its volume";
    source.Play();
    // Level 100 x master 20 / 100 is 20, which the table maps to -3715: about 278 instead of
    // 15887.
    EXPECT_NEAR(Pull(10)[0], 20000 * GainOf(-3715), 1);
}

TEST_F(Effects, PlayAfterAFailedLoadIsSilent) {
    ZAudioSource source;
    EXPECT_FALSE(source.LoadEffect(ScratchPath("missing.wav").c_str(), 100, false, 3));
    EXPECT_EQ(source.buffers[0], nullptr);
    EXPECT_EQ(source.fileData, nullptr);
    // Called twice, so that the voice turn is also taken again on a source that has no voices.
    source.Play();
    source.Play();
    for (int16_t v : Pull(500))
        ASSERT_EQ(v, 0);
    EXPECT_EQ(host::LiveSoundBuffersForTests(), 0);
}

TEST_F(Effects, ReloadReplacesTheSample) {
    std::string quiet = WriteFile("quiet.wav", Wav16(Constant(1000, 44100, 2, 0.1), 44100, 2));
    ZAudioSource source;
    // Four looping voices first: they would sound for ever and be counted below if the second load
    // did not release them.
    ASSERT_TRUE(source.LoadEffect(ConstantWav().c_str(), 100, true, 4));
    source.Play();
    ASSERT_TRUE(source.LoadEffect(quiet.c_str(), 100, false, 2));
    EXPECT_EQ(host::LiveSoundBuffersForTests(), 2);
    EXPECT_EQ(Pull(10)[0], 0) << "the looping voice went with the old sample";
    source.Play();
    EXPECT_NEAR(Pull(10)[0], 1000 * GainOf(-200), 1);
}

TEST_F(Effects, LostBuffersAreRestoredWithTheirSampleAndThatPlayIsSilent) {
    ZAudioSource source;
    ASSERT_TRUE(source.LoadEffect(ConstantWav().c_str(), 100, false, 2));
    host::LoseAllBuffersForTests();
    source.Play();
    for (int16_t v : Pull(200))
        ASSERT_EQ(v, 0) << "the play that found its buffer lost stays silent";
    ASSERT_NE(source.buffers[0], nullptr);
    // With two voices the first play took voice 1 and this one takes voice 0. It sounds at once,
    // so the earlier play must have restored both voices, not just its own.
    source.Play();
    std::vector<int16_t> out = Pull(200);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], 20000 * GainOf(-200), 1) << "restored voice, sample " << i;
}

TEST_F(Effects, ALockRefusedWhileRestoringEmptiesTheSource) {
    ZAudioSource source;
    ASSERT_TRUE(source.LoadEffect(ConstantWav().c_str(), 100, false, 3));
    host::LoseAllBuffersForTests();
    // Set after the load, whose own locks have to succeed. The refusal then strikes the first lock
    // of the restore.
    host::FailLocksForTests(1); // the copy back into the first voice
    source.Play();
    // Recovery is all or nothing: one refused lock releases the three voices and the file data,
    // and later plays are silent.
    for (host::SoundBuffer* buffer : source.buffers)
        EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(source.fileData, nullptr);
    EXPECT_EQ(host::LiveSoundBuffersForTests(), 0);
    source.Play();
    for (int16_t v : Pull(200))
        ASSERT_EQ(v, 0);
}

} // namespace
