/*
 * Creates PCM sound buffers and carries out the calls made on them: lock, play, stop, position,
 * volume, rate and notification. No sound is produced here: the methods read or change a
 * BufferState under the mixer's mutex, and the mixer picks the new state up when it fills its next
 * block. Sample data goes through Lock, which hands out a copy, and Unlock, which writes the copy
 * back. A buffer counts as a user of the output before it enters the mixer's list, and it leaves
 * the list before it is freed. Reference counts are atomics outside the mutex, and a notify object
 * holds one reference on its buffer.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "host/sound.h"
#include "host/sound_internal.h"

namespace host {

using sound::BufferState;
using sound::TheMixer;

namespace {

// Takes mono or stereo PCM of 8 or 16 bits, and only when the derived fields agree with the basic
// ones. Stereo 16-bit at 44100 must say blockAlign 2 * 16 / 8 = 4 and avgBytesPerSec 44100 * 4 =
// 176400. The mixer steps through the data by blockAlign, so a value that did not match the sample
// layout would make it read the wrong bytes.
bool FormatAccepted(const WaveFormatEx& format) {
    if (format.formatTag != kWaveFormatPcm)
        return false;
    if (format.channels != 1 && format.channels != 2)
        return false;
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        return false;
    if (format.blockAlign != format.channels * format.bitsPerSample / 8)
        return false;
    if (format.samplesPerSec < kFrequencyMin || format.samplesPerSec > kFrequencyMax)
        return false;
    return format.avgBytesPerSec == format.samplesPerSec * format.blockAlign;
}

// Turns a volume in hundredths of a decibel into a linear factor: 0 gives 1.0, -600 gives about
// 0.5 and -2000 gives 0.1. The bottom of the range is cut to exact silence, which the power alone
// would never reach.
float GainOf(int32_t volume) {
    if (volume <= kVolumeMin)
        return 0.0f;
    return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

} // namespace

// Checks everything that can be refused cheaply before it allocates. *out is cleared first, so the
// later failures leave the caller with null and not with a stale pointer.
SoundResult SoundDevice::CreateSoundBuffer(const SoundBufferDesc* desc, SoundBuffer** out,
                                           void* outer) {
    if (out == nullptr)
        return kSoundErrInvalidParam;
    *out = nullptr;
    if (outer != nullptr)
        return kSoundErrNoAggregation;
    if (desc == nullptr || desc->size != sizeof(SoundBufferDesc) || desc->format == nullptr)
        return kSoundErrInvalidParam;
    if (desc->bufferBytes < kBufferBytesMin || desc->bufferBytes > kBufferBytesMax)
        return kSoundErrInvalidParam;
    {
        // The device must have had SetCooperativeLevel called on it. The lock covers just this
        // test: AddUser below takes the same mutex, which is not recursive.
        std::lock_guard<std::mutex> guard(TheMixer().mutex);
        if (!impl->cooperative)
            return kSoundErrInvalidCall;
    }
    // Only the PCM part of the record is read: a record taken from a file may end there.
    WaveFormatEx format;
    std::memcpy(&format, desc->format, kPcmFormatRecordBytes);
    if (!FormatAccepted(format))
        return kSoundErrBadFormat;

    SoundBuffer::Impl* buffer = new (std::nothrow) SoundBuffer::Impl;
    if (buffer == nullptr)
        return kSoundErrOutOfMemory;
    BufferState& state = buffer->state;
    // The nothrow new covers the Impl alone; the vector still reports a failed allocation by
    // throwing, which is turned into a result code here.
    try {
        state.data.assign(desc->bufferBytes, 0);
    } catch (...) {
        delete buffer;
        return kSoundErrOutOfMemory;
    }
    state.flags = desc->flags;
    state.channels = format.channels;
    state.bitsPerSample = format.bitsPerSample;
    state.blockAlign = format.blockAlign;
    state.formatRate = format.samplesPerSec;
    state.frequency = format.samplesPerSec;
    // Whole frames only: 1001 bytes with a blockAlign of 4 give 250 frames, and the odd byte is
    // never played.
    state.frames = desc->bufferBytes / format.blockAlign;
    // The face handed to the caller lives inside the Impl and points back at it, so the two are
    // freed together.
    buffer->face.impl = buffer;

    // The buffer is not in the mixer's list yet, so deleting it is all the undoing a failure
    // needs.
    if (!sound::AddUser(false)) {
        delete buffer;
        return kSoundErrNoDriver;
    }
    {
        std::lock_guard<std::mutex> guard(TheMixer().mutex);
        TheMixer().buffers.push_back(buffer);
    }
    *out = &buffer->face;
    return kSoundOk;
}

// Copies the asked range into a staging block and hands out pointers into that, so the mixer goes
// on playing the old data until Unlock. A range that runs over the end continues at the start of
// the buffer as a second part. Several locks may be open at once, each with its own staging block.
SoundResult SoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** ptr1, uint32_t* bytes1,
                              void** ptr2, uint32_t* bytes2, uint32_t flags) {
    if (ptr1 == nullptr || bytes1 == nullptr)
        return kSoundErrInvalidParam;
    std::lock_guard<std::mutex> guard(TheMixer().mutex);
    BufferState& state = impl->state;
    const uint32_t size = static_cast<uint32_t>(state.data.size());
    if (state.lost)
        return kSoundErrBufferLost;
    // A test can ask for the next few locks to fail. The lost check comes first, so a lock refused
    // for a lost buffer does not use up the count.
    if (TheMixer().failLocks > 0) {
        TheMixer().failLocks -= 1;
        return kSoundErrOutOfMemory;
    }
    if (flags & kLockFromWriteCursor)
        offset = sound::PlayCursorLocked(state);
    if (flags & kLockEntireBuffer)
        bytes = size;
    // Keeps size - offset below from reaching zero or wrapping round.
    if (offset >= size || bytes == 0 || bytes > size)
        return kSoundErrInvalidParam;
    // With a size of 1000, an offset of 900 and 300 bytes asked for, first is min(300, 100) = 100
    // and second is the remaining 200, taken from byte 0. A caller that passes no ptr2 gets the
    // first part only.
    uint32_t first = std::min(bytes, size - offset);
    uint32_t second = (ptr2 != nullptr) ? bytes - first : 0;
    sound::Staging staging;
    staging.bytes.reset(new (std::nothrow) uint8_t[first + second]);
    if (!staging.bytes)
        return kSoundErrOutOfMemory;
    staging.offset = offset;
    staging.bytes1 = first;
    staging.bytes2 = second;
    std::memcpy(staging.bytes.get(), state.data.data() + offset, first);
    std::memcpy(staging.bytes.get() + first, state.data.data(), second);
    *ptr1 = staging.bytes.get();
    *bytes1 = first;
    if (ptr2 != nullptr) {
        *ptr2 = second > 0 ? staging.bytes.get() + first : nullptr;
        if (bytes2 != nullptr)
            *bytes2 = second;
    }
    // Moving the staging record moves just its owning pointer. The bytes stay where they are, so
    // ptr1 remains valid and is the key by which Unlock finds the record.
    state.locks.push_back(std::move(staging));
    return kSoundOk;
}

// Finds the lock by the first pointer that Lock returned; an unknown pointer, or one already
// unlocked, is refused. On a lost buffer the written data is dropped, yet the lock is still closed
// and the call succeeds.
SoundResult SoundBuffer::Unlock(void* ptr1, uint32_t bytes1, void* ptr2, uint32_t bytes2) {
    std::lock_guard<std::mutex> guard(TheMixer().mutex);
    BufferState& state = impl->state;
    auto found = std::find_if(state.locks.begin(), state.locks.end(),
                              [ptr1](const sound::Staging& s) { return s.bytes.get() == ptr1; });
    if (found == state.locks.end())
        return kSoundErrInvalidParam;
    // Only what was written back (at most what was locked) reaches the buffer.
    uint32_t first = std::min(bytes1, found->bytes1);
    // ptr2 only says whether the second part is written back; the bytes themselves come from the
    // staging block.
    uint32_t second = (ptr2 != nullptr) ? std::min(bytes2, found->bytes2) : 0;
    if (!state.lost) {
        std::memcpy(state.data.data() + found->offset, found->bytes.get(), first);
        // The second part begins at found->bytes1, the length that was locked, even when the
        // caller wrote back fewer bytes of the first part.
        std::memcpy(state.data.data(), found->bytes.get() + found->bytes1, second);
    }
    state.locks.erase(found);
    return kSoundOk;
}

// Starts from the stored position, so play resumes where Stop left it. On a buffer already playing
// only the looping choice changes.
SoundResult SoundBuffer::Play(uint32_t reserved, uint32_t /*priority*/, uint32_t flags) {
    if (reserved != 0)
        return kSoundErrInvalidParam;
    std::lock_guard<std::mutex> guard(TheMixer().mutex);
    BufferState& state = impl->state;
    if (state.lost)
        return kSoundErrBufferLost;
    state.playing = true;
    state.looping = (flags & kPlayLooping) != 0;
    return kSoundOk;
}

