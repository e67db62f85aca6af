// The three music tracks. Each is a fixed chord progression in a steady tempo with drums,
// bass, chords and a melody made from seeded two-bar phrases. Notes are rendered into a loop
// buffer whose indices wrap, and the reverb runs over the loop twice, so whatever rings past
// the end sounds again at the start: the end joins the start without a step. The loop length
// is a whole number of 4096-frame blocks (the game's stream buffer halves at 44.1 kHz).
#include "tools/assetgen/sounds.h"

#include <algorithm>
#include <cmath>

namespace {

enum class Voice { kick, snare, hat, bass, pad, keys, lead, pluck, bell };

struct Note {
    double start; // seconds
    double length;
    double pitch; // MIDI note
    double velocity;
    Voice voice;
};

struct Style {
    double bpm;
    int bars;
    int key; // MIDI root of the key
    bool minor;
    int progression[8]; // scale degrees (0-based) of the chord roots, one per bar
    int progressionLength;
    uint64_t seed;
    const char* kickPattern; // 16 steps per bar: 'x' hits
    const char* snarePattern;
    const char* hatPattern;
    const char* bassPattern; // 'x' root, 'o' octave, 'f' fifth, '.' rest (8ths)
    Voice chordVoice;
    bool arpeggio;
    Voice melodyVoice;
    double melodyDensity;
    double drumLevel; // kick and snare; the calm menu keeps its beat soft
};

const int majorScale[7] = {0, 2, 4, 5, 7, 9, 11};
const int minorScale[7] = {0, 2, 3, 5, 7, 8, 10};

int ScaleNote(const Style& s, int degree) {
    const int* scale = s.minor ? minorScale : majorScale;
    const int octave = int(std::floor(degree / 7.0));
    const int d = degree - 7 * octave;
    return s.key + 12 * octave + scale[d];
}

class Composer {
  public:
    Composer(const Style& style, double loopSeconds)
        : s_(style), rng_(style.seed), beat_(loopSeconds / (style.bars * 4)) {}

    std::vector<Note> Compose() {
        for (int bar = 0; bar < s_.bars; ++bar) {
            const int root = s_.progression[bar % s_.progressionLength];
            Drums(bar);
            Bass(bar, root);
            Chords(bar, root);
        }
        Melody();
        return notes_;
    }

  private:
    double Step(int bar, int sixteenth) const { return (bar * 16 + sixteenth) * beat_ / 4; }

    void Add(double start, double length, double pitch, double velocity, Voice voice) {
        notes_.push_back({start, length, pitch, velocity, voice});
    }

    void Drums(int bar) {
        for (int i = 0; i < 16; ++i) {
            const double accent = i % 4 == 0 ? 1.0 : 0.7;
            if (s_.kickPattern[i] == 'x')
                Add(Step(bar, i), 0.3, 0, s_.drumLevel, Voice::kick);
            if (s_.snarePattern[i] == 'x')
                Add(Step(bar, i), 0.25, 0, 0.8 * s_.drumLevel, Voice::snare);
            if (s_.hatPattern[i] == 'x')
                Add(Step(bar, i), 0.05, 0, 0.35 * accent, Voice::hat);
        }
    }

    void Bass(int bar, int root) {
        const int note = ScaleNote(s_, root) - 24;
        for (int i = 0; i < 8; ++i) {
            const char c = s_.bassPattern[i];
            if (c == '.')
                continue;
            const int pitch = c == 'o' ? note + 12 : c == 'f' ? note + 7 : note;
            Add(Step(bar, 2 * i), beat_ * 0.45, pitch, i % 2 ? 0.7 : 0.9, Voice::bass);
        }
    }

