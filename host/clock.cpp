#include "host/clock.h"
#include "host/host_state.h"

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

bool QueryPerformanceFrequency(int64_t* frequency) {
    const detail::Script& script = detail::TheScript();
    if (script.counterScripted && !script.hasCounter) {
        *frequency = 0;
        return false;
    }
    *frequency = script.counterScripted ? script.frequency : kNanosecondsPerSecond;
    return *frequency != 0;
}

bool QueryPerformanceCounter(int64_t* counter) {
    const detail::Script& script = detail::TheScript();
    if (script.counterScripted) {
        *counter = script.hasCounter ? script.counter() : 0;
        return script.hasCounter;
    }
    *counter = MonotonicNanoseconds();
    return true;
}

uint32_t TimeGetTime() {
    const detail::Script& script = detail::TheScript();
    if (script.counterScripted && script.timerMs)
        return script.timerMs();
    return static_cast<uint32_t>(MonotonicNanoseconds() / 1000000);
}

} // namespace host
