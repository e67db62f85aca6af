// Audio figures: the load time of a 1 s stereo OGG effect, the cost of one refill of a 16384-byte
// half, the mixer's cost per second of output with nine effects and one stream playing, and the
// starved halves (a half played again because its refill came late) over a minute of streaming
// while every core is kept busy.
//
// bench_audio [seconds of streaming, 60 by default]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/audio/audio_source.h"
#include "host/sound.h"
#include "host/sync.h"
#include "tests/audio/fixtures.h"

using namespace audio_test;
using Clock = std::chrono::steady_clock;

namespace {

constexpr size_t kHalfFrames = 4096;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A tone with a little noise, so that the encoder has real work and the decoder too.
std::vector<int16_t> Music(double seconds) {
    std::vector<int16_t> pcm = Tone(220, 44100, 2, seconds, 9000);
    std::vector<int16_t> high = Tone(1320, 44100, 2, seconds, 3000);
    std::mt19937 random(5);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>(pcm[i] + high[i] + static_cast<int>(random() % 2001) - 1000);
    return pcm;
}

struct Spread {
    double median, worst;
};
Spread Of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.back()};
}

void EffectLoad(const std::string& path) {
    std::vector<double> times;
    for (int i = 0; i < 20; ++i) {
        ZAudioSource source;
        auto start = Clock::now();
        bool loaded = source.LoadEffect(path.c_str(), 100, false, 1);
        times.push_back(Ms(Clock::now() - start));
        if (!loaded) {
            std::printf("effect load failed\n");
            std::exit(1);
        }
    }
    Spread s = Of(times);
    std::printf("OGG effect load, 1 s stereo (counting pass + one voice): median %.2f ms, worst "
                "%.2f ms\n",
                s.median, s.worst);
}

void Refill(const std::string& path) {
    ZAudioSource source;
    if (!source.OpenStream(path.c_str())) {
        std::printf("stream open failed\n");
        std::exit(1);
    }
    source.loop = 1;
    std::vector<double> times;
    for (int i = 0; i < 400; ++i) {
        auto start = Clock::now();
        source.RefillHalfFromOgg(i % 2);
        times.push_back(Ms(Clock::now() - start));
    }
    Spread s = Of(times);
    std::printf("refill of one 16384-byte half: median %.3f ms, worst %.3f ms (target <= 1 ms of "
                "its 93 ms)\n",
                s.median, s.worst);
}

void MixerCost(const std::string& effectPath, const std::string& musicPath) {
    std::vector<std::unique_ptr<ZAudioSource>> effects;
    for (int i = 0; i < 9; ++i) {
        effects.push_back(std::make_unique<ZAudioSource>());
        effects.back()->LoadEffect(effectPath.c_str(), 100, true, 1);
        effects.back()->Play();
    }
    ZAudioSource music;
    music.OpenStream(musicPath.c_str());
    music.StartStream(true);
    const uint32_t block = 512;
    const int blocks = 44100 * 20 / static_cast<int>(block); // 20 s of output
    std::vector<int16_t> out(block * 2);
    auto start = Clock::now();
    for (int i = 0; i < blocks; ++i)
        host::MixForTests(out.data(), block);
    double ms = Ms(Clock::now() - start);
    double perSecond = ms / (blocks * block / 44100.0);
    std::printf("mixer, 9 effects + 1 stream: %.3f ms per second of output = %.3f%% of one core "
                "(target <= 2%%)\n",
                perSecond, perSecond / 10.0);
}

uint32_t WaitForGo(void* go) {
    host::WaitForEvent(static_cast<host::Event*>(go), 10000);
    return 0;
}

// What the stream thread is given: the same host call on a thread of the same kind.
std::string StreamThreadPriority() {
    host::Event* go = host::CreateEvent(nullptr);
    host::Thread* thread = host::CreateThread(WaitForGo, go, nullptr);
    std::string outcome;
    host::RaiseThreadPriority(thread, &outcome);
    host::SignalEvent(go);
    host::CloseThread(thread);
    host::CloseEvent(go);
    return outcome;
}

// Counts the halves of a real-time recording that differ from what the refills should have
// written (the same rule as the streaming tests).
void Starvation(const std::string& path, const std::vector<int16_t>& pcm, double seconds) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> stress;
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i)
        stress.emplace_back([&stop] {
            volatile uint64_t x = 0;
            while (!stop.load(std::memory_order_relaxed))
                x = x + 1;
        });
    ZAudioSource music;
    music.OpenStream(path.c_str());
    music.level = 100;
    music.StartStream(true);
    size_t halves = static_cast<size_t>(seconds * 44100 / kHalfFrames);
    std::vector<int16_t> recording;
    {
        Pump pump(1.0);
        pump.WaitFrames((halves + 2) * kHalfFrames, seconds * 2 + 10);
        pump.Stop();
        recording = pump.Recording();
    }
    stop = true;
    for (std::thread& t : stress)
        t.join();
    // The refills, in order.
    const size_t frames = pcm.size() / 2;
    size_t cursor = 0, starved = 0, checked = 0;
    double gain = GainOf(-200);
    for (size_t k = 0; k < halves; ++k) {
        std::vector<int16_t> half(kHalfFrames * 2, 0);
        size_t n = std::min(kHalfFrames, frames - cursor);
        std::copy(pcm.begin() + 2 * cursor, pcm.begin() + 2 * (cursor + n), half.begin());
        cursor = n < kHalfFrames ? 0 : cursor + n;
        size_t base = (k + 2) * kHalfFrames * 2;
        if (base + half.size() > recording.size())
            break;
        ++checked;
        for (size_t i = 0; i < half.size(); ++i)
            if (std::abs(recording[base + i] - half[i] * gain) > 1.0) {
                ++starved;
                break;
            }
    }
    std::printf("streaming %.0f s with %u busy threads: %zu of %zu halves starved (target 0)\n",
                seconds, cores, starved, checked);
    std::printf("the stream thread's priority, as uid %u: %s\n", static_cast<unsigned>(geteuid()),
                StreamThreadPriority().c_str());
}

} // namespace

int main(int argc, char** argv) {
    double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    host::SetManualMixForTests(true);
    ZAudioSource keeper; // holds the device open for the whole run
    std::string effect = WriteFile("bench-effect.ogg", EncodeOgg(Music(1.0), 44100, 2));
    std::vector<int16_t> music = Music(7.3);
    std::vector<uint8_t> musicOgg = EncodeOgg(music, 44100, 2);
    std::string musicPath = WriteFile("bench-music.ogg", musicOgg);
    std::vector<int16_t> decoded = DecodeOgg(musicOgg, nullptr, nullptr);
    EffectLoad(effect);
    Refill(musicPath);
    MixerCost(effect, musicPath);
    Starvation(musicPath, decoded, seconds);
    return 0;
}
