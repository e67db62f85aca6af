// The nine effects: short mono sounds, each starting on its attack.
#include "tools/assetgen/sounds.h"

#include <algorithm>
#include <cmath>

namespace {

// The peak Finish scales each effect to, about 1 dB below full scale.
constexpr double effectPeak = 0.89;

// The buffer starts silent and its length is final: nothing later extends it, so reverb tails must
// fit inside the given time.
Sound Mono(double seconds) {
    Sound s;
    s.channels = 1;
    s.samples.assign(size_t(seconds * sampleRate), 0.0f);
    return s;
}

double T(size_t i) {
    return double(i) / sampleRate;
}

// Adds a short reverb tail (mono) at the given wet level.
void AddRoom(Sound& s, double wet, double room) {
    Reverb reverb(room, 0.35);
    for (float& x : s.samples) {
        // The reverb is fed the dry sample before the wet part is added to it, and its two outputs
        // are averaged down to mono. The tail is cut where the buffer ends, which the fade in
        // Finish smooths over.
        float l, r;
        reverb.Run(x, l, r);
        x += float(wet * (l + r) * 0.5);
    }
}

// Normalising comes last, so the peak is right whatever the mix, reverb or fade did to the level.
// The makers can therefore let their sums go above 1. The zero fade-in leaves the attack
// untouched.
Sound Finish(Sound s, size_t fadeOut) {
    FadeEdges(s, 0, fadeOut);
    Normalise(s, effectPeak);
    return s;
}

} // namespace

Sound MakeOver() {
    Sound s = Mono(0.075);
    double phase = 0;
    for (size_t i = 0; i < s.samples.size(); ++i) {
        const double t = T(i), hz = 1250 + 900 * t / 0.075;
        // Phase counts cycles and is summed sample by sample, which keeps a moving pitch
        // continuous. The tone rises from 1250 to 2150 Hz; using hz * t as the phase instead would
        // sweep twice as far, up to 3050 Hz.
        phase += hz / sampleRate;
        s.samples[i] = float((Sine(phase) + 0.25 * Sine(2 * phase)) * Pluck(t, 0.002, 0.022));
    }
    return Finish(s, 200);
}

Sound MakeClick() {
    // A crisp glassy tick: a bright noise snap over two ringing tones and a small body, so it
    // cuts through the music.
    Sound s = Mono(0.14);
    // A fixed seed makes the noise the same on every run.
    Rng rng(0xc11c);
    Biquad snap;
    snap.Set(Biquad::bandPass, 4200, 1.0);
    double high = 0, mid = 0, low = 0;
    for (size_t i = 0; i < s.samples.size(); ++i) {
        const double t = T(i);
        // Two steady tones in a 3:2 ratio ring over a low one that slides from 420 down to 300 Hz.
        high += 2850 / double(sampleRate);
        mid += 1900 / double(sampleRate);
        low += (420 - 120 * t / 0.14) / sampleRate;
        const double noise = snap.Run(rng.Range(-1, 1)) * Pluck(t, 0.0003, 0.03);
        s.samples[i] = float(1.3 * noise + 0.5 * Sine(high) * Pluck(t, 0.0005, 0.07) +
                             0.6 * Sine(mid) * Pluck(t, 0.0008, 0.08) +
                             0.3 * Sine(low) * Pluck(t, 0.001, 0.03));
    }
    AddRoom(s, 0.2, 0.3);
    // Saturate softly: more body at the same peak, so the tick stands out over music.
    Normalise(s, 1.0);
    // The signal has just been scaled to a peak of 1, so the drive is the same whatever the mix: a
    // peak of 1 becomes 0.99, while 0.2 rises to 0.46.
    for (float& x : s.samples)
        x = float(std::tanh(2.5 * x));
    return Finish(s, 400);
}