    void Chords(int bar, int root) {
        const int tones[4] = {ScaleNote(s_, root), ScaleNote(s_, root + 2), ScaleNote(s_, root + 4),
                              ScaleNote(s_, root + 6)};
        if (s_.arpeggio) {
            const int order[8] = {0, 1, 2, 3, 2, 1, 2, 1};
            for (int i = 0; i < 16; ++i)
                Add(Step(bar, i), beat_ * 0.3, tones[order[i % 8]] + (i % 8 == 3 ? 12 : 0),
                    0.45 + 0.1 * (i % 4 == 0), s_.chordVoice);
            Add(Step(bar, 0), beat_ * 4, tones[0] - 12, 0.35, Voice::pad);
            Add(Step(bar, 0), beat_ * 4, tones[2] - 12, 0.3, Voice::pad);
        } else {
            for (int t = 0; t < 3; ++t)
                Add(Step(bar, 0), beat_ * 3.9, tones[t] - 12, 0.45, Voice::pad);
            for (int hit : {0, 6, 10})
                for (int t = 0; t < 3; ++t)
                    Add(Step(bar, hit), beat_ * 0.8, tones[t], 0.35, s_.chordVoice);
        }
    }

    // A two-bar phrase: a rhythm of eighths and the scale steps of its notes above the
    // chord root.
    struct Phrase {
        bool on[16];
        int degree[16];
        int length[16];
    };

    Phrase MakePhrase() {
        Phrase p{};
        int degree = 4 + rng_.Below(3);
        for (int i = 0; i < 16; ++i) {
            p.on[i] = i == 0 || rng_.Unit() < s_.melodyDensity * (i % 2 ? 0.6 : 1.0);
            if (i == 15)
                p.on[i] = false; // breathe before the next phrase
            const int move = rng_.Below(5) - 2;
            degree = std::clamp(degree + move, 0, 9);
            p.degree[i] = degree;
        }
        for (int i = 0; i < 16; ++i) {
            int len = 1;
            while (i + len < 16 && !p.on[i + len] && len < 4)
                ++len;
            p.length[i] = len;
        }
        return p;
    }

    // The phrase's steps are scale degrees above the key's root, so the melody keeps one
    // register; strong beats move to the nearest tone of the bar's chord.
    void PlayPhrase(const Phrase& p, int bar, int variation) {
        for (int i = 0; i < 16; ++i) {
            if (!p.on[i])
                continue;
            const int b = bar + i / 8;
            const int root = s_.progression[b % s_.progressionLength];
            int degree = p.degree[i];
            if (variation == 1 && i >= 10)
                degree += 1;
            if (variation == 2 && i >= 8)
                degree = std::max(0, degree - 2);
            if (i % 4 == 0)
                degree = NearestChordTone(degree, root);
            const int pitch = ScaleNote(s_, degree) + 12;
            Add(Step(bar, 2 * i), beat_ * 0.5 * p.length[i] * 0.9, pitch, i % 4 == 0 ? 0.8 : 0.65,
                s_.melodyVoice);
        }
    }

    static int NearestChordTone(int degree, int root) {
        for (int d = 0; d < 4; ++d)
            for (int candidate : {degree - d, degree + d}) {
                const int step = ((candidate - root) % 7 + 7) % 7;
                if (candidate >= 0 && (step == 0 || step == 2 || step == 4))
                    return candidate;
            }
        return degree;
    }

    void Melody() {
        const Phrase a = MakePhrase(), b = MakePhrase();
        // Eight-bar sections of A A' B A''; every second section the melody rests on its
        // last phrase and lets the chords breathe.
        for (int bar = 0; bar + 1 < s_.bars; bar += 2) {
            const int slot = (bar / 2) % 4;
            const int section = bar / 8;
            if (section % 2 == 1 && slot == 3)
                continue;
            PlayPhrase(slot == 2 ? b : a, bar, slot == 1 ? 1 : slot == 3 ? 2 : 0);
        }
    }

