/*
 * Opens the SDL audio output for its first user and closes it after the last; devices and buffers
 * both count as users. SDL pulls the sound: its own thread calls OutputCallback, which mixes a
 * block under the mixer's mutex. In manual mode no output is opened, and a test pulls blocks
 * through MixForTests instead. Where both locks are needed, gOutputMutex is taken before the
 * mixer's mutex.
 */
#include <SDL.h>

#include <cstring>
#include <new>

#include "host/sound.h"
#include "host/sound_internal.h"

namespace host {
namespace sound {

namespace {

// Serialises opening and closing the output; the mixer's own lock is never held meanwhile, so
// the output's thread can always finish a block.
std::mutex gOutputMutex;
// Read only in AddUser and copied into the mixer by the first user, so a change while users exist
// waits until all are gone.
std::atomic<bool> gManualMix{false};

// SDL gives the length in bytes: 2048 bytes of stereo 16-bit samples are 2048 / 4 = 512 frames.
void OutputCallback(void* /*user*/, Uint8* stream, int length) {
    Mixer& mixer = TheMixer();
    std::lock_guard<std::mutex> guard(mixer.mutex);
    MixLocked(mixer, reinterpret_cast<int16_t*>(stream),
              static_cast<uint32_t>(length) / (kOutputChannels * sizeof(int16_t)));
}

// Returns 0 on failure with the subsystem count already put back. On success one SDL_InitSubSystem
// is outstanding, which ReleaseUser undoes.
SDL_AudioDeviceID OpenOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return 0;
    SDL_AudioSpec want;
    std::memset(&want, 0, sizeof want);
    want.freq = static_cast<int>(kOutputRate);
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(kOutputChannels);
    want.samples = kDeviceBlockFrames;
    want.callback = OutputCallback;
    SDL_AudioSpec have;
    // With no changes allowed, SDL converts to whatever the hardware needs, so the callback can
    // rely on the rate, format and channels asked for.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device;
}

} // namespace

Mixer& TheMixer() {
    // Never destroyed: the output's thread may still mix while the process exits.
    static Mixer* mixer = new Mixer;
    return *mixer;
}

bool AddUser(bool device) {
    std::lock_guard<std::mutex> output(gOutputMutex);
    Mixer& mixer = TheMixer();
    bool first;
    {
        std::lock_guard<std::mutex> guard(mixer.mutex);
        // Stays true after the mixer's lock is dropped, because users changes only in AddUser and
        // ReleaseUser, and both hold gOutputMutex throughout.
        first = mixer.users == 0;
    }
    SDL_AudioDeviceID opened = 0;
    bool manual = gManualMix.load();
    if (first && !manual) {
        opened = OpenOutput();
        // Nothing has been counted yet, so a failure leaves the mixer as it was and the next
        // caller tries again as the first user.
        if (opened == 0)
            return false;
    }
    {
        std::lock_guard<std::mutex> guard(mixer.mutex);
        if (first) {
            mixer.manual = manual;
            mixer.sdlDevice = opened;
            mixer.open = true;
        }
        mixer.users += 1;
        if (device)
            mixer.devices += 1;
    }
    // SDL opens a device paused. The callbacks start here, once the mixer's fields are set and its
    // lock is free.
    if (opened != 0)
        SDL_PauseAudioDevice(opened, 0);
    return true;
}

// Must be called once for each AddUser that returned true, with the same flag. In manual mode
// sdlDevice is 0, so there is nothing to close.
void ReleaseUser(bool device) {
    std::lock_guard<std::mutex> output(gOutputMutex);
    Mixer& mixer = TheMixer();
    SDL_AudioDeviceID toClose = 0;
    {
        std::lock_guard<std::mutex> guard(mixer.mutex);
        mixer.users -= 1;
        if (device)
            mixer.devices -= 1;
        if (mixer.users == 0) {
            toClose = mixer.sdlDevice;
            mixer.sdlDevice = 0;
            mixer.open = false;
        }
    }
    if (toClose != 0) {
        SDL_CloseAudioDevice(toClose);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

} // namespace sound

SoundResult CreateSoundDevice(const void* guid, SoundDevice** out, void* outer) {
    if (out == nullptr)
        return kSoundErrInvalidParam;
    *out = nullptr;
    if (outer != nullptr)
        return kSoundErrNoAggregation;
    if (guid != nullptr)
        return kSoundErrNoDriver; // only the default device exists
    SoundDevice::Impl* impl = new (std::nothrow) SoundDevice::Impl;
    if (impl == nullptr)
        return kSoundErrOutOfMemory;
    // The first device opens the output at once, before any buffer exists, so a missing driver
    // shows up here.
    if (!sound::AddUser(true)) {
        delete impl;
        return kSoundErrNoDriver;
    }
    impl->face.impl = impl;
    *out = &impl->face;
    return kSoundOk;
}

// The caller must fill in size beforehand; a record of any other size is refused untouched.
SoundResult SoundDevice::GetCaps(SoundCaps* caps) {
    if (caps == nullptr || caps->size != sizeof(SoundCaps))
        return kSoundErrInvalidParam;
    std::memset(caps->reserved, 0, sizeof caps->reserved);
    caps->flags = 0; // a real mixer: never an emulated driver
    return kSoundOk;
}

// The level is checked but not stored. What counts is that the call was made: CreateSoundBuffer
// refuses until then.
SoundResult SoundDevice::SetCooperativeLevel(WindowObject* window, uint32_t level) {
    if (window == nullptr || level < 1 || level > 4)
        return kSoundErrInvalidParam;
    std::lock_guard<std::mutex> guard(sound::TheMixer().mutex);
    impl->cooperative = true;
    return kSoundOk;
}

// Only the low byte is tested: 0x00140000 is refused and 0x00140004 is accepted.
SoundResult SoundDevice::SetSpeakerConfig(uint32_t config) {
    // The output is always stereo; any configuration is accepted and changes nothing.
    return (config & 0xFFu) == 0 ? kSoundErrInvalidParam : kSoundOk;
}

uint32_t SoundDevice::AddRef() {
    return impl->refs.fetch_add(1) + 1;
}

// Buffers are users in their own right, so the output stays open while any of them lives on after
// the device.
uint32_t SoundDevice::Release() {
    uint32_t left = impl->refs.fetch_sub(1) - 1;
    if (left == 0) {
        delete impl;
        sound::ReleaseUser(true);
    }
    return left;
}

void SetManualMixForTests(bool manual) {
    sound::gManualMix.store(manual);
}

// Mixes on the caller's thread. Returns false and leaves out untouched unless a user opened the
// mixer in manual mode.
bool MixForTests(int16_t* out, uint32_t frames) {
    sound::Mixer& mixer = sound::TheMixer();
    std::lock_guard<std::mutex> guard(mixer.mutex);
    if (!mixer.open || !mixer.manual)
        return false;
    sound::MixLocked(mixer, out, frames);
    return true;
}

// Tap and user change under one lock, so the mixer never pairs one tap with another's pointer. The
// tap runs with that lock held and must not call anything that takes it.
void SetMixTapForTests(MixTap tap, void* user) {
    sound::Mixer& mixer = sound::TheMixer();
    std::lock_guard<std::mutex> guard(mixer.mutex);
    mixer.tap = tap;
    mixer.tapUser = user;
}

// Lock and Play then fail until Restore. Stop notifications are not signalled.
void LoseAllBuffersForTests() {
    sound::Mixer& mixer = sound::TheMixer();
    std::lock_guard<std::mutex> guard(mixer.mutex);
    for (SoundBuffer::Impl* buffer : mixer.buffers) {
        buffer->state.lost = true;
        buffer->state.playing = false;
    }
}

// Sets the count and does not add to it: 2 makes the next two locks fail, 0 ends the refusals.
void FailLocksForTests(int count) {
    sound::Mixer& mixer = sound::TheMixer();
    std::lock_guard<std::mutex> guard(mixer.mutex);
    mixer.failLocks = count;
}

// A buffer is counted until its last reference goes, including one held by a notify object.
int LiveSoundBuffersForTests() {
    sound::Mixer& mixer = sound::TheMixer();
    std::lock_guard<std::mutex> guard(mixer.mutex);
    return static_cast<int>(mixer.buffers.size());
}

int OpenSoundDevicesForTests() {
    sound::Mixer& mixer = sound::TheMixer();
    std::lock_guard<std::mutex> guard(mixer.mutex);
    return mixer.devices;
}

} // namespace host
