/*
 * Checks the engine's millisecond clock and the busy wait that runs on it. InitClock chooses the
 * performance counter if there is one and the millisecond timer otherwise, and NowMilliseconds
 * keeps to that choice until InitClock runs again, so a scripted source must be in place before
 * it. The wait tests count clock readings and the messages left in the queue, which together tell
 * how many passes the loop made. Two tests run on real time and allow for a busy machine.
 */
#include "scripted_host.h"

#include "host/window.h"

#include <chrono>

namespace {

class Clock : public ScriptedHost {};

// Counts by taking the messages off, so the queue is empty afterwards. The tests also call it just
// for that, before they post a known number.
int WaitingMessages() {
    int count = 0;
    host::Message message;
    while (host::PeekMessage(&message))
        ++count;
    return count;
}

void PostMessages(int count) {
    for (int i = 0; i < count; ++i)
        host::PostMessage(nullptr, host::kMsgNull, 0, 0);
}

TEST_F(Clock, CounterTicksBecomeMilliseconds) {
    struct Case {
        int64_t frequency;
        int64_t counter;
        uint32_t expected;
    };
    const int64_t ns = 1000000000;
    // Parts of a millisecond are dropped: 3579544 ticks at 3579545 a second are 999.9997 ms and
    // give 999. The 200 days come to 17280000123 ms, which leaves 100130939 in 32 bits.
    const Case cases[] = {
        {3579545, 3579545, 1000},
        {3579545, 3579544, 999},
        {ns, ns, 1000},
        {ns, ns - 1, 999},
        {ns, 0, 0},
        // 2^32 ms wrap to 0; one more millisecond is 1.
        {1000, 4294967296LL, 0},
        {1000, 4294967297LL, 1},
        // 200 days of a nanosecond counter: counter * 1000 does not fit 64 bits.
        {ns, 200LL * 86400 * ns + 123456789, static_cast<uint32_t>(200LL * 86400 * 1000 + 123)},
    };
    for (const Case& c : cases) {
        // The scripted counter keeps a copy of its own, so it does not depend on the loop's
        // reference.
        const int64_t counter = c.counter;
        host::script::SetCounter(c.frequency, [counter] { return counter; });
        ZPlatform::InitClock();
        EXPECT_EQ(gHasPerformanceCounter, 1);
        EXPECT_EQ(gCounterFrequency, c.frequency);
        EXPECT_EQ(ZPlatform::NowMilliseconds(), c.expected)
            << c.counter << " ticks at " << c.frequency;
    }
}

TEST_F(Clock, WithoutCounterTheMillisecondTimerIsReturnedAsItIs) {
    host::script::SetNoCounter([] { return 0xFFFFFFFEu; });
    ZPlatform::InitClock();
    EXPECT_EQ(gHasPerformanceCounter, 0);
    EXPECT_EQ(ZPlatform::NowMilliseconds(), 0xFFFFFFFEu);
}

TEST_F(Clock, BeforeInitClockTheTimerIsRead) {
    host::script::SetNoCounter([] { return 77u; });
    ZPlatform::InitClock();
    // A counter appears; until InitClock runs again the engine keeps to the timer.
    host::script::SetCounter(1000, [] { return int64_t{5}; });
    EXPECT_EQ(ZPlatform::NowMilliseconds(), 77u);
    ZPlatform::InitClock();
    EXPECT_EQ(ZPlatform::NowMilliseconds(), 5u);
}

TEST_F(Clock, RealClockMovesForwardInMilliseconds) {
    ZPlatform::InitClock();
    EXPECT_EQ(gHasPerformanceCounter, 1);
    const uint32_t before = ZPlatform::NowMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(30)) {
    }
    // Unsigned subtraction gives the right span even if the clock wraps between the two readings.
    const uint32_t elapsed = ZPlatform::NowMilliseconds() - before;
    EXPECT_GE(elapsed, 29u);
    EXPECT_LE(elapsed, 1000u);
}

TEST_F(Clock, BusyWaitHandlesOneMessagePerPass) {
    struct Case {
        int32_t milliseconds;
        bool pump;
        int handled;
        int readings;
    };
    // A clock that moves 1 ms per reading: passes are counted in readings.
    const Case cases[] = {
        {25, true, 25, 26}, {25, false, 0, 26}, {0, true, 1, 2},
        {-5, true, 1, 2},   {0, false, 0, 2},   {1, true, 1, 2},
    };
    for (const Case& c : cases) {
        WaitingMessages();
        PostMessages(100);
        UseSteppingClock(1000);
        ZPlatform::BusyWait(c.milliseconds, c.pump);
        EXPECT_EQ(100 - WaitingMessages(), c.handled) << c.milliseconds << " ms, " << c.pump;
        EXPECT_EQ(reads_, c.readings) << c.milliseconds << " ms, " << c.pump;
    }
}

TEST_F(Clock, BusyWaitRunsAcrossTheClocksWrap) {
    UseSteppingClock(0xFFFFFFF0u);
    ZPlatform::BusyWait(25, false);
    // Start reading, then readings at 1 .. 25 ms past it, the last one already wrapped.
    EXPECT_EQ(reads_, 26);
    // The wait has to go by the difference from the start, not by plain order: the last reading is
    // 9, which is smaller than 0xFFFFFFF0 but 25 ms after it.
    EXPECT_EQ(now_, static_cast<uint32_t>(0xFFFFFFF0u + 26));
}

TEST_F(Clock, BusyWaitEndsAtOnceWhenTheClockGoesBackwards) {
    const uint32_t readings[] = {1000, 1001, 1002, 990, 2000};
    size_t next = 0;
    // After the fourth reading the clock stays at 2000, so a wait that ran on past 990 would still
    // end, but with more than two messages handled.
    host::script::SetClockMs([&] { return readings[next < 4 ? next++ : 4]; });
    ZPlatform::InitClock();
    WaitingMessages();
    PostMessages(10);
    ZPlatform::BusyWait(25, true);
    // Passes at 1 and 2 ms handled a message each; the reading behind the start ended it.
    EXPECT_EQ(next, 4u);
    EXPECT_EQ(10 - WaitingMessages(), 2);

    next = 0;
    // The first reading after the start is already behind it, and that is noticed before a message
    // is handled, so all ten stay in the queue.
    const uint32_t behind[] = {1000, 999, 999, 999, 999};
    host::script::SetClockMs([&] { return behind[next < 4 ? next++ : 4]; });
    PostMessages(10);
    ZPlatform::BusyWait(25, true);
    EXPECT_EQ(next, 2u);
    EXPECT_EQ(WaitingMessages(), 10);
}

TEST_F(Clock, RealBusyWaitLastsAtLeastItsTime) {
    ZPlatform::InitClock();
    const auto start = std::chrono::steady_clock::now();
    ZPlatform::BusyWait(25, true);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The start reading may be almost 1 ms old: a wait begun at 10.9 ms reads 10 and ends when 35
    // is read, only 24.1 ms later.
    EXPECT_GE(elapsed, std::chrono::microseconds(24000));
    EXPECT_LT(elapsed, std::chrono::milliseconds(500));
}

} // namespace
