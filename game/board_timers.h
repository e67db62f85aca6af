// The game's timers: unsigned millisecond stamps that fire when strictly more than their
// interval has passed, at most once per frame.
#pragma once

#include <cstdint>

inline bool TimerDue(uint32_t now, uint32_t stamp, int interval) {
    return interval < 0 || now - stamp > static_cast<uint32_t>(interval);
}
