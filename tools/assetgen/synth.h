// Sound building blocks: oscillators, envelopes, filters and a small reverb, all on float
// samples at 44100 Hz. Nothing here keeps global state, so tracks render on their own threads.
#pragma once

#include "tools/assetgen/rng.h"

#include <cstddef>
#include <vector>

constexpr int sampleRate = 44100;
constexpr double twoPi = 6.283185307179586;

// A mono or stereo buffer of float samples in -1..1, interleaved when stereo.
struct Sound {
    int channels = 1;
    std::vector<float> samples;
    size_t Frames() const { return samples.size() / size_t(channels); }
};

double NoteHz(double midiNote);

// Band-limited oscillators of phase in cycles (0..1 wraps); dt = frequency / rate.
double Sine(double phase);
double Saw(double phase, double dt);
double Square(double phase, double dt, double width = 0.5);
double Triangle(double phase);

// Attack-decay-sustain-release level at time t (seconds) of a note held for `hold` seconds.
double Adsr(double t, double hold, double attack, double decay, double sustain, double release);

// Exponential decay with the given time constant, with a short attack ramp.
double Pluck(double t, double attack, double decay);

// RBJ biquad filter.
class Biquad {
  public:
    enum Kind { lowPass, highPass, bandPass };
    void Set(Kind kind, double hz, double q);
    double Run(double x);

  private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A stereo reverb (parallel combs into series all-passes, different per side).
class Reverb {
  public:
    explicit Reverb(double roomSize = 0.8, double damping = 0.3);
    void Run(float in, float& outLeft, float& outRight);

  private:
    struct Comb {
        std::vector<float> line;
        size_t pos = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> line;
        size_t pos = 0;
    };
    static float RunComb(Comb& c, float x, float feedback, float damp);
    static float RunAllPass(AllPass& a, float x);
    Comb combs_[2][8];
    AllPass allPasses_[2][4];
    float feedback_, damp_;
};

// Scales the sound so that its peak is `peak` (no change for silence).
void Normalise(Sound& sound, double peak);

// Fades in and out over the given number of frames.
void FadeEdges(Sound& sound, size_t fadeIn, size_t fadeOut);
