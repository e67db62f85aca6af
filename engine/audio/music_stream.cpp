// Music streaming: an OGG file held in memory, decoded half by half into one 32 KB buffer by a
// thread of its own, which the buffer's position notifications wake.
#include <cstring>

#include "engine/audio/audio_source.h"
#include "host/msgbox.h"

namespace {

host::WaveFormatEx StreamPcmFormat(int channels, long rate) {
    host::WaveFormatEx f;
    f.formatTag = host::kWaveFormatPcm;
    f.channels = static_cast<uint16_t>(channels);
    f.samplesPerSec = static_cast<uint32_t>(rate);
    f.avgBytesPerSec = static_cast<uint32_t>(rate) * 2u * static_cast<uint32_t>(channels);
    f.blockAlign = static_cast<uint16_t>(2 * channels);
    f.bitsPerSample = 16;
    f.extraBytes = 0;
    return f;
}

} // namespace

bool ZAudioSource::OpenStream(const char* path) {
    isStream = 1;
    StopStreamThread();
    UnloadModule();
    FreeData();
    if (path == nullptr || ReadWholeFile(path) == 0)
        return false;
    // Only the whole, intact pages at the start of the file are sound: the rest is damage.
    if (fileData != nullptr)
        fileBytes = IntactPagesLength(fileData, fileBytes);
    // An empty memory file (an empty file, or no memory for it) is refused by the decoder.
    bool opened = ov_open_callbacks(this, &decoder, nullptr, 0, gMemoryFileCallbacks) == 0;
    vorbis_info* info = opened ? ov_info(&decoder, -1) : nullptr;
    if (info == nullptr) {
        if (opened)
            ov_clear(&decoder);
        host::ShowMessageBox("error", "error could not detect ogg file");
        return false;
    }
    streamFormat = StreamPcmFormat(info->channels, info->rate);
    format = &streamFormat;
    decoderOpen = 1;
    if (CreateVoiceBuffer(0, kStreamBufferBytes, true) == nullptr)
        return false;
    streamEnded = 0; // the decoder just opened stands at the start
    buffers[0]->SetCurrentPosition(0);
    return true;
}

// Back to the start of the track by opening the decoder afresh over the same bytes: the same
// sound as a seek to 0, without the decoding library's seek, which damaged pages met again
// can drive into a fault of its page reader. When the decoder does not open again the stream
// ends in silence.
bool ZAudioSource::ReopenDecoder() {
    if (decoderOpen)
        ov_clear(&decoder);
    readPos = 0;
    decoderOpen = ov_open_callbacks(this, &decoder, nullptr, 0, gMemoryFileCallbacks) == 0;
    return decoderOpen != 0;
}

void ZAudioSource::StartStream(bool loop) {
    StopStreamThread();
    if (buffers[0] == nullptr)
        return;
    if (decoderOpen)
        ReopenDecoder();
    buffers[0]->Stop();
    buffers[0]->SetCurrentPosition(0);
    streamEnded = decoderOpen ? 0 : 1;
    this->loop = loop ? 1 : 0;
    StartStreamThread();
    if (buffers[0]->Play(0, 0, host::kPlayLooping) == host::kSoundErrBufferLost)
        RestoreLostBuffers();
    SetLevel(level);
}

bool ZAudioSource::StartStreamThread() {
    threadReady = 0;
    if (buffers[0] == nullptr)
        return false;
    buffers[0]->Stop();
    thread = host::CreateThread(StreamThreadMain, this, &threadId);
    if (thread == nullptr)
        return false;
    while (!threadReady)
        host::Sleep(0);
    host::RaiseThreadPriority(thread);
    return true;
}

