// The settings file "prefs": any bytes in the program folder's file. The two flags must come
// out as the file's first two little-endian 32-bit words, with missing bytes read as 0.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/platform/platform.h"
#include "game/entry.h"
#include "game/settings.h"
#include "host/script.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

int32_t ExpectedWord(const uint8_t* data, size_t size, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        if (at + i < size)
            value |= static_cast<uint32_t>(data[at + i]) << (8 * i);
    return static_cast<int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string program = fuzz::ScratchFolder() + "tumbalo";
    host::script::SetModuleFileName(program.c_str());
    ZPlatform::RememberProgramFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteScratchFile("prefs", data, size);
    prefWindowed = 0x5A5A5A5A;
    prefOnlineScores = 0x5A5A5A5A;
    ReadPrefs();
    if (prefWindowed != ExpectedWord(data, size, 0) ||
        prefOnlineScores != ExpectedWord(data, size, 4))
        std::abort();
    return 0;
}
