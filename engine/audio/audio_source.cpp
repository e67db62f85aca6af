// The parts every source shares: the device opened and released among the sources, buffer
// creation, silencing and restoring, the release of a source's data, the whole-file read and
// the levels.
#include "engine/audio/audio_source.h"

#include <dumb.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "host/files.h"
#include "host/window.h"

// Each source counts itself in gAudioSourceCount, which decides when the shared device goes. The
// device is opened only while gSoundDevice is null, so a source built after a failed opening tries
// again. A source without a device still constructs; CreateVoiceBuffer then returns null and
// nothing loads.
ZAudioSource::ZAudioSource()
    : voiceCount(1), level(kDefaultLevel), loop(0), isStream(0), currentVoice(0), module(nullptr),
      moduleRenderer(nullptr), format(nullptr), pcm(nullptr), pcmBytes(0), decoderOpen(0),
      notify(nullptr), thread(nullptr), threadId(0), stopRequested(0), threadReady(0),
      streamEnded(0), readPos(0), fileBytes(0), fileData(nullptr) {
    std::memset(&streamFormat, 0, sizeof streamFormat);
    std::memset(&oggEffectFormat, 0, sizeof oggEffectFormat);
    std::memset(&decoder, 0, sizeof decoder);
    for (host::SoundBuffer*& buffer : buffers)
        buffer = nullptr;
    halfEvents[0] = halfEvents[1] = nullptr;
    if (gSoundDevice == nullptr)
        OpenDevice();
    gAudioSourceCount += 1;
}

// The count drops first, so the test for zero at the end already leaves this source out. The
// stream thread ends before any buffer is released because it works on buffer 0, and the buffers
// go before the device that made them.
ZAudioSource::~ZAudioSource() {
    if (gAudioSourceCount > 0)
        gAudioSourceCount -= 1;
    StopStreamThread();
    UnloadModule();
    for (host::SoundBuffer*& buffer : buffers) {
        if (buffer != nullptr) {
            buffer->Stop();
            buffer->Release();
            buffer = nullptr;
        }
    }
    FreeData();
    if (gAudioSourceCount == 0) {
        dumb_exit();
        if (gSoundDevice != nullptr) {
            gSoundDevice->Release();
            gSoundDevice = nullptr;
        }
    }
}

// Leaves gSoundDevice either ready for use or null, which is how callers learn of a failure.
void ZAudioSource::OpenDevice() {
    host::WindowHandle window = host::ForegroundWindow();
    if (window == nullptr)
        window = host::DesktopWindow();
    if (host::SoundFailed(host::CreateSoundDevice(nullptr, &gSoundDevice, nullptr))) {
        gSoundDevice = nullptr;
        return;
    }
    host::SoundCaps caps;
    std::memset(&caps, 0, sizeof caps);
    caps.size = sizeof caps;
    gSoundDevice->GetCaps(&caps);
    // An emulated driver halves the mix rate to 22050.
    gMixRate = (caps.flags & host::kCapsEmulatedDriver) ? 22050.0f : 44100.0f;
    if (host::SoundFailed(gSoundDevice->SetCooperativeLevel(window, host::kCoopPriority))) {
        gSoundDevice->Release();
        gSoundDevice = nullptr;
        return;
    }
    gSoundDevice->SetSpeakerConfig(host::kSpeakerStereo);
    dumb_register_stdfiles();
    dumb_it_max_to_mix = 64;
}

// The new buffer takes its sample layout from the format field, so callers set that before the
// call. The buffer stays owned by its slot in buffers; the returned pointer is borrowed and is
// dead once FreeData runs.
host::SoundBuffer* ZAudioSource::CreateVoiceBuffer(int16_t index, int32_t bytes, bool forStream) {
    if (gSoundDevice == nullptr)
        return nullptr;
    if (index < 0 || index >= kMaxVoices || bytes <= 0)
        return nullptr;
    host::SoundBufferDesc desc;
    desc.size = sizeof desc;
    desc.flags = forStream ? kStreamBufferFlags : kVoiceBufferFlags;
    desc.bufferBytes = static_cast<uint32_t>(bytes);
    desc.reserved = 0;
    desc.format = format;
    // A slot's old buffer is released before the slot is reused, or its only pointer would be
    // overwritten.
    if (buffers[index] != nullptr) {
        buffers[index]->Stop();
        buffers[index]->Release();
        buffers[index] = nullptr;
    }
    if (host::SoundFailed(gSoundDevice->CreateSoundBuffer(&desc, &buffers[index], nullptr))) {
        buffers[index] = nullptr;
        return nullptr;
    }
    buffers[index]->SetCurrentPosition(0);
    // The caller may fill less than the whole buffer, so it starts out zeroed.
    SilenceBuffer(index, bytes);
    return buffers[index];
}

void ZAudioSource::SilenceBuffer(int16_t index, int32_t bytes) {
    if (index < 0 || index >= kMaxVoices || buffers[index] == nullptr)
        return;
    void* first = nullptr;
    void* second = nullptr;
    uint32_t firstBytes = 0, secondBytes = 0;
    if (host::SoundFailed(buffers[index]->Lock(0, static_cast<uint32_t>(bytes), &first, &firstBytes,
                                               &second, &secondBytes, host::kLockEntireBuffer)))
        return;
    std::memset(first, 0, firstBytes);
    // A lock can come back as two regions when it wraps round the buffer's end, so both are
    // cleared when there is a second.
    if (second != nullptr)
        std::memset(second, 0, secondBytes);
    buffers[index]->Unlock(first, firstBytes, second, secondBytes);
    buffers[index]->SetCurrentPosition(0);
}

