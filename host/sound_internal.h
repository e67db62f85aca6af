#pragma once
// Shared inside the sound stand-in only: the one mixer and the state of its buffers. Every field
// below is guarded by Mixer::mutex.

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "host/sound.h"

namespace host::sound {

constexpr uint32_t kOutputRate = 44100;
constexpr uint32_t kOutputChannels = 2;
constexpr uint16_t kDeviceBlockFrames = 512;
constexpr uint32_t kStopOffset = 0xFFFFFFFFu; // a notification when play stops

struct Staging {
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t offset;
    uint32_t bytes1;
    uint32_t bytes2;
};

struct BufferState {
    uint32_t flags = 0;
    uint16_t channels = 0;
    uint16_t bitsPerSample = 0;
    uint16_t blockAlign = 0;
    uint32_t formatRate = 0;
    uint32_t frequency = 0; // current rate: the format's unless set
    std::vector<uint8_t> data;
    uint32_t frames = 0;
    bool playing = false;
    bool looping = false;
    bool lost = false;
    uint64_t position = 0; // in frames, 32.32 fixed point
    int32_t volume = 0;
    float gain = 1.0f;
    std::vector<PositionNotify> notes; // each event retained by the buffer
    std::vector<Staging> locks;
};

struct Mixer {
    std::mutex mutex;
    std::vector<SoundBuffer::Impl*> buffers;
    SDL_AudioDeviceID sdlDevice = 0;
    bool manual = false;
    bool open = false;
    int devices = 0; // device objects alive
    int users = 0;   // devices and buffers alive: the output closes when this reaches 0
    MixTap tap = nullptr;
    void* tapUser = nullptr;
    int failLocks = 0; // locks still to refuse (tests)
    std::vector<float> accumulator;
};

Mixer& TheMixer();
// Devices and buffers are the mixer's users: the first opens the output (false when it cannot
// be opened), the last one released closes it. Not called with the mixer's lock held.
bool AddUser(bool device);
void ReleaseUser(bool device);

// With the lock held: mixes frames of stereo output from every playing buffer and signals
// the events whose positions play passes.
void MixLocked(Mixer& mixer, int16_t* out, uint32_t frames);
void SignalStopLocked(BufferState& state);
// The byte offset of play in a buffer.
uint32_t PlayCursorLocked(const BufferState& state);

} // namespace host::sound

namespace host {

struct SoundDevice::Impl {
    SoundDevice face;
    std::atomic<uint32_t> refs{1};
    bool cooperative = false; // guarded by the mixer's lock
};

struct SoundBuffer::Impl {
    SoundBuffer face;
    std::atomic<uint32_t> refs{1};
    sound::BufferState state; // guarded by the mixer's lock
};

struct SoundNotify::Impl {
    SoundNotify face;
    std::atomic<uint32_t> refs{1};
    SoundBuffer* buffer = nullptr; // retained while this interface lives
};

} // namespace host