Sound MakeSpin() {
    const double length = 1.35;
    Sound s = Mono(length);
    Rng rng(0x5b1);
    Biquad band, band2;
    double phase = 0;
    for (size_t i = 0; i < s.samples.size(); ++i) {
        const double t = T(i), u = t / length;
        // The band sweeps up and back down as the board turns.
        const double hz = 350 + 2600 * std::sin(M_PI * u) * std::sin(M_PI * u);
        // Both filters are retuned at every sample, from 350 Hz at the ends to 2950 Hz in the
        // middle, with the second at 1.5 times the first.
        band.Set(Biquad::bandPass, hz, 2.2);
        band2.Set(Biquad::bandPass, hz * 1.5, 3.0);
        const double noise = rng.Range(-1, 1);
        const double whoosh = band.Run(noise) + 0.5 * band2.Run(noise);
        phase += (140 + 160 * u) / sampleRate;
        // The factor 1.05 brings the swell to zero at about 95% of the length, leaving some 64 ms
        // for the reverb. The min holds it there: past that point the sine would go negative, and
        // a negative base with the power 1.5 gives NaN.
        const double swell = std::pow(std::sin(M_PI * std::min(1.0, u * 1.05)), 1.5);
        s.samples[i] = float(swell * (1.6 * whoosh + 0.12 * Triangle(phase)));
    }
    AddRoom(s, 0.3, 0.6);
    return Finish(s, 2000);
}

Sound MakeClear() {
    const double length = 0.7;
    Sound s = Mono(length);
    Rng rng(0xc1ea4);
    Biquad hp;
    hp.Set(Biquad::highPass, 6000, 0.7);
    // Bell partials of a bright major chord, all struck at the first sample.
    const double notes[4] = {84, 88, 91, 96};
    // Ratios that are not whole numbers give the metallic ring of a bell.
    const double ratios[3] = {1.0, 2.76, 5.4};
    for (size_t i = 0; i < s.samples.size(); ++i) {
        const double t = T(i);
        double v = 0;
        // Higher partials are quieter and die sooner: levels are 1, 0.4 and 0.25, and decay rates
        // run from 5 to 16 per second. The pitches are fixed, so frequency times t serves as the
        // phase.
        for (int n = 0; n < 4; ++n)
            for (int p = 0; p < 3; ++p)
                v += Sine(NoteHz(notes[n]) * ratios[p] * t) * std::exp(-t * (5 + 4 * p + n)) /
                     (1 + p * 1.5);
        const double shimmer =
            hp.Run(rng.Range(-1, 1)) * std::exp(-t * 9) * (0.6 + 0.4 * Sine(t * 37));
        s.samples[i] = float(0.25 * v + 0.5 * shimmer);
    }
    AddRoom(s, 0.35, 0.5);
    return Finish(s, 3000);
}

Sound MakeSwirl() {
    const double length = 1.1;
    Sound s = Mono(length);
    Rng rng(0x5a1);
    Biquad band;
    double carrier = 0, mod = 0;
    for (size_t i = 0; i < s.samples.size(); ++i) {
        const double t = T(i), u = t / length;
        // Pitch dives and climbs back, wobbling like a drain.
        const double hz = 300 + 500 * std::abs(std::cos(M_PI * u * 1.5)) + 40 * Sine(t * 9);
        // Before the wobble, the pitch falls from 800 to 300 Hz in the first third, returns to 800
        // by two thirds and falls again. The modulator runs at 1.5 times that pitch and bends the
        // carrier by up to 180 Hz either way.
        mod += hz * 1.5 / sampleRate;
        carrier += (hz + 180 * Sine(mod)) / sampleRate;
        // The term 4u(1 - u) peaks at 1 halfway, so the band can reach 3100 Hz there.
        band.Set(Biquad::bandPass, 600 + 2500 * u * (1 - u) * 4 * (0.6 + 0.4 * Sine(t * 6)), 4);
        // The extra ramp softens the first 5%, about 55 ms.
        const double env = std::sin(M_PI * u) * (u < 0.05 ? u / 0.05 : 1.0);
        s.samples[i] = float(env * (0.5 * Sine(carrier) + 1.2 * band.Run(rng.Range(-1, 1))));
    }
    AddRoom(s, 0.4, 0.7);
    return Finish(s, 2000);
}

