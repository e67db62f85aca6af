/*
 * Serves the performance counter and the millisecond timer from one monotonic clock, so both
 * advance together and setting the system's time does not make them jump.
 */
#include "host/clock.h"
#include "host/real.h"

#include <ctime>

namespace host {
namespace {
constexpr int64_t kNanosecondsPerSecond = 1000000000;

int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}
} // namespace

bool real::QueryPerformanceFrequency(int64_t* frequency) {
    *frequency = kNanosecondsPerSecond;
    return true;
}

bool real::QueryPerformanceCounter(int64_t* counter) {
    *counter = MonotonicNanoseconds();
    return true;
}

uint32_t real::TimeGetTime() {
    // The cast keeps the low 32 bits, which makes the timer wrap.
    return static_cast<uint32_t>(MonotonicNanoseconds() / 1000000);
}

} // namespace host
