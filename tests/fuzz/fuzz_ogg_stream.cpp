// A music stream over any file: opened (the whole file held in memory and decoded through the
// memory-file callbacks), then a few halves refilled on this thread, looping, as the stream
// thread would; then rewound as a new start rewinds it, and refilled again from the start.
#include <cstdint>

#include "engine/audio/audio_source.h"
#include "tests/fuzz/audio_fuzz_support.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
constexpr int kRefills = 6;
constexpr int kRefillsAfterRewind = 2;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::KeepSoundDeviceOpen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzz::WriteScratchFile("music.ogg", data, size);
    ZAudioSource source;
    if (source.OpenStream(path.c_str())) {
        source.loop = 1;
        for (int i = 0; i < kRefills; ++i)
            source.RefillHalfFromOgg(i & 1);
        source.RewindStream();
        for (int i = 0; i < kRefillsAfterRewind; ++i)
            source.RefillHalfFromOgg(i & 1);
    }
    fuzz::ForgetMessageBoxes();
    return 0;
}