// Keeps the position. Stop notifications go out only when play was really running, so a second
// Stop signals nothing.
SoundResult SoundBuffer::Stop() {
    std::lock_guard<std::mutex> guard(TheMixer().mutex);
    BufferState& state = impl->state;
    if (state.playing) {
        state.playing = false;
        sound::SignalStopLocked(state);
    }
    return kSoundOk;
}

// Either pointer may be null. With play at byte 1000 and a blockAlign of 4 the write cursor is
// 1000 + 512 * 4 = 3048, which in a 3000-byte buffer wraps to 48.
SoundResult SoundBuffer::GetCurrentPosition(uint32_t* playCursor, uint32_t* writeCursor) {
    std::lock_guard<std::mutex> guard(TheMixer().mutex);
    const BufferState& state = impl->state;
    uint32_t play = sound::PlayCursorLocked(state);
    if (playCursor != nullptr)
        *playCursor = play;
    if (writeCursor != nullptr) {
        // Writes are safe one output block ahead of play.
        uint64_t ahead = play + static_cast<uint64_t>(sound::kDeviceBlockFrames) * state.blockAlign;
        *writeCursor = static_cast<uint32_t>(ahead % state.data.size());
    }
    return kSoundOk;
}

SoundResult SoundBuffer::SetCurrentPosition(uint32_t position) {
    std::lock_guard<std::mutex> guard(TheMixer().mutex);
    BufferState& state = impl->state;
    if (position >= state.data.size())
        return kSoundErrInvalidParam;
    // Rounds down to a whole frame and clears the fraction: byte 1003 with a blockAlign of 4
    // becomes frame 250, which is then reported as byte 1000.
    state.position = static_cast<uint64_t>(position / state.blockAlign) << 32;
    return kSoundOk;
}

