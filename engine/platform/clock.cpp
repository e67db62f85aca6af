#include "engine/platform/game_window.h"
#include "engine/platform/platform.h"

#include "host/clock.h"
#include "host/system.h"

int32_t gHasPerformanceCounter = 0;
int64_t gCounterFrequency = 0;

void ZPlatform::InitClock() {
    gHasPerformanceCounter = host::QueryPerformanceFrequency(&gCounterFrequency) ? 1 : 0;
}

uint32_t ZPlatform::NowMilliseconds() {
    if (!gHasPerformanceCounter || gCounterFrequency <= 0)
        return host::TimeGetTime();
    int64_t counter = 0;
    host::QueryPerformanceCounter(&counter);
    // counter * 1000 / frequency, truncating, split so that the product cannot overflow: a
    // nanosecond counter would overflow 64 bits after about 106 days of uptime.
    const int64_t whole = counter / gCounterFrequency;
    const int64_t rest = counter % gCounterFrequency;
    const int64_t ms = whole * 1000 + rest * 1000 / gCounterFrequency;
    return static_cast<uint32_t>(ms);
}

void ZPlatform::BusyWait(int32_t milliseconds, bool pumpMessages) {
    const uint32_t start = NowMilliseconds();
    int32_t elapsed = static_cast<int32_t>(NowMilliseconds() - start);
    if (elapsed < 0)
        return;
    for (;;) {
        if (pumpMessages)
            ZGameWindow::PumpOneMessage();
        // A quit signal cuts the wait short: the program is about to end.
        if (elapsed >= milliseconds || host::QuitSignalled())
            return;
        elapsed = static_cast<int32_t>(NowMilliseconds() - start);
        if (elapsed < 0)
            return;
    }
}
