/*
 * Records the sizes that nothrow array new lets through and can refuse one chosen size, which is
 * then not recorded. Reset clears both settings.
 */
#include "tests/web/buffer_watch.h"

#include <atomic>
#include <new>

namespace {
constexpr size_t kMaxRecorded = 64;
std::atomic<size_t> gFailing{0};
size_t gSizes[kMaxRecorded];
std::atomic<size_t> gCount{0};
} // namespace

// Replaces the library's nothrow array allocation for this test binary.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (gFailing != 0 && size == gFailing)
        return nullptr;
    // Counting goes on past the table's 64 slots without writing there; Sizes cuts the count back
    // to 64.
    size_t slot = gCount.fetch_add(1);
    if (slot < kMaxRecorded)
        gSizes[slot] = size;
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}

namespace buffer_watch {
void Reset() {
    gFailing = 0;
    gCount = 0;
}

void FailSize(size_t bytes) {
    gFailing = bytes;
}

std::vector<size_t> Sizes() {
    size_t n = gCount < kMaxRecorded ? gCount.load() : kMaxRecorded;
    return std::vector<size_t>(gSizes, gSizes + n);
}
} // namespace buffer_watch