    const Style& s_;
    Rng rng_;
    double beat_;
    std::vector<Note> notes_;
};

// One voice of a note at time t (seconds after its start); dt-based oscillators use hz.
double Voice1(const Note& n, double t, double hz, Rng& noise, Biquad& filter) {
    switch (n.voice) {
    case Voice::kick: {
        // The pitch falls from 135 Hz to 45 Hz; the phase is the integral of that glide.
        const double phase = 45 * t + 90 * (1 - std::exp(-t * 35)) / 35;
        return Sine(phase) * Pluck(t, 0.001, 0.12) * 1.2;
    }
    case Voice::snare:
        return (0.5 * filter.Run(noise.Range(-1, 1)) + 0.4 * Sine(190 * t)) * Pluck(t, 0.001, 0.07);
    case Voice::hat:
        return filter.Run(noise.Range(-1, 1)) * Pluck(t, 0.0005, 0.018);
    case Voice::bass:
        return filter.Run(Saw(hz * t, hz / sampleRate) * 0.6 + Sine(hz * t) * 0.6) *
               Adsr(t, n.length, 0.004, 0.08, 0.7, 0.05);
    case Voice::pad: {
        const double v = Saw(hz * t, hz / sampleRate) + Saw(hz * 1.004 * t + 0.3, hz / sampleRate) +
                         0.5 * Saw(hz * 0.996 * t + 0.6, hz / sampleRate);
        return filter.Run(v * 0.3) * Adsr(t, n.length, 0.35, 0.4, 0.8, 0.6);
    }
    case Voice::keys: // a soft electric piano: two-operator FM with a fading index
        return Sine(hz * t + 0.25 * std::exp(-t * 6) * Sine(hz * t)) * Pluck(t, 0.003, 0.5) *
               Adsr(t, n.length, 0.001, 0.0, 1.0, 0.12);
    case Voice::pluck:
        return filter.Run(Square(hz * t, hz / sampleRate, 0.3)) * Pluck(t, 0.002, 0.14) * 0.7;
    case Voice::bell:
        return (Sine(hz * t + 0.25 * std::exp(-t * 6) * Sine(3.5 * hz * t)) *
                Pluck(t, 0.004, 0.5)) *
               Adsr(t, n.length, 0.001, 0.0, 1.0, 0.25);
    case Voice::lead: {
        // Vibrato as phase modulation, fading in over the first third of a second.
        const double depth = 0.004 * hz / (twoPi * 5.5) * std::min(1.0, t * 3);
        const double phase = hz * t + depth * Sine(5.5 * t);
        return filter.Run(0.6 * Triangle(phase) + 0.35 * Square(phase, hz / sampleRate, 0.25)) *
               Adsr(t, n.length, 0.01, 0.15, 0.7, 0.12);
    }
    }
    return 0;
}

struct Mix {
    double level, pan, reverb; // pan -1 left .. 1 right
};

Mix VoiceMix(Voice v) {
    switch (v) {
    case Voice::kick:
        return {0.9, 0, 0.02};
    case Voice::snare:
        return {0.45, 0.1, 0.25};
    case Voice::hat:
        return {0.25, 0.35, 0.1};
    case Voice::bass:
        return {0.55, 0, 0.02};
    case Voice::pad:
        return {0.22, -0.2, 0.5};
    case Voice::keys:
        return {0.3, -0.3, 0.35};
    case Voice::pluck:
        return {0.25, 0.3, 0.35};
    case Voice::bell:
        return {0.3, -0.25, 0.45};
    case Voice::lead:
        return {0.32, 0.15, 0.4};
    }
    return {0, 0, 0};
}

void SetUpFilter(const Note& n, double hz, Biquad& filter) {
    switch (n.voice) {
    case Voice::snare:
        filter.Set(Biquad::bandPass, 1800, 0.8);
        break;
    case Voice::hat:
        filter.Set(Biquad::highPass, 7000, 0.7);
        break;
    case Voice::bass:
        filter.Set(Biquad::lowPass, 600, 1.1);
        break;
    case Voice::pad:
        filter.Set(Biquad::lowPass, 1400, 0.7);
        break;
    case Voice::pluck:
        filter.Set(Biquad::lowPass, hz * 5, 1.2);
        break;
    default:
        filter.Set(Biquad::lowPass, std::min(9000.0, hz * 6), 0.7);
        break;
    }
}

// Renders every note into the loop (indices wrap) with a send to the reverb.
Sound Render(const std::vector<Note>& notes, size_t frames) {
    std::vector<float> dry(frames * 2, 0.0f), send(frames, 0.0f);
    Rng noise(0xd0c5);
    for (const Note& n : notes) {
        const double hz = NoteHz(n.pitch);
        const Mix mix = VoiceMix(n.voice);
        const double left = std::sqrt(0.5 * (1 - mix.pan)), right = std::sqrt(0.5 * (1 + mix.pan));
        Biquad filter;
        SetUpFilter(n, hz, filter);
        const double tail = n.voice == Voice::bell || n.voice == Voice::keys ? 1.2 : 0.7;
        const size_t count = size_t((n.length + tail) * sampleRate);
        const size_t first = size_t(std::lround(n.start * sampleRate));
        for (size_t i = 0; i < count; ++i) {
            const double v =
                Voice1(n, double(i) / sampleRate, hz, noise, filter) * n.velocity * mix.level;
            const size_t f = (first + i) % frames;
            dry[2 * f] += float(v * left);
            dry[2 * f + 1] += float(v * right);
            send[f] += float(v * mix.reverb);
        }
    }
    // Two passes of the reverb over the loop: the first only fills its lines.
    Reverb reverb(0.82, 0.3);
    Sound out;
    out.channels = 2;
    out.samples = dry;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t f = 0; f < frames; ++f) {
            float l, r;
            reverb.Run(send[f], l, r);
            if (pass == 1) {
                out.samples[2 * f] += l * 3.0f;
                out.samples[2 * f + 1] += r * 3.0f;
            }
        }
    // Gentle saturation, then a peak well below full scale.
    for (float& s : out.samples)
        s = float(std::tanh(s * 1.2));
    Normalise(out, 0.85);
    return out;
}

