// Finds a sound in the game's mixed output, as SDL's disk audio driver wrote it (44100 Hz,
// 16-bit stereo, no header).
//
//   sound_probe <mix file> <sound file> <from s> <to s> [template s] [template start s|loudest]
//               [plain]
//
// The sound (OGG or PCM WAV) is decoded and turned to mono at the output rate; <template s>
// seconds of it (default 0.25) from <template start s> (default: its loudest stretch) are slid
// over the mix so that the sound's start lies between <from s> and <to s>. Prints the best
// normalised correlation and where the sound starts there: "peak 0.87 at 12.345 s".
// Everything else in the mix (music, other effects) is uncorrelated with the sound and only
// lowers the peak. Both are compared as first differences (see Emphasise) unless "plain" is
// given, which suits a music track better.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

namespace {

constexpr double kOutputRate = 44100.0;

struct Pcm {
    std::vector<float> mono;
    double rate = 0;
};

std::vector<uint8_t> ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

bool DecodeOgg(const char* path, Pcm& out) {
    OggVorbis_File file;
    if (ov_fopen(path, &file) != 0)
        return false;
    vorbis_info* info = ov_info(&file, -1);
    int channels = info->channels;
    out.rate = static_cast<double>(info->rate);
    std::vector<int16_t> block(8192);
    int section = 0;
    long got;
    std::vector<int16_t> all;
    while ((got = ov_read(&file, reinterpret_cast<char*>(block.data()), 16384, 0, 2, 1, &section)) >
           0)
        all.insert(all.end(), block.begin(), block.begin() + got / 2);
    ov_clear(&file);
    for (size_t i = 0; i + channels <= all.size(); i += channels) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += all[i + c];
        out.mono.push_back(sum / channels);
    }
    return true;
}

uint32_t Le(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

bool DecodeWav(const char* path, Pcm& out) {
    std::vector<uint8_t> b = ReadAll(path);
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0)
        return false;
    int channels = 0, bits = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t length = Le(&b[at + 4], 4);
        size_t body = at + 8;
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && body + 16 <= b.size()) {
            channels = static_cast<int>(Le(&b[body + 2], 2));
            out.rate = Le(&b[body + 4], 4);
            bits = static_cast<int>(Le(&b[body + 14], 2));
        } else if (std::memcmp(&b[at], "data", 4) == 0 && channels > 0) {
            size_t end = std::min(b.size(), body + length);
            size_t frame = static_cast<size_t>(channels * bits / 8);
            for (size_t i = body; i + frame <= end; i += frame) {
                float sum = 0;
                for (int c = 0; c < channels; ++c)
                    sum += bits == 8
                               ? (static_cast<float>(b[i + c]) - 128.0f) * 256.0f
                               : static_cast<float>(static_cast<int16_t>(Le(&b[i + 2 * c], 2)));
                out.mono.push_back(sum / channels);
            }
            return true;
        }
        at = body + length + (length & 1);
    }
    return false;
}

// Linear interpolation to the output rate, as the mixer converts.
std::vector<float> ToOutputRate(const Pcm& in) {
    std::vector<float> out;
    if (in.mono.empty())
        return out;
    double step = in.rate / kOutputRate;
    for (double pos = 0; pos + 1 < in.mono.size(); pos += step) {
        size_t i = static_cast<size_t>(pos);
        double f = pos - i;
        out.push_back(static_cast<float>(in.mono[i] * (1 - f) + in.mono[i + 1] * f));
    }
    return out;
}

// First differences: the tracks are mostly low notes, the effects' clicks and hisses are not,
// so looking at the changes brings an effect out of the music.
void Emphasise(std::vector<float>& s) {
    for (size_t i = s.size(); i-- > 1;)
        s[i] -= 0.95f * s[i - 1];
    if (!s.empty())
        s[0] *= 0.05f;
}