// The looping flag outlives Stop in the state, so it is reported only together with playing.
SoundResult SoundBuffer::GetStatus(uint32_t* status) {
    if (status == nullptr)
        return kSoundErrInvalidParam;
    std::lock_guard<std::mutex> guard(TheMixer().mutex);
    const BufferState& state = impl->state;
    *status = (state.playing ? kStatusPlaying : 0) | (state.lost ? kStatusBufferLost : 0) |
              (state.playing && state.looping ? kStatusLooping : 0);
    return kSoundOk;
}

SoundResult SoundBuffer::SetVolume(int32_t volume) {
    std::lock_guard<std::mutex> guard(TheMixer().mutex);
    BufferState& state = impl->state;
    if (!(state.flags & kBufferCtrlVolume))
        return kSoundErrControlUnavailable;
    if (volume < kVolumeMin || volume > kVolumeMax)
        return kSoundErrInvalidParam;
    state.volume = volume;
    // The mixer reads the gain alone, so the power is worked out once per change and not for each
    // block. Volume and gain must be set together.
    state.gain = GainOf(volume);
    return kSoundOk;
}

SoundResult SoundBuffer::GetVolume(int32_t* volume) {
    if (volume == nullptr)
        return kSoundErrInvalidParam;
    std::lock_guard<std::mutex> guard(TheMixer().mutex);
    if (!(impl->state.flags & kBufferCtrlVolume))
        return kSoundErrControlUnavailable;
    *volume = impl->state.volume;
    return kSoundOk;
}

// Changes the speed at which the mixer steps through the data: 22050 against an output of 44100
// advances half a frame per output frame. kFrequencyOriginal is replaced by the format's rate
// before the range check.
SoundResult SoundBuffer::SetFrequency(uint32_t frequency) {
    std::lock_guard<std::mutex> guard(TheMixer().mutex);
    BufferState& state = impl->state;
    if (!(state.flags & kBufferCtrlFrequency))
        return kSoundErrControlUnavailable;
    if (frequency == kFrequencyOriginal)
        frequency = state.formatRate;
    if (frequency < kFrequencyMin || frequency > kFrequencyMax)
        return kSoundErrInvalidParam;
    state.frequency = frequency;
    return kSoundOk;
}

SoundResult SoundBuffer::GetFrequency(uint32_t* frequency) {
    if (frequency == nullptr)
        return kSoundErrInvalidParam;
    std::lock_guard<std::mutex> guard(TheMixer().mutex);
    if (!(impl->state.flags & kBufferCtrlFrequency))
        return kSoundErrControlUnavailable;
    *frequency = impl->state.frequency;
    return kSoundOk;
}