Style StyleOf(TrackKind kind) {
    switch (kind) {
    case TrackKind::menu: // calm, minor, electric piano and bells
        return {92,
                24,
                57,
                true,
                {0, 5, 2, 6, 0, 5, 3, 4},
                8,
                0x3e1u,
                "x.......x.x.....",
                "....x.......x...",
                "x.x.x.x.x.x.x.x.",
                "x..x.fo.",
                Voice::keys,
                false,
                Voice::bell,
                0.55,
                0.65};
    case TrackKind::select: // light, major, arpeggios
        return {108,
                28,
                62,
                false,
                {0, 5, 3, 4, 0, 5, 1, 4},
                8,
                0x5e1ec7u,
                "x...x...x...x...",
                "....x.......x..x",
                "..x...x...x...x.",
                "x.x.f.o.",
                Voice::pluck,
                true,
                Voice::lead,
                0.5,
                0.8};
    case TrackKind::play: // driving, minor, four on the floor
    default:
        return {124,
                32,
                52,
                true,
                {0, 5, 2, 6, 0, 5, 6, 4},
                8,
                0x91a7u,
                "x...x...x...x...",
                "....x.......x...",
                "..x.xx.x..x.xx.x",
                "xoxoxofo",
                Voice::keys,
                false,
                Voice::lead,
                0.65,
                1.0};
    }
}

} // namespace

Sound MakeTrack(TrackKind kind) {
    const Style style = StyleOf(kind);
    const double seconds = style.bars * 4 * 60.0 / style.bpm;
    const size_t blocks = size_t(std::lround(seconds * sampleRate / 4096.0));
    const size_t frames = blocks * 4096;
    Composer composer(style, double(frames) / sampleRate);
    return Render(composer.Compose(), frames);
}
