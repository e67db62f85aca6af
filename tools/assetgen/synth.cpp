/*
 * Oscillators and envelopes here are pure functions of phase or time, so the caller advances both
 * and multiplies the results. Biquad and Reverb instead carry past samples from call to call, so
 * they need their input in order and one object per independent signal. Normalise and FadeEdges
 * work in place on a whole buffer.
 */
#include "tools/assetgen/synth.h"

#include <algorithm>
#include <cmath>

double NoteHz(double midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

double Sine(double phase) {
    return std::sin(twoPi * phase);
}

// The polynomial correction that removes most aliasing at a step of the waveform.
static double PolyBlep(double t, double dt) {
    // Within one sample of the wrap the residual climbs from 0 to 1, then jumps to -1 and returns
    // to 0. Saw subtracts it, so both sides of its step meet at 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

static double Wrap(double phase) {
    return phase - std::floor(phase);
}

double Saw(double phase, double dt) {
    const double p = Wrap(phase);
    return 2.0 * p - 1.0 - PolyBlep(p, dt);
}

double Square(double phase, double dt, double width) {
    const double p = Wrap(phase);
    double v = p < width ? 1.0 : -1.0;
    v += PolyBlep(p, dt);
    // The falling edge sits at p = width, so the phase is shifted to wrap there, and the sign is
    // reversed for a downward step.
    v -= PolyBlep(Wrap(p - width + 1.0), dt);
    return v;
}

double Triangle(double phase) {
    const double p = Wrap(phase);
    return 4.0 * std::abs(p - 0.5) - 1.0;
}

double Adsr(double t, double hold, double attack, double decay, double sustain, double release) {
    if (t < 0)
        return 0;
    auto held = [&](double u) {
        if (u < attack)
            return u / attack;
        if (u < attack + decay)
            return 1.0 - (1.0 - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t < hold)
        return held(t);
    const double r = t - hold;
    if (r >= release)
        return 0;
    // Release starts from the level actually reached: with attack 0.1 and hold 0.05 it falls from
    // 0.5, not from sustain, which avoids a jump.
    return held(hold) * (1.0 - r / release);
}

double Pluck(double t, double attack, double decay) {
    if (t < 0)
        return 0;
    const double ramp = t < attack ? t / attack : 1.0;
    return ramp * std::exp(-t / decay);
}

void Biquad::Set(Kind kind, double hz, double q) {
    // Keeps the frequency below half the sample rate (at most 19845 Hz). The sample history is
    // left alone, so Set can be called again mid-sound; q must not be 0.
    hz = std::clamp(hz, 10.0, sampleRate * 0.45);
    const double w = twoPi * hz / sampleRate, c = std::cos(w), s = std::sin(w);
    const double alpha = s / (2 * q), a0 = 1 + alpha;
    double b0, b1, b2;
    switch (kind) {
    case lowPass:
        b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
        break;
    case highPass:
        b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
        break;
    default:
        b0 = alpha, b1 = 0, b2 = -alpha;
        break;
    }
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
    a1_ = -2 * c / a0, a2_ = (1 - alpha) / a0;
}

double Biquad::Run(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
}

// Feedback stays below 1 for a roomSize up to 1 (0.8 gives 0.924), so the echoes die away. The
// second side's lines are 23 samples longer, which makes the sides differ.
Reverb::Reverb(double roomSize, double damping)
    : feedback_(float(0.7 + 0.28 * roomSize)), damp_(float(damping)) {
    static const int combLengths[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int allPassLengths[4] = {556, 441, 341, 225};
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 8; ++i)
            combs_[side][i].line.assign(size_t(combLengths[i] + 23 * side), 0.0f);
        for (int i = 0; i < 4; ++i)
            allPasses_[side][i].line.assign(size_t(allPassLengths[i] + 23 * side), 0.0f);
    }
}

float Reverb::RunComb(Comb& c, float x, float feedback, float damp) {
    const float out = c.line[c.pos];
    // A one-pole low-pass inside the loop: higher damp makes high frequencies fade faster with
    // each pass.
    c.store = out * (1 - damp) + c.store * damp;
    c.line[c.pos] = x + c.store * feedback;
    c.pos = (c.pos + 1) % c.line.size();
    return out;
}

float Reverb::RunAllPass(AllPass& a, float x) {
    const float delayed = a.line[a.pos];
    const float out = delayed - x;
    a.line[a.pos] = x + delayed * 0.5f;
    a.pos = (a.pos + 1) % a.line.size();
    return out;
}

// The output is reverb only, without the dry input; the first echo comes 1116 samples (about 25
// ms) later.
void Reverb::Run(float in, float& outLeft, float& outRight) {
    float out[2];
    for (int side = 0; side < 2; ++side) {
        float sum = 0;
        for (Comb& c : combs_[side])
            sum += RunComb(c, in * 0.015f, feedback_, damp_);
        for (AllPass& a : allPasses_[side])
            sum = RunAllPass(a, sum);
        out[side] = sum;
    }
    outLeft = out[0];
    outRight = out[1];
}

void Normalise(Sound& sound, double peak) {
    float top = 0;
    for (float s : sound.samples)
        top = std::max(top, std::abs(s));
    if (top <= 0)
        return;
    const float k = float(peak / top);
    for (float& s : sound.samples)
        s *= k;
}

void FadeEdges(Sound& sound, size_t fadeIn, size_t fadeOut) {
    const size_t frames = sound.Frames();
    for (size_t f = 0; f < frames; ++f) {
        double g = 1;
        if (f < fadeIn)
            g = double(f) / double(fadeIn);
        // With 100 frames and fadeOut 10, frame 91 gets 0.9 and the last 0.1. Where both fades
        // overlap, the lower gain wins.
        if (f + fadeOut > frames)
            g = std::min(g, double(frames - f) / double(fadeOut));
        for (int c = 0; c < sound.channels; ++c)
            sound.samples[f * size_t(sound.channels) + size_t(c)] *= float(g);
    }
}