// The start of the n samples with the most energy (searched in steps of 10 ms).
size_t LoudestStretch(const std::vector<float>& s, size_t n) {
    if (s.size() <= n)
        return 0;
    size_t step = static_cast<size_t>(kOutputRate / 100), best = 0;
    double bestEnergy = -1;
    for (size_t at = 0; at + n <= s.size(); at += step) {
        double e = 0;
        for (size_t i = at; i < at + n; ++i)
            e += double(s[i]) * s[i];
        if (e > bestEnergy) {
            bestEnergy = e;
            best = at;
        }
    }
    return best;
}

std::vector<float> ReadMix(const char* path) {
    std::vector<uint8_t> raw = ReadAll(path);
    std::vector<float> mono(raw.size() / 4);
    for (size_t i = 0; i < mono.size(); ++i) {
        int16_t l, r;
        std::memcpy(&l, &raw[4 * i], 2);
        std::memcpy(&r, &raw[4 * i + 2], 2);
        mono[i] = (static_cast<float>(l) + static_cast<float>(r)) / 2.0f;
    }
    return mono;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: sound_probe <mix> <sound> <from s> <to s> [template s] "
                             "[template start s]\n");
        return 2;
    }
    Pcm sound;
    std::string name = argv[2];
    bool ogg = name.size() > 4 && name.compare(name.size() - 4, 4, ".ogg") == 0;
    if (!(ogg ? DecodeOgg(argv[2], sound) : DecodeWav(argv[2], sound))) {
        std::fprintf(stderr, "cannot decode %s\n", argv[2]);
        return 2;
    }
    std::vector<float> sample = ToOutputRate(sound);
    bool plain = argc > 7 && std::strcmp(argv[7], "plain") == 0;
    if (!plain)
        Emphasise(sample);
    double templateSeconds = argc > 5 ? std::atof(argv[5]) : 0.25;
    size_t wanted = static_cast<size_t>(templateSeconds * kOutputRate);
    size_t skip = argc > 6 && std::strcmp(argv[6], "loudest") != 0
                      ? static_cast<size_t>(std::atof(argv[6]) * kOutputRate)
                      : LoudestStretch(sample, wanted);
    if (skip >= sample.size()) {
        std::fprintf(stderr, "the sound is shorter than the template's start\n");
        return 2;
    }
    size_t n = std::min(sample.size() - skip, wanted);
    std::vector<float> t(sample.begin() + skip, sample.begin() + skip + n);
    double tNorm = 0;
    for (float v : t)
        tNorm += double(v) * v;
    tNorm = std::sqrt(tNorm);

    std::vector<float> mix = ReadMix(argv[1]);
    if (!plain)
        Emphasise(mix);
    long from = std::max(0L, std::lround(std::atof(argv[3]) * kOutputRate) + long(skip));
    long to = std::lround(std::atof(argv[4]) * kOutputRate) + long(skip);
    to = std::min<long>(to, static_cast<long>(mix.size()) - static_cast<long>(n));
    double best = 0;
    long bestLag = -1;
    // Energy of the mix under the template, kept as a running sum.
    double energy = 0;
    if (from <= to)
        for (size_t i = 0; i < n; ++i)
            energy += double(mix[from + i]) * mix[from + i];
    for (long lag = from; lag <= to; ++lag) {
        if (lag > from) {
            double out = mix[lag - 1], in = mix[lag + n - 1];
            energy += in * in - out * out;
        }
        if (energy <= 1e-3 || tNorm <= 1e-3)
            continue;
        double dot = 0;
        const float* m = &mix[lag];
        for (size_t i = 0; i < n; ++i)
            dot += double(t[i]) * m[i];
        double r = dot / (tNorm * std::sqrt(energy));
        if (r > best) {
            best = r;
            bestLag = lag;
        }
    }
    std::printf("peak %.3f at %.3f s (mix %.3f s long)\n", best,
                bestLag < 0 ? -1.0 : (bestLag - long(skip)) / kOutputRate,
                mix.size() / kOutputRate);
    return 0;
}