Sound MakeLevelUp() {
    const double length = 1.8;
    Sound s = Mono(length);
    // An upward arpeggio that lands on a held major chord.
    const double notes[6] = {72, 76, 79, 84, 88, 91};
    // The last two notes share a start, so they sound together as the chord over the earlier notes
    // still ringing.
    const double starts[6] = {0.0, 0.09, 0.18, 0.27, 0.45, 0.45};
    for (size_t i = 0; i < s.samples.size(); ++i) {
        const double t = T(i);
        double v = 0;
        for (int n = 0; n < 6; ++n) {
            // Time is counted from each note's own start, so its phase and envelope begin at zero
            // whenever it enters.
            const double u = t - starts[n];
            if (u < 0)
                continue;
            const double hz = NoteHz(notes[n]);
            const double env = n < 4 ? Pluck(u, 0.003, 0.35) : Pluck(u, 0.01, 0.6);
            v += env * (Sine(hz * u + 0.3 * Sine(hz * 2 * u)) + 0.3 * Triangle(hz * 2 * u));
        }
        s.samples[i] = float(0.3 * v);
    }
    AddRoom(s, 0.45, 0.75);
    return Finish(s, 4000);
}

Sound MakePop() {
    Sound s = Mono(0.09);
    double phase = 0;
    for (size_t i = 0; i < s.samples.size(); ++i) {
        const double t = T(i);
        // The pitch drops quickly from 1200 towards 300 Hz; after 50 ms it is near 345.
        phase += (300 + 900 * std::exp(-t * 60)) / sampleRate;
        s.samples[i] = float(Sine(phase) * Pluck(t, 0.0008, 0.025));
    }
    return Finish(s, 300);
}

Sound MakeSet() {
    // Short and soft: the next gravity pass comes about 0.24 s later.
    Sound s = Mono(0.16);
    Rng rng(0x5e7);
    Biquad lp;
    lp.Set(Biquad::lowPass, 900, 0.7);
    double phase = 0;
    for (size_t i = 0; i < s.samples.size(); ++i) {
        const double t = T(i);
        // A thud falling from 175 towards 95 Hz, with a brief burst of dull noise on its attack.
        phase += (95 + 80 * std::exp(-t * 40)) / sampleRate;
        s.samples[i] = float(Sine(phase) * Pluck(t, 0.002, 0.04) +
                             0.35 * lp.Run(rng.Range(-1, 1)) * Pluck(t, 0.001, 0.012));
    }
    return Finish(s, 800);
}

Sound MakeMove() {
    const double length = 0.45;
    Sound s = Mono(length);
    Rng rng(0x30e);
    Biquad lp, bp;
    double phase = 0;
    for (size_t i = 0; i < s.samples.size(); ++i) {
        const double t = T(i), u = t / length;
        // Both filters shape the same noise and open as the sound goes on: the low-pass from 900
        // to 2500 Hz, the band-pass from 1200 to 2000.
        lp.Set(Biquad::lowPass, 900 + 1600 * u, 0.9);
        bp.Set(Biquad::bandPass, 1200 + 800 * u, 6);
        const double noise = rng.Range(-1, 1);
        phase += (220 + 120 * u) / sampleRate;
        // Rises over the first 12%, about 54 ms, while the power curve already falls: at u = 0.06
        // it is 0.5 * 0.92 = 0.46. u stays below 1, so the base of the power is positive.
        const double env = (u < 0.12 ? u / 0.12 : 1.0) * std::pow(1 - u, 1.4);
        s.samples[i] = float(env * (lp.Run(noise) + 0.6 * bp.Run(noise) + 0.08 * Sine(phase)));
    }
    return Finish(s, 1000);
}
