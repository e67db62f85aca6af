// The tracker-module path of a stream. Nothing in the game attaches a module, so module and
// moduleRenderer stay null and streams take the OGG path.
#include <dumb.h>

#include <cstring>

#include "engine/audio/audio_source.h"

void ZAudioSource::UnloadModule() {
    if (moduleRenderer != nullptr) {
        duh_end_sigrenderer(moduleRenderer);
        moduleRenderer = nullptr;
    }
    if (module != nullptr) {
        unload_duh(module);
        module = nullptr;
    }
}

// Runs on the stream thread, which cannot wait for its own end: it asks itself to stop at the
// end of its pass, and the next stop on the main thread collects it.
void ZAudioSource::OnModuleEnd() {
    if (buffers[0] == nullptr)
        return;
    buffers[0]->Stop();
    stopRequested = 1;
    SilenceBuffer(0, kStreamBufferBytes);
    RestartModule(0);
    if (moduleRenderer != nullptr)
        dumb_it_set_loop_callback(duh_get_it_sigrenderer(moduleRenderer), nullptr, nullptr);
    streamEnded = 1;
}

void ZAudioSource::RestartModule(int32_t position) {
    if (module == nullptr || moduleRenderer == nullptr)
        return;
    duh_end_sigrenderer(moduleRenderer);
    moduleRenderer = duh_start_sigrenderer(module, 0, 2, position);
}

void ZAudioSource::RefillHalfFromModule(int32_t half) {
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
    std::memset(locked, 0, lockedBytes);
    // 4096 stereo 16-bit frames fill one half exactly.
    constexpr long kFrames = kStreamHalfBytes / (2 * 2);
    if (!streamEnded && moduleRenderer != nullptr && lockedBytes >= kStreamHalfBytes)
        duh_render(moduleRenderer, 16, 0, 1.0f, 65536.0f / gMixRate, kFrames, locked);
    buffers[0]->Unlock(locked, lockedBytes, nullptr, 0);
    if (streamEnded)
        OnModuleEnd();
}
