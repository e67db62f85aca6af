// An OGG sound effect loaded from any file (decoded whole), then played.
#include <cstdint>

#include "engine/audio/audio_source.h"
#include "tests/fuzz/audio_fuzz_support.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::KeepSoundDeviceOpen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzz::WriteScratchFile("effect.ogg", data, size);
    ZAudioSource source;
    if (source.LoadEffect(path.c_str(), 80, false, 2))
        source.Play();
    return 0;
}
