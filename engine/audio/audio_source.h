#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#ifndef OV_EXCLUDE_STATIC_CALLBACKS
#define OV_EXCLUDE_STATIC_CALLBACKS // the header's unused static callback sets
#endif
#include <vorbis/vorbisfile.h>

#include "host/sound.h"
#include "host/sync.h"

struct DUH;
struct DUH_SIGRENDERER;

// One sound effect (a WAV or OGG file decoded whole into one to nine voice buffers that play in
// turn) or one music stream (an OGG file in memory, decoded piecewise into a 32 KB buffer by a
// thread of its own). Every source shares one sound device, opened by the first source and
// released by the last.
class ZAudioSource {
  public:
    static constexpr int16_t kMaxVoices = 9;
    static constexpr int32_t kDefaultLevel = 80;
    static constexpr uint32_t kVoiceBufferFlags =
        host::kBufferGlobalFocus | host::kBufferCtrlVolume | host::kBufferCtrlFrequency |
        host::kBufferLocSoftware; // 0x80A8
    static constexpr uint32_t kStreamBufferFlags =
        kVoiceBufferFlags | host::kBufferCtrlPositionNotify; // 0x81A8
    static constexpr int32_t kStreamBufferBytes = 32768;
    static constexpr int32_t kStreamHalfBytes = 16384;
    static constexpr uint32_t kStreamWaitMs = 50;
    static constexpr int32_t kOggScratchBytes = 16384;

    ZAudioSource();
    ~ZAudioSource();
    ZAudioSource(const ZAudioSource&) = delete;
    ZAudioSource& operator=(const ZAudioSource&) = delete;

    // Device, buffers, levels.
    static void OpenDevice();
    host::SoundBuffer* CreateVoiceBuffer(int16_t index, int32_t bytes, bool forStream);
    void SilenceBuffer(int16_t index, int32_t bytes);
    void RestoreLostBuffers();
    void FreeData();
    int32_t ReadWholeFile(const char* path);
    void SetLevel(int32_t percent);
    static void SetMasterLevels(int32_t music, int32_t effects);

    // Sound effects.
    bool LoadEffect(const char* path, int32_t level, bool loop, int16_t voices);
    void Play();
    bool LoadOggEffect(const char* path);
    int32_t FindWavChunks(uint8_t* data, uint32_t size);
    static int32_t ChunkLength(int32_t stored);

    // Music streaming.
    bool OpenStream(const char* path);
    void StartStream(bool loop);
    bool StartStreamThread();
    static uint32_t StreamThreadMain(void* source);
    void StopStreamThread();
    void RefillHalfFromOgg(int32_t half);
    void RewindStream();
    bool ReopenDecoder();
    static uint32_t IntactPagesLength(const uint8_t* data, uint32_t size);
    static size_t MemoryRead(void* dest, size_t size, size_t count, void* source);
    static int MemorySeek(void* source, ogg_int64_t offset, int whence);
    static int MemoryClose(void* source);
    static long MemoryTell(void* source);

    // Tracker modules (nothing attaches one).
    void UnloadModule();
    void OnModuleEnd();
    void RestartModule(int32_t position);
    void RefillHalfFromModule(int32_t half);

    // Fields, in order. The one-byte flags and the level that two threads share are atomics.
    int16_t voiceCount;
    std::atomic<int32_t> level;
    std::atomic<int32_t> loop;
    std::atomic<uint8_t> isStream; // read by the stream thread's level calls
    int32_t currentVoice;
    DUH* module;
    DUH_SIGRENDERER* moduleRenderer;
    const host::WaveFormatEx* format;
    uint8_t* pcm;
    uint32_t pcmBytes;
    host::WaveFormatEx streamFormat;
    OggVorbis_File decoder;
    uint8_t decoderOpen;
    host::SoundBuffer* buffers[kMaxVoices];
    host::SoundNotify* notify;
    host::Event* halfEvents[2];
    host::Thread* thread;
    uint32_t threadId;
    std::atomic<uint8_t> stopRequested;
    std::atomic<uint8_t> threadReady;
    std::atomic<uint8_t> streamEnded;
    uint32_t readPos;
    uint32_t fileBytes;
    uint8_t* fileData;

  private:
    host::WaveFormatEx oggEffectFormat; // the PCM record built while an OGG effect loads
};

// Module-level state, one for the process.
extern host::SoundDevice* gSoundDevice;
extern int32_t gAudioSourceCount;
extern std::atomic<int32_t> gEffectsMasterLevel;
extern std::atomic<int32_t> gMusicMasterLevel;
extern float gMixRate;
extern const int32_t gAttenuationTable[100];
extern ov_callbacks gMemoryFileCallbacks;
