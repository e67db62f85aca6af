// Measures the game shell on the real engine (run it on a display, e.g. the test Xvfb with
// LP_NUM_THREADS=4): program start to the first splash frame, EnterState for the menu and for
// the play screen, and the game's own work per menu frame (everything but the pacing wait).
// Usage: bench_game [program folder]   (default: the build's game folder)
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/audio_source.h"
#include "engine/graphics/graphic.h"
#include "engine/platform/game_window.h"
#include "engine/platform/platform.h"
#include "engine/platform/polled_input.h"
#include "game/entry.h"
#include "game/screens.h"
#include "host/script.h"
#include "tools/bench/process_age.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Summary {
    double median;
    double p99;
    double max;
};

Summary Summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return {values[n / 2], values[std::min(n - 1, (n * 99) / 100)], values[n - 1]};
}

void Report(const char* what, const Summary& s, double target) {
    std::printf("%-34s median %7.3f ms  p99 %7.3f ms  max %7.3f ms  (target %.2f ms: %s)\n", what,
                s.median, s.p99, s.max, target, s.p99 <= target ? "met" : "MISSED");
}

// One pass of the main loop without its frame end, finished on the GPU.
double TimedMenuWork() {
    Clock::time_point begin = Clock::now();
    ZGraphic::SetCamera(0, 0, 0, 1.0f, true);
    DrawFrame();
    HandleInput();
    int16_t x = ZPolledInput::PointerX();
    int16_t y = ZPolledInput::PointerY();
    pointerShadowPicture->DrawTransformed(0, 0, 32, 32, static_cast<int16_t>(x + 2),
                                          static_cast<int16_t>(y + 2), 0, 1.0f, 0.5f, false, false);
    (hoveredButton > 0 ? hoverPointerPicture : pointerPicture)
        ->DrawBlended(0, 0, 32, 32, x, y, false, false);
    glFinish();
    return Ms(Clock::now() - begin);
}

template <typename F> Summary Repeat(int times, F f) {
    std::vector<double> values;
    for (int i = 0; i < times; ++i)
        values.push_back(f());
    return Summarise(values);
}

} // namespace

int main(int argc, char** argv) {
    Clock::time_point mainEntry = Clock::now();
    double ageAtMain = ProcessAgeMs();
    std::string folder =
        argc > 1 ? argv[1]
                 : (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../../game")
                       .lexically_normal()
                       .string();
    host::script::SetModuleFileName((folder + "/tumbalo").c_str());

    // The window ends a first frame of its own while it is created; the first splash frame
    // is the next buffer swap. A real-time counter notices both.
    int startSwaps = host::script::SwapCount();
    double windowReadyMs = -1;
    double firstFrameMs = -1;
    host::script::SetCounter(1000000000, [&] {
        Clock::time_point now = Clock::now();
        int swaps = host::script::SwapCount() - startSwaps;
        if (swaps >= 1 && windowReadyMs < 0)
            windowReadyMs = Ms(now - mainEntry);
        if (swaps >= 2 && firstFrameMs < 0)
            firstFrameMs = Ms(now - mainEntry);
        return static_cast<int64_t>(now.time_since_epoch().count());
    });
    if (!StartUp()) {
        std::printf("start-up failed (no display?)\n");
        return 1;
    }
    RunMainLoopPass(); // the splash, then the menu
    double startMs = firstFrameMs + std::max(0.0, ageAtMain);
    std::printf("program start to main: ~%.0f ms (clock-tick resolution)\n", ageAtMain);
    std::printf("main to the window's own first frame: %.1f ms\n", windowReadyMs);
    std::printf("main to first splash frame: %.1f ms (the splash waits 25 ms before it)\n",
                firstFrameMs);
    std::printf("%-34s %7.1f ms  (target 150 ms: %s)\n", "program start to first splash frame",
                startMs, startMs <= 150 ? "met" : "MISSED");

    // EnterState whole, and the part of it that deletes the previous screen's music (which
    // waits for that music's streaming thread to end).
    std::vector<double> musicStops;
    auto enter = [&musicStops](ScreenState state) {
        return [state, &musicStops] {
            screenState = state;
            Clock::time_point begin = Clock::now();
            for (ZAudioSource*& music : musicSlots) {
                delete music;
                music = nullptr;
            }
            musicStops.push_back(Ms(Clock::now() - begin));
            EnterState();
            glFinish();
            return Ms(Clock::now() - begin);
        };
    };
    Report("EnterState menu", Repeat(30, enter(ScreenState::Menu)), 28);
    Report("  of which stopping the music", Summarise(musicStops), 28);
    musicStops.clear();
    Report("EnterState play", Repeat(30, enter(ScreenState::Play)), 28);
    Report("  of which stopping the music", Summarise(musicStops), 28);

    screenState = ScreenState::Menu;
    EnterState();
    host::script::SetPointer(300, 318); // a hovered button: highlight, text and hover pointer
    for (int i = 0; i < 20; ++i)
        RunMainLoopPass();
    Report("menu frame work",
           Repeat(500,
                  [] {
                      double work = TimedMenuWork();
                      ZGameWindow::EndFrame(true);
                      return work;
                  }),
           0.25 * 14);
    ShutDown();
    return 0;
}