uint32_t ZAudioSource::StreamThreadMain(void* argument) {
    ZAudioSource* source = static_cast<ZAudioSource*>(argument);
    int32_t lastMaster = -1;
    if (host::SoundFailed(source->buffers[0]->QueryNotify(&source->notify))) {
        source->notify = nullptr;
        source->threadReady = 1;
        return 0;
    }
    source->halfEvents[0] = host::CreateEvent("Playing Part 1");
    source->halfEvents[1] = host::CreateEvent("Playing Part 2");
    if (source->halfEvents[0] == nullptr || source->halfEvents[1] == nullptr) {
        source->threadReady = 1;
        return 0;
    }
    host::PositionNotify positions[2] = {{0, source->halfEvents[0]},
                                         {kStreamHalfBytes, source->halfEvents[1]}};
    if (host::SoundFailed(source->notify->SetNotificationPositions(2, positions))) {
        source->threadReady = 1;
        return 0;
    }
    source->stopRequested = 0;
    source->threadReady = 1;

    for (;;) {
        int32_t master = gMusicMasterLevel;
        if (master != lastMaster) {
            source->SetLevel(source->level);
            lastMaster = master;
        }
        if (host::WaitForEvent(source->halfEvents[0], kStreamWaitMs) ==
            host::WaitResult::Signalled) {
            if (source->module != nullptr)
                source->RefillHalfFromModule(1);
            else
                source->RefillHalfFromOgg(1);
            host::Sleep(0);
        }
        if (host::WaitForEvent(source->halfEvents[1], kStreamWaitMs) ==
            host::WaitResult::Signalled) {
            if (source->module != nullptr)
                source->RefillHalfFromModule(0);
            else
                source->RefillHalfFromOgg(0);
            host::Sleep(0);
        }
        if (source->buffers[0] == nullptr || source->stopRequested)
            return 0;
        host::Sleep(0);
    }
}

void ZAudioSource::StopStreamThread() {
    threadReady = 0;
    if (thread == nullptr)
        return;
    if (buffers[0] != nullptr) {
        buffers[0]->Stop();
        buffers[0]->SetCurrentPosition(0);
    }
    stopRequested = 1;
    // The stopped buffer signals nothing more: wake the thread from its waits so that it sees
    // the stop flag at once instead of after two time-outs.
    if (halfEvents[0] != nullptr)
        host::SignalEvent(halfEvents[0]);
    if (halfEvents[1] != nullptr)
        host::SignalEvent(halfEvents[1]);
    host::WaitForThreadEnd(thread);
    if (notify != nullptr) {
        notify->Release();
        notify = nullptr;
    }
    host::CloseEvent(halfEvents[0]);
    host::CloseEvent(halfEvents[1]);
    halfEvents[0] = halfEvents[1] = nullptr;
    host::CloseThread(thread);
    thread = nullptr;
}

void ZAudioSource::RefillHalfFromOgg(int32_t half) {
    if (buffers[0] == nullptr)
        return;
    void* locked = nullptr;
    uint32_t lockedBytes = 0;
    if (host::SoundFailed(buffers[0]->Lock(static_cast<uint32_t>(half * kStreamHalfBytes),
                                           kStreamHalfBytes, &locked, &lockedBytes, nullptr,
                                           nullptr, 0))) {
        buffers[0]->Restore();
        return;
    }
    uint8_t* bytes = static_cast<uint8_t*>(locked);
    std::memset(bytes, 0, lockedBytes);
    long result = 1;
    if (!streamEnded && decoderOpen) {
        uint32_t filled = 0;
        while (filled < lockedBytes) {
            int section = 0;
            try {
                result = ov_read(&decoder, reinterpret_cast<char*>(bytes + filled),
                                 static_cast<int>(lockedBytes - filled), 0, 2, 1, &section);
            } catch (...) {
                result = -1;
            }
            if (result <= 0) {
                if (loop && ReopenDecoder()) {
                    streamEnded = 0;
                } else {
                    streamEnded = 1;
                }
                break;
            }
            filled += static_cast<uint32_t>(result);
        }
    }
    if (result < 0)
        std::memset(bytes, 0, lockedBytes);
    buffers[0]->Unlock(locked, lockedBytes, nullptr, 0);
    if (streamEnded)
        RewindStream();
}

void ZAudioSource::RewindStream() {
    if (buffers[0] == nullptr)
        return;
    buffers[0]->Stop();
    SilenceBuffer(0, kStreamBufferBytes);
    if (decoderOpen)
        ReopenDecoder();
    buffers[0]->SetCurrentPosition(0);
}
