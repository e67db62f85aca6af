#include "tests/fuzz/audio_fuzz_support.h"

#include <cstdlib>

#include "host/script.h"

namespace fuzz {

namespace {
ZAudioSource* gKeeper = nullptr;
// The last source closes the device before the host's own state goes at exit.
void ReleaseKeeper() {
    delete gKeeper;
    gKeeper = nullptr;
}
} // namespace

void KeepSoundDeviceOpen() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    host::script::RecordMessageBoxes();
    if (gKeeper)
        return;
    gKeeper = new ZAudioSource;
    std::atexit(ReleaseKeeper);
}

void ForgetMessageBoxes() {
    host::script::Reset();
    host::script::RecordMessageBoxes();
}

} // namespace fuzz