// Works in two passes: every voice must be restored before one is refilled. If a slot is empty or
// a restore fails, it returns with no sample copied. Restoring brings back the memory but not its
// contents, so effects are copied again from pcm, which is why the sample is kept after loading.
void ZAudioSource::RestoreLostBuffers() {
    for (int16_t i = 0; i < voiceCount; ++i) {
        if (buffers[i] == nullptr || host::SoundFailed(buffers[i]->Restore()))
            return;
    }
    for (int16_t i = 0; i < voiceCount; ++i) {
        void* first = nullptr;
        uint32_t firstBytes = 0;
        if (host::SoundFailed(buffers[i]->Lock(0, pcmBytes, &first, &firstBytes, nullptr, nullptr,
                                               host::kLockEntireBuffer))) {
            // A stream's thread uses buffer 0 on every pass: it ends before the buffer goes.
            if (thread != nullptr)
                StopStreamThread();
            // The slot is nulled here so that FreeData, which releases the other buffers, does not
            // release this one a second time.
            buffers[i]->Release();
            buffers[i] = nullptr;
            FreeData();
            return;
        }
        // A stream holds no sample: its buffer is only restored.
        if (pcm != nullptr && pcmBytes > 0)
            std::memcpy(first, pcm, pcmBytes < firstBytes ? pcmBytes : firstBytes);
        buffers[i]->Unlock(first, firstBytes, nullptr, 0);
    }
}

// Everything goes in order of use: the thread first, since it touches the buffers, the decoder and
// the file bytes, then the notification object, the buffers, the decoder and last the bytes.
// Fields are nulled as they go, so calling it again, as the load paths do, has no further effect.
void ZAudioSource::FreeData() {
    if (thread != nullptr)
        StopStreamThread();
    if (notify != nullptr) {
        notify->Release();
        notify = nullptr;
    }
    for (host::SoundBuffer*& buffer : buffers) {
        if (buffer != nullptr) {
            buffer->Stop();
            buffer->Release();
            buffer = nullptr;
        }
    }
    // The decoder reads through callbacks over fileData, so it is closed while those bytes still
    // exist.
    if (decoderOpen)
        ov_clear(&decoder);
    if (fileData != nullptr) {
        // A WAV effect's format record lies inside the file's bytes: it goes with them.
        const uint8_t* record = reinterpret_cast<const uint8_t*>(format);
        if (record >= fileData && record < fileData + fileBytes)
            format = nullptr;
        delete[] fileData;
        fileData = nullptr;
        // pcm points into the fileData block and never owns memory of its own, so it is only
        // nulled.
        pcm = nullptr;
        pcmBytes = 0;
    }
    decoderOpen = 0;
    readPos = 0;
    fileBytes = 0;
}

// Returns the length on success, 0 when there is no path or the file does not open, and -1 when it
// is empty, too long, short of memory or cut off while reading. LoadEffect refuses both failures,
// while OpenStream stops at 0 and leaves -1 for the decoder to refuse. On success fileData owns
// the block until FreeData or the next read.
int32_t ZAudioSource::ReadWholeFile(const char* path) {
    if (path == nullptr)
        return 0;
    std::FILE* file = host::OpenRegularFile(path, "rb");
    if (file == nullptr)
        return 0;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    // Empty, unreadable or larger than a length can say: nothing to read.
    if (length <= 0 || length > INT32_MAX || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return -1;
    }
    delete[] fileData;
    // pcm may point into the block just deleted.
    pcm = nullptr;
    pcmBytes = 0;
    fileData = new (std::nothrow) uint8_t[static_cast<size_t>(length)];
    if (fileData == nullptr) {
        std::fclose(file);
        return -1;
    }
    size_t got = std::fread(fileData, 1, static_cast<size_t>(length), file);
    std::fclose(file);
    if (got != static_cast<size_t>(length)) {
        // The file shrank or could not be read: half a file is no file.
        delete[] fileData;
        fileData = nullptr;
        fileBytes = 0;
        readPos = 0;
        return -1;
    }
    fileBytes = static_cast<uint32_t>(length);
    readPos = 0;
    return static_cast<int32_t>(length);
}

// Stores the clamped percentage, scales it by the music or effects master, and uses the result as
// an index from 0 to 99 into gAttenuationTable. Level 50 under master 50 gives 25, so the volume
// becomes -3311, or 33.11 dB down. Level 100 under master 100 gives 100, is cut to 99 and becomes
// -200.
void ZAudioSource::SetLevel(int32_t percent) {
    if (percent < 0)
        percent = 0;
    if (percent > 100)
        percent = 100;
    level = percent;
    int64_t master = isStream ? gMusicMasterLevel.load() : gEffectsMasterLevel.load();
    for (int16_t i = 0; i < voiceCount && i < kMaxVoices; ++i) {
        if (buffers[i] == nullptr)
            break;
        // In 64 bits: a master far above 100 must not overflow before the clamp.
        int64_t effective = static_cast<int64_t>(percent) * master / 100;
        if (effective < 0)
            effective = 0;
        if (effective > 99)
            effective = 99;
        buffers[i]->SetVolume(-gAttenuationTable[effective]);
    }
}

// A negative argument leaves that master as it is. Only the values are stored here: a running
// stream thread notices a changed music master on its next pass and calls SetLevel, while effects
// take up theirs at their next SetLevel, which Play calls.
void ZAudioSource::SetMasterLevels(int32_t music, int32_t effects) {
    if (music >= 0)
        gMusicMasterLevel = music;
    if (effects >= 0)
        gEffectsMasterLevel = effects;
}
