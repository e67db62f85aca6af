// Every sound: it decodes (vorbisfile for the OGG files, the RIFF reader for the WAV files)
// with the expected channels and rate, lasts as long as its trigger allows, is not silent,
// does not clip; the clear sound hits at once, and each music track's end joins its start.
#include "tests/assets/asset_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

struct SoundCase {
    const char* name;
    int channels;
    double minSeconds, maxSeconds;
};

const SoundCase effects[] = {
    {"click.ogg", 1, 0.03, 0.6}, {"over.ogg", 1, 0.02, 0.25}, {"spin.ogg", 1, 1.1, 1.8},
    {"Clear.ogg", 1, 0.15, 1.2}, {"Swirl.ogg", 1, 0.4, 2.0},  {"Levelup.ogg", 1, 0.6, 3.0},
    {"Pop.wav", 1, 0.03, 0.3},   {"Set.wav", 1, 0.05, 0.239}, {"Move.wav", 1, 0.2, 0.95},
};

const SoundCase music[] = {
    {"Main.ogg", 2, 45, 120}, {"Select.ogg", 2, 45, 120}, {"theme.ogg", 2, 45, 120}};

bool IsWav(const std::string& name) {
    return name.size() > 4 && name.substr(name.size() - 4) == ".wav";
}

LoadedSound Load(const SoundCase& c) {
    return IsWav(c.name) ? LoadWav(SndPath(c.name)) : LoadOgg(SndPath(c.name));
}

double Rms(const LoadedSound& s, size_t firstFrame, size_t frames) {
    double sum = 0;
    size_t n = 0;
    for (size_t f = firstFrame; f < std::min(s.Frames(), firstFrame + frames); ++f)
        for (int c = 0; c < s.channels; ++c, ++n) {
            const double v = s.samples[f * size_t(s.channels) + size_t(c)] / 32768.0;
            sum += v * v;
        }
    return n ? std::sqrt(sum / double(n)) : 0;
}

void ExpectDecodesAndSoundsRight(const SoundCase& c, const LoadedSound& s) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.channels, c.channels);
    EXPECT_EQ(s.rate, 44100);
    EXPECT_GE(s.Seconds(), c.minSeconds);
    EXPECT_LE(s.Seconds(), c.maxSeconds);
    EXPECT_GT(Rms(s, 0, s.Frames()), 0.02) << "silent";
    // Mastered near full scale without touching it.
    int peak = 0;
    size_t atFullScale = 0;
    for (int16_t v : s.samples) {
        peak = std::max(peak, std::abs(int(v)));
        atFullScale += v >= 32767 || v <= -32767;
    }
    EXPECT_EQ(atFullScale, 0u) << "clips";
    EXPECT_GT(peak, 16000) << "too quiet";
}

TEST(Sounds, EffectsDecodeAndFitTheirTriggers) {
    for (const SoundCase& c : effects)
        ExpectDecodesAndSoundsRight(c, Load(c));
}

TEST(Sounds, ClearSoundHitsAtItsFirstSamples) {
    // Restarted up to eight times within 100 ms, it must sound like one hit: loud at once.
    const LoadedSound s = LoadOgg(SndPath("Clear.ogg"));
    ASSERT_TRUE(s.ok);
    const double start = Rms(s, 0, 441); // the first 10 ms
    double loudest = 0;
    for (size_t f = 0; f + 441 < s.Frames(); f += 441)
        loudest = std::max(loudest, Rms(s, f, 441));
    EXPECT_GT(start, 0.5 * loudest);
}

TEST(Sounds, MusicTracksDecodeAndLoopWithoutAStep) {
    for (const SoundCase& c : music) {
        const LoadedSound s = Load(c);
        ExpectDecodesAndSoundsRight(c, s);
        if (!s.ok)
            continue;
        SCOPED_TRACE(c.name);
        const size_t frames = s.Frames();
        // A whole number of the stream's 4096-frame halves: the loop point falls on a half's
        // end, so no silent remainder is left there.
        EXPECT_EQ(frames % 4096, 0u);
        // The jump from the last frame to the first is no bigger than the steps inside.
        double meanStep = 0;
        for (size_t f = 1; f < frames; ++f)
            for (int ch = 0; ch < 2; ++ch)
                meanStep += std::abs(s.samples[2 * f + ch] - s.samples[2 * (f - 1) + ch]);
        meanStep /= double(2 * (frames - 1));
        for (int ch = 0; ch < 2; ++ch) {
            const double jump = std::abs(s.samples[size_t(ch)] - s.samples[2 * (frames - 1) + ch]);
            EXPECT_LE(jump, 6 * meanStep + 64) << "channel " << ch;
        }
        // No fade at either end: the music goes on across the loop point.
        const double head = Rms(s, 0, 22050), tail = Rms(s, frames - 22050, 22050);
        const double body = Rms(s, 0, frames);
        EXPECT_GT(head, 0.25 * body);
        EXPECT_GT(tail, 0.25 * body);
    }
}

TEST(Sounds, MusicTracksAreDistinct) {
    std::vector<LoadedSound> tracks;
    for (const SoundCase& c : music)
        tracks.push_back(Load(c));
    for (size_t i = 0; i < tracks.size(); ++i)
        for (size_t j = i + 1; j < tracks.size(); ++j) {
            ASSERT_TRUE(tracks[i].ok && tracks[j].ok);
            // Correlation of the first ten seconds.
            const size_t n = std::min<size_t>(
                441000, std::min(tracks[i].samples.size(), tracks[j].samples.size()));
            double ab = 0, aa = 0, bb = 0;
            for (size_t k = 0; k < n; ++k) {
                const double a = tracks[i].samples[k], b = tracks[j].samples[k];
                ab += a * b, aa += a * a, bb += b * b;
            }
            EXPECT_LT(std::abs(ab) / std::sqrt(aa * bb), 0.5) << music[i].name << music[j].name;
        }
}

} // namespace
