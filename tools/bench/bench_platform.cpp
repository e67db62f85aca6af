// Frame pacing and front-buffer upkeep on this machine.
//
// 1. The distribution of the intervals between 500 frame ends of a real window (each frame
//    clears the screen, as the game does): min, median, p99.
// 2. What serving the "front buffer" costs per frame. Where the window system can read the
//    window, nothing is done at a swap and reads happen at capture time; where it cannot (a
//    hidden window here), the back buffer is copied at every swap. The swap is timed in both
//    modes; the difference is the upkeep. A whole-frame read at capture time is timed too.
//
// Run on an idle machine with a display: build/tools/bench/bench_platform
#include "engine/platform/game_window.h"
#include "engine/platform/platform.h"
#include "host/gl.h"
#include "host/script.h"
#include "host/window.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Stats {
    double min, median, p99, mean;
};

Stats Summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (double v : values)
        sum += v;
    const size_t n = values.size();
    return {values.front(), values[n / 2], values[std::min(n - 1, n * 99 / 100)], sum / n};
}

void Print(const char* what, const Stats& s) {
    std::printf("%-34s min %7.3f  median %7.3f  p99 %7.3f  mean %7.3f ms\n", what, s.min, s.median,
                s.p99, s.mean);
}

std::vector<double> FrameIntervals(int frames) {
    std::vector<double> intervals;
    ZGameWindow::EndFrame(true);
    Clock::time_point previous = Clock::now();
    for (int i = 0; i < frames; ++i) {
        glClear(GL_COLOR_BUFFER_BIT);
        ZGameWindow::EndFrame(true);
        const Clock::time_point now = Clock::now();
        intervals.push_back(Ms(now - previous));
        previous = now;
    }
    return intervals;
}

std::vector<double> SwapTimes(int frames) {
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
        const Clock::time_point start = Clock::now();
        host::SwapBuffers(gDeviceContext);
        glFinish();
        times.push_back(Ms(Clock::now() - start));
    }
    return times;
}

std::vector<double> CaptureReads(int reads) {
    std::vector<unsigned char> pixels(640 * 480 * 4);
    std::vector<double> times;
    for (int i = 0; i < reads; ++i) {
        const Clock::time_point start = Clock::now();
        host::ReadFrontBuffer(0, 0, 640, 480, pixels.data());
        times.push_back(Ms(Clock::now() - start));
    }
    return times;
}

bool Open(ZGameWindow*& window) {
    window = new ZGameWindow;
    if (window->Create(640, 480, 16, true, "TUMBALO BENCH"))
        return true;
    delete window;
    window = nullptr;
    return false;
}
} // namespace

int main() {
    ZPlatform::RememberProgramFolder();
    ZGameWindow* window = nullptr;
    if (!Open(window)) {
        std::fprintf(stderr, "bench_platform: no window\n");
        return 1;
    }
    const std::vector<double> frames = FrameIntervals(500);
    Print("frame interval (500 frame ends)", Summarise(frames));
    // The pacing counts whole milliseconds: a frame end that comes late (the process was not
    // running) is stamped inside a millisecond, and the next interval is shorter by that part.
    // (Within 0.05 ms of 14 is the jitter of taking the time after each frame end.)
    std::printf("  shorter than 13.95 ms: %d of %zu; longest %.3f ms\n",
                static_cast<int>(std::count_if(frames.begin(), frames.end(),
                                               [](double ms) { return ms < 13.95; })),
                frames.size(), *std::max_element(frames.begin(), frames.end()));
    std::printf("  targets: min >= 14.0, median <= 14.3, p99 <= 15.5 ms\n");
    const Stats readSwap = Summarise(SwapTimes(300));
    Print("swap, read at capture time", readSwap);
    Print("capture-time read, 640x480", Summarise(CaptureReads(50)));
    delete window;

    // The copy kept at every swap: a window the window system cannot read.
    host::script::SetHiddenWindows(true);
    host::script::SetForeground([] { return true; });
    if (!Open(window)) {
        std::fprintf(stderr, "bench_platform: no hidden window\n");
        return 1;
    }
    const Stats copySwap = Summarise(SwapTimes(300));
    Print("swap, copy kept at each swap", copySwap);
    delete window;
    host::script::Reset();

    const double budget = 14.0;
    std::printf("front-buffer upkeep per frame: read at capture time 0 (no work at the swap); "
                "copy at each swap %.3f ms median = %.3f of the 14 ms budget (target <= 0.05)\n",
                copySwap.median - readSwap.median, (copySwap.median - readSwap.median) / budget);
    return 0;
}
