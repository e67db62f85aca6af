// ZAudioSource::FindWavChunks over any bytes: a found sample and format record must lie
// wholly inside the bytes it was given.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/audio/audio_source.h"
#include "tests/fuzz/audio_fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::KeepSoundDeviceOpen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX)
        return 0;
    std::vector<uint8_t> bytes(data, data + size);
    uint8_t* begin = bytes.data();
    uint8_t* end = begin + size;
    ZAudioSource source;
    int32_t found = source.FindWavChunks(begin, static_cast<uint32_t>(size));
    if (found > 0) {
        if (source.pcm < begin || source.pcm > end ||
            static_cast<size_t>(end - source.pcm) < source.pcmBytes ||
            static_cast<uint32_t>(found) != source.pcmBytes)
            std::abort();
        const uint8_t* record = reinterpret_cast<const uint8_t*>(source.format);
        if (record && (record < begin || end - record < 16))
            std::abort();
    }
    source.pcm = nullptr; // the bytes are ours, not the source's
    source.format = nullptr;
    return 0;
}