// Does nothing to a buffer that is not lost. Play is not started again; the owner must call Play
// once the data is rewritten.
SoundResult SoundBuffer::Restore() {
    std::lock_guard<std::mutex> guard(TheMixer().mutex);
    BufferState& state = impl->state;
    if (state.lost) {
        // The memory comes back, its content does not: the owner writes it again.
        std::fill(state.data.begin(), state.data.end(), 0);
        state.lost = false;
    }
    return kSoundOk;
}

// Works only on a buffer created with position notification. Each call makes a new object, but the
// positions themselves are kept in the buffer's state.
SoundResult SoundBuffer::QueryNotify(SoundNotify** out) {
    if (out == nullptr)
        return kSoundErrInvalidParam;
    *out = nullptr;
    {
        std::lock_guard<std::mutex> guard(TheMixer().mutex);
        if (!(impl->state.flags & kBufferCtrlPositionNotify))
            return kSoundErrNoInterface;
    }
    SoundNotify::Impl* notify = new (std::nothrow) SoundNotify::Impl;
    if (notify == nullptr)
        return kSoundErrOutOfMemory;
    notify->face.impl = notify;
    notify->buffer = this;
    // Balanced by the Release at the end of SoundNotify::Release; it keeps the notify object's
    // buffer pointer valid.
    AddRef();
    *out = &notify->face;
    return kSoundOk;
}

uint32_t SoundBuffer::AddRef() {
    return impl->refs.fetch_add(1) + 1;
}

// The last reference takes the buffer out of the mixer's list under the lock, so no later block
// can touch it, and only then frees it. The events are swapped out and closed after the lock is
// dropped.
uint32_t SoundBuffer::Release() {
    uint32_t left = impl->refs.fetch_sub(1) - 1;
    if (left != 0)
        return left;
    std::vector<PositionNotify> notes;
    {
        sound::Mixer& mixer = TheMixer();
        std::lock_guard<std::mutex> guard(mixer.mutex);
        mixer.buffers.erase(std::remove(mixer.buffers.begin(), mixer.buffers.end(), impl),
                            mixer.buffers.end());
        notes.swap(impl->state.notes);
    }
    for (const PositionNotify& note : notes)
        CloseEvent(note.event);
    // The face is part of impl, so this object is gone after the delete and nothing below may use
    // a member.
    delete impl;
    sound::ReleaseUser(false);
    return 0;
}

// Replaces the whole list; a count of 0 clears it. The buffer must not be playing.
SoundResult SoundNotify::SetNotificationPositions(uint32_t count, const PositionNotify* positions) {
    if (count > 0 && positions == nullptr)
        return kSoundErrInvalidParam;
    std::vector<PositionNotify> old;
    {
        std::lock_guard<std::mutex> guard(TheMixer().mutex);
        BufferState& state = impl->buffer->impl->state;
        if (state.playing)
            return kSoundErrInvalidCall;
        // Every entry is checked before the list is touched, so a refused call leaves the old
        // positions in force.
        for (uint32_t i = 0; i < count; ++i) {
            bool inside = positions[i].offset < state.data.size() ||
                          positions[i].offset == sound::kStopOffset;
            if (!inside || positions[i].event == nullptr)
                return kSoundErrInvalidParam;
        }
        old.swap(state.notes);
        // The buffer holds each event open itself, so closing the caller's handle early can
        // never leave the mixer signalling a freed event.
        for (uint32_t i = 0; i < count; ++i)
            state.notes.push_back({positions[i].offset, RetainEvent(positions[i].event)});
    }
    // Old events are closed after the new ones are retained, so an event in both lists never drops
    // to zero holds in between.
    for (const PositionNotify& note : old)
        CloseEvent(note.event);
    return kSoundOk;
}

uint32_t SoundNotify::AddRef() {
    return impl->refs.fetch_add(1) + 1;
}

uint32_t SoundNotify::Release() {
    uint32_t left = impl->refs.fetch_sub(1) - 1;
    if (left == 0) {
        // The positions go with the interface that set them, and with them the buffer's hold
        // on their events: events made again under the same names start fresh.
        SoundBuffer* buffer = impl->buffer;
        std::vector<PositionNotify> notes;
        {
            std::lock_guard<std::mutex> guard(TheMixer().mutex);
            notes.swap(buffer->impl->state.notes);
        }
        for (const PositionNotify& note : notes)
            CloseEvent(note.event);
        delete impl;
        // Comes last because it may free the buffer whose list was just emptied. The pointer was
        // copied to a local, as impl is already gone.
        buffer->Release();
    }
    return left;
}

} // namespace host
