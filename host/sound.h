#pragma once

#include <cstdint>

#include "host/sync.h"

// The sound device: a software mixer of secondary buffers over one SDL audio device
// (44100 Hz, stereo, signed 16-bit). The objects behave like the device, buffer and notification
// interfaces the audio code was written against; every call takes the mixer's own lock, so
// callers on several threads need no locks of their own.
namespace host {

struct WindowObject; // host/window.h

using SoundResult = int32_t;
constexpr SoundResult kSoundOk = 0;
constexpr SoundResult kSoundErrGeneric = static_cast<SoundResult>(0x80004005u);
constexpr SoundResult kSoundErrInvalidParam = static_cast<SoundResult>(0x80070057u);
constexpr SoundResult kSoundErrOutOfMemory = static_cast<SoundResult>(0x8007000Eu);
constexpr SoundResult kSoundErrNoInterface = static_cast<SoundResult>(0x80004002u);
constexpr SoundResult kSoundErrBadFormat = static_cast<SoundResult>(0x88780064u);
constexpr SoundResult kSoundErrControlUnavailable = static_cast<SoundResult>(0x8878001Eu);
constexpr SoundResult kSoundErrInvalidCall = static_cast<SoundResult>(0x88780032u);
constexpr SoundResult kSoundErrBufferLost = static_cast<SoundResult>(0x88780096u);
constexpr SoundResult kSoundErrNoDriver = static_cast<SoundResult>(0x88780078u);
constexpr SoundResult kSoundErrNoAggregation = static_cast<SoundResult>(0x80040110u);
constexpr bool SoundFailed(SoundResult r) {
    return r < 0;
}

// Capability flags, cooperative levels, speaker configuration.
constexpr uint32_t kCapsEmulatedDriver = 0x20;
constexpr uint32_t kCoopPriority = 2;
constexpr uint32_t kSpeakerStereo = 4;

// Buffer creation flags.
constexpr uint32_t kBufferLocSoftware = 0x8;
constexpr uint32_t kBufferCtrlFrequency = 0x20;
constexpr uint32_t kBufferCtrlVolume = 0x80;
constexpr uint32_t kBufferCtrlPositionNotify = 0x100;
constexpr uint32_t kBufferGlobalFocus = 0x8000;

// Lock and play flags.
constexpr uint32_t kLockFromWriteCursor = 0x1;
constexpr uint32_t kLockEntireBuffer = 0x2;
constexpr uint32_t kPlayLooping = 0x1;

// Volume in hundredths of a decibel; frequency limits in Hz.
constexpr int32_t kVolumeMin = -10000;
constexpr int32_t kVolumeMax = 0;
constexpr uint32_t kFrequencyMin = 100;
constexpr uint32_t kFrequencyMax = 200000;
constexpr uint32_t kFrequencyOriginal = 0;
constexpr uint32_t kBufferBytesMin = 4;
constexpr uint32_t kBufferBytesMax = 0x0FFFFFFF;

constexpr uint16_t kWaveFormatPcm = 1;

// A wave format record as stored in WAV files: byte-aligned, so it can be read in place from a
// file's bytes. Only the first 16 bytes (up to bitsPerSample) are read for PCM.
#pragma pack(push, 1)
struct WaveFormatEx {
    uint16_t formatTag;
    uint16_t channels;
    uint32_t samplesPerSec;
    uint32_t avgBytesPerSec;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
    uint16_t extraBytes;
};
#pragma pack(pop)
constexpr uint32_t kPcmFormatRecordBytes = 16;

struct SoundCaps {
    uint32_t size; // sizeof(SoundCaps)
    uint32_t flags;
    uint32_t reserved[22];
};

struct SoundBufferDesc {
    uint32_t size; // sizeof(SoundBufferDesc)
    uint32_t flags;
    uint32_t bufferBytes;
    uint32_t reserved;
    const WaveFormatEx* format;
};

struct PositionNotify {
    uint32_t offset;
    Event* event;
};

class SoundBuffer;
class SoundNotify;

class SoundDevice {
  public:
    SoundResult GetCaps(SoundCaps* caps);
    SoundResult SetCooperativeLevel(WindowObject* window, uint32_t level);
    SoundResult SetSpeakerConfig(uint32_t config);
    SoundResult CreateSoundBuffer(const SoundBufferDesc* desc, SoundBuffer** out, void* outer);
    uint32_t AddRef();
    uint32_t Release();

    struct Impl;
    Impl* impl;
};

class SoundBuffer {
  public:
    SoundResult Lock(uint32_t offset, uint32_t bytes, void** ptr1, uint32_t* bytes1, void** ptr2,
                     uint32_t* bytes2, uint32_t flags);
    SoundResult Unlock(void* ptr1, uint32_t bytes1, void* ptr2, uint32_t bytes2);
    SoundResult Play(uint32_t reserved, uint32_t priority, uint32_t flags);
    SoundResult Stop();
    SoundResult GetCurrentPosition(uint32_t* playCursor, uint32_t* writeCursor);
    SoundResult SetCurrentPosition(uint32_t position);
    SoundResult GetStatus(uint32_t* status); // bit 0 playing, bit 1 buffer lost, bit 2 looping
    SoundResult SetVolume(int32_t volume);
    SoundResult GetVolume(int32_t* volume);
    SoundResult SetFrequency(uint32_t frequency);
    SoundResult GetFrequency(uint32_t* frequency);
    SoundResult Restore();
    // The position-notification interface of this buffer; refused unless the buffer was created
    // with kBufferCtrlPositionNotify.
    SoundResult QueryNotify(SoundNotify** out);
    uint32_t AddRef();
    uint32_t Release();

    struct Impl;
    Impl* impl;
};

constexpr uint32_t kStatusPlaying = 0x1;
constexpr uint32_t kStatusBufferLost = 0x2;
constexpr uint32_t kStatusLooping = 0x4;

class SoundNotify {
  public:
    // Events signalled from the mixer each time play passes one of the byte offsets. Refused
    // while the buffer plays, or for an offset outside the buffer.
    SoundResult SetNotificationPositions(uint32_t count, const PositionNotify* positions);
    uint32_t AddRef();
    uint32_t Release();

    struct Impl;
    Impl* impl;
};

// Creates the device: fails when no SDL audio device can be opened (the caller then runs silent).
// guid must be null (the default device) and outer null (no aggregation).
SoundResult CreateSoundDevice(const void* guid, SoundDevice** out, void* outer);

// Tests.
// Manual mixing: while set, a device created afterwards opens no SDL audio device and mixes only
// when MixForTests is called (frames of interleaved stereo 16-bit). Off by default.
void SetManualMixForTests(bool manual);
// Mixes frames of output from every playing buffer of the open device into out; false without a
// device in manual mode.
bool MixForTests(int16_t* out, uint32_t frames);
// A tap that sees every block the mixer produces, on the mixer's thread (null to remove).
using MixTap = void (*)(const int16_t* samples, uint32_t frames, void* user);
void SetMixTapForTests(MixTap tap, void* user);
// Marks every buffer of the open device as lost, as when another program takes the device.
void LoseAllBuffersForTests();
// Refuses the next `count` locks of any buffer of the open device, as when no memory is left for
// them (out of memory).
void FailLocksForTests(int count);
// Number of buffers that exist on the open device, and number of devices open (0 or 1 in use).
int LiveSoundBuffersForTests();
int OpenSoundDevicesForTests();

} // namespace host
