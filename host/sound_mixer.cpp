#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/sound_internal.h"

namespace host::sound {

namespace {

constexpr uint64_t kOne = uint64_t{1} << 32;

// One frame of a buffer as left and right in 16-bit units.
inline void ReadFrame(const BufferState& state, uint32_t frame, float& left, float& right) {
    const uint8_t* p = state.data.data() + static_cast<size_t>(frame) * state.blockAlign;
    if (state.bitsPerSample == 16) {
        int16_t l;
        std::memcpy(&l, p, 2);
        int16_t r = l;
        if (state.channels == 2)
            std::memcpy(&r, p + 2, 2);
        left = l;
        right = r;
    } else {
        left = static_cast<float>((p[0] - 128) * 256);
        right = state.channels == 2 ? static_cast<float>((p[1] - 128) * 256) : left;
    }
}

// Signals every notification whose offset play passes on its way from byte `from` over
// `advanced` more bytes (an offset equal to `from` is passed only after a whole turn).
void SignalPassedLocked(BufferState& state, uint32_t from, uint64_t advanced) {
    const uint64_t size = state.data.size();
    for (const PositionNotify& note : state.notes) {
        if (note.offset == kStopOffset)
            continue;
        uint64_t target = note.offset > from ? note.offset : note.offset + size;
        if (target <= from + advanced)
            SignalEvent(note.event);
    }
}

// Mixes one buffer into the accumulator; stops it at its end unless it loops.
void MixBufferLocked(BufferState& state, float* accumulator, uint32_t frames) {
    if (state.frames == 0) {
        state.playing = false;
        state.position = 0;
        SignalStopLocked(state);
        return;
    }
    const uint64_t end = static_cast<uint64_t>(state.frames) << 32;
    const uint64_t step = (static_cast<uint64_t>(state.frequency) << 32) / kOutputRate;
    const uint32_t fromByte = PlayCursorLocked(state);
    const float gain = state.gain;
    uint64_t position = state.position;
    uint64_t wraps = 0;
    bool ended = false;
    for (uint32_t i = 0; i < frames; ++i) {
        uint32_t frame = static_cast<uint32_t>(position >> 32);
        float left, right;
        ReadFrame(state, frame, left, right);
        uint32_t fraction = static_cast<uint32_t>(position);
        if (fraction != 0) {
            uint32_t next = frame + 1;
            float nextLeft = left, nextRight = right;
            if (next < state.frames)
                ReadFrame(state, next, nextLeft, nextRight);
            else if (state.looping)
                ReadFrame(state, 0, nextLeft, nextRight);
            float t = static_cast<float>(fraction) * (1.0f / 4294967296.0f);
            left += (nextLeft - left) * t;
            right += (nextRight - right) * t;
        }
        accumulator[2 * i] += left * gain;
        accumulator[2 * i + 1] += right * gain;
        position += step;
        if (position >= end) {
            if (!state.looping) {
                ended = true;
                break;
            }
            wraps += position / end;
            position %= end;
        }
    }
    // The whole frames play moved over, counted from where it started and where it stands now:
    // the fractions of the steps add up, so a frame can be passed in a block whose steps'
    // whole parts alone would not reach it.
    uint64_t advancedFrames = wraps * state.frames + (position >> 32) - fromByte / state.blockAlign;
    uint64_t advancedBytes = advancedFrames * state.blockAlign;
    if (ended) {
        advancedBytes = state.data.size() - fromByte;
        state.playing = false;
        state.position = 0;
    } else {
        state.position = position;
    }
    SignalPassedLocked(state, fromByte, advancedBytes);
    if (ended)
        SignalStopLocked(state);
}

} // namespace

uint32_t PlayCursorLocked(const BufferState& state) {
    return static_cast<uint32_t>(state.position >> 32) * state.blockAlign;
}

void SignalStopLocked(BufferState& state) {
    for (const PositionNotify& note : state.notes)
        if (note.offset == kStopOffset)
            SignalEvent(note.event);
}

void MixLocked(Mixer& mixer, int16_t* out, uint32_t frames) {
    std::vector<float>& accumulator = mixer.accumulator;
    accumulator.assign(static_cast<size_t>(frames) * kOutputChannels, 0.0f);
    for (SoundBuffer::Impl* buffer : mixer.buffers) {
        BufferState& state = buffer->state;
        if (state.playing && !state.lost)
            MixBufferLocked(state, accumulator.data(), frames);
    }
    for (size_t i = 0; i < accumulator.size(); ++i) {
        float v = std::clamp(accumulator[i], -32768.0f, 32767.0f);
        out[i] = static_cast<int16_t>(std::lrint(v));
    }
    if (mixer.tap != nullptr)
        mixer.tap(out, frames, mixer.tapUser);
}

} // namespace host::sound
