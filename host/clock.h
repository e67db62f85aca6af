#pragma once
// The clocks: a high-resolution performance counter (CLOCK_MONOTONIC in nanoseconds) and a
// millisecond timer as its fallback. Scripted tests replace both (host/script.h).

#include <cstdint>

namespace host {

// Ticks per second of the performance counter; false when there is none.
bool QueryPerformanceFrequency(int64_t* frequency);
bool QueryPerformanceCounter(int64_t* counter);
// Milliseconds of a monotonic clock, wrapping every 2^32 ms.
uint32_t TimeGetTime();

} // namespace host
