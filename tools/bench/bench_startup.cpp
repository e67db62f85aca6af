// Program start to the first picture on the screen, for the game and for its peer: the
// smallest SDL2 program that opens the same window (640 x 480, fullscreen or windowed) and
// shows one picture (the splash's logo). One start per run: tools/bench/startup.sh runs both,
// several times, side by side.
// Usage: bench_startup game|peer fullscreen|windowed [program folder]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/graphics/image_file.h"
#include "game/entry.h"
#include "host/bench_peer.h"
#include "host/script.h"
#include "tools/bench/process_age.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A program folder of the bench's own: the build's assets and, for windowed play, a prefs file.
fs::path MakeProgramFolder(const fs::path& assets, bool windowed) {
    fs::path folder = fs::temp_directory_path() / ("bench_startup." + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::create_directory_symlink(assets / "gfx", folder / "gfx");
    fs::create_directory_symlink(assets / "snd", folder / "snd");
    if (windowed) {
        const char prefs[10] = {1};
        std::ofstream(folder / "prefs", std::ios::binary).write(prefs, sizeof prefs);
    }
    return folder;
}

// The window's own first frame (black), for the game: the rest of its start-up loads pictures,
// fonts and effects before the splash's first frame.
double windowFrameMs = -1;

// The game: start-up as the program does it, up to the splash's first frame (the second buffer
// swap: the window's own black frame is the first). After it the scripted clock runs ahead so
// the splash ends at once, and the game shuts down as usual.
double GameStart(const fs::path& assets, bool windowed, double ageAtMain, Clock::time_point main) {
    fs::path folder = MakeProgramFolder(assets, windowed);
    host::script::SetModuleFileName((folder / "tumbalo").c_str());
    const int startSwaps = host::script::SwapCount();
    double firstFrameMs = -1;
    int64_t ahead = 0;
    windowFrameMs = -1;
    host::script::SetCounter(1000000000, [&] {
        Clock::time_point now = Clock::now();
        if (windowFrameMs < 0 && host::script::SwapCount() - startSwaps >= 1)
            windowFrameMs = Ms(now - main) + ageAtMain;
        if (firstFrameMs < 0 && host::script::SwapCount() - startSwaps >= 2)
            firstFrameMs = Ms(now - main);
        if (firstFrameMs >= 0)
            ahead += 1000000000;
        return static_cast<int64_t>(now.time_since_epoch().count()) + ahead;
    });
    if (StartUp())
        RunMainLoopPass();
    if (gameWindow != nullptr)
        ShutDown();
    fs::remove_all(folder);
    return firstFrameMs < 0 ? -1 : firstFrameMs + ageAtMain;
}

// The peer: decode the logo, open the window, show it.
double PeerStart(const fs::path& assets, bool windowed, double ageAtMain, Clock::time_point main) {
    ImageFile logo((assets / "gfx" / "logo.jpg").c_str(), kImageFormatJpeg);
    const int w = static_cast<int>(logo.GetWidth());
    const int h = static_cast<int>(logo.GetHeight());
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            ImagePixel p = logo.GetPixelColor(x, h - 1 - y, false);
            uint8_t* out = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            out[0] = p.red;
            out[1] = p.green;
            out[2] = p.blue;
            out[3] = 255;
        }
    if (!host::bench::ShowOnePicture(rgba.data(), w, h, !windowed, kGameTitle))
        return -1;
    return Ms(Clock::now() - main) + ageAtMain;
}

} // namespace

int main(int argc, char** argv) {
    Clock::time_point mainEntry = Clock::now();
    double ageAtMain = ProcessAgeMs();
    if (argc < 3 || (std::strcmp(argv[1], "game") != 0 && std::strcmp(argv[1], "peer") != 0)) {
        std::fprintf(stderr, "usage: bench_startup game|peer fullscreen|windowed [folder]\n");
        return 2;
    }
    const bool windowed = std::strcmp(argv[2], "windowed") == 0;
    fs::path assets =
        argc > 3
            ? fs::path(argv[3])
            : (fs::read_symlink("/proc/self/exe").parent_path() / "../../game").lexically_normal();
    const bool game = std::strcmp(argv[1], "game") == 0;
    double ms = game ? GameStart(assets, windowed, ageAtMain, mainEntry)
                     : PeerStart(assets, windowed, ageAtMain, mainEntry);
    if (ms < 0) {
        std::fprintf(stderr, "no picture was shown (no display?)\n");
        return 1;
    }
    std::printf("%s %s %.1f", argv[1], argv[2], ms);
    if (game)
        std::printf(" (window's own first frame %.1f)", windowFrameMs);
    std::printf("\n");
    return 0;
}
