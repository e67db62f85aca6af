// The game's timers: unsigned millisecond stamps of the clock. A timer has run out when the
// unsigned difference between now and its stamp is strictly greater than its interval (a
// negative interval: at once). Each caller stamps its timer again when it acts, so it acts at
// most once per frame.
#pragma once

#include <cstdint>

inline bool TimerDue(uint32_t now, uint32_t stamp, uint32_t interval) {
    return now - stamp > interval;
}

inline bool TimerDue(uint32_t now, uint32_t stamp, int interval) {
    return interval < 0 || TimerDue(now, stamp, static_cast<uint32_t>(interval));
}
