// Measures the board on the real engine (run it on a display, e.g. the test Xvfb with
// LP_NUM_THREADS=4): EvaluateBoard on a full board, one gravity pass, and the whole play frame
// (its work only: no frame end, no pacing) with a full board while it turns, against the same
// number of 40 x 40 quads over a full-screen picture drawn through SDL_Renderer.
// Usage: bench_board [program folder]   (default: the build's game folder)
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphics/graphic.h"
#include "game/board.h"
#include "game/entry.h"
#include "game/evaluate.h"
#include "game/moves.h"
#include "game/play_frame.h"
#include "game/screens.h"
#include "host/bench_peer.h"
#include "host/script.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameMs = 14.0;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Summary {
    double median;
    double p99;
};

Summary Summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values[values.size() * 99 / 100]};
}

// A full board without a line: no two neighbours are equal.
void FillBoard() {
    for (int c = 0; c < kBoardColumns; ++c)
        for (int r = 0; r < kBoardRows; ++r)
            grid[c][r] = static_cast<int16_t>((c + 2 * r) % 7 + 1);
}

Summary TimeEvaluate() {
    gameMode = GameMode::Score;
    ballsLeft = 50;
    FillBoard();
    std::vector<double> us;
    for (int run = 0; run < 20000; ++run) {
        const Clock::time_point start = Clock::now();
        EvaluateBoard();
        us.push_back(Ms(Clock::now() - start) * 1000.0);
    }
    return Summarise(us);
}

Summary TimeGravityPass() {
    std::vector<double> us;
    for (int run = 0; run < 20000; ++run) {
        FillBoard();
        for (int c = 0; c < kBoardColumns; c += 2)
            grid[c][8] = grid[c][5] = CELL_EMPTY;
        const Clock::time_point start = Clock::now();
        GravityPass(grid);
        us.push_back(Ms(Clock::now() - start) * 1000.0);
    }
    return Summarise(us);
}

void WaitForFrame() {
    uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

// The play frame with a full board, always turning; returns the milliseconds of each frame.
std::vector<double> TimePlayFrames(int frames) {
    screenState = ScreenState::Play;
    EnterState();
    gameMode = GameMode::Score;
    ballsLeft = 50;
    score = 10000;
    boardReady = 1;
    FillBoard();
    std::vector<double> ms;
    for (int f = 0; f < frames + 10; ++f) {
        if (turnState == TurnState::Rest) {
            turnState = TurnState::Clockwise;
            boardAngle = 0.0f;
            boardZoom = 1.0f;
        }
        const Clock::time_point start = Clock::now();
        ZGraphic::SetClearColour(0, 0, 0, 1);
        ZGraphic::SetCamera(0, 0, 0, 1, true);
        DrawPlayFrame();
        WaitForFrame();
        if (f >= 10)
            ms.push_back(Ms(Clock::now() - start));
    }
    return ms;
}

// The play frame's quads: 2 panels, 16 strips, 20 buttons, the board background, 81 balls,
// the board frame and 8 bottom-bar pieces.
constexpr int kPlayFrameQuads = 2 + 16 + 20 + 1 + 81 + 1 + 8;

std::vector<uint8_t> Rgba(int width, int height, bool alpha) {
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &out[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<uint8_t>(x * 3);
            p[1] = static_cast<uint8_t>(y * 5);
            p[2] = 160;
            const int dx = 2 * x - width, dy = 2 * y - height;
            p[3] = !alpha || dx * dx + dy * dy < width * width ? 255 : 0;
        }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    const std::string folder =
        argc > 1 ? argv[1]
                 : (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../../game")
                       .lexically_normal()
                       .string();
    host::script::SetModuleFileName((folder + "/tumbalo").c_str());
    host::script::SetHiddenWindows(true);
    host::script::SetForeground([] { return true; });
    if (!StartUp()) {
        std::fprintf(stderr, "bench_board: no start-up (a display is needed)\n");
        return 1;
    }
    const Summary evaluate = TimeEvaluate();
    std::printf(
        "EvaluateBoard, full board:      median %6.2f us  p99 %6.2f us  (target <= 20 us) %s\n",
        evaluate.median, evaluate.p99, evaluate.p99 <= 20.0 ? "ok" : "OVER");
    const Summary gravity = TimeGravityPass();
    std::printf("one gravity pass:               median %6.2f us  p99 %6.2f us\n", gravity.median,
                gravity.p99);

    const int frames = 300;
    const Summary play = Summarise(TimePlayFrames(frames));
    std::printf("play frame, full board turning: median %6.3f ms  p99 %6.3f ms  (%.2f of %.0f ms; "
                "target <= 0.5) %s\n",
                play.median, play.p99, play.p99 / kFrameMs, kFrameMs,
                play.p99 <= 0.5 * kFrameMs ? "ok" : "OVER");

    const std::vector<uint8_t> background = Rgba(640, 480, false);
    const std::vector<uint8_t> sprite = Rgba(40, 40, true);
    std::vector<int16_t> positions;
    for (int q = 0; q < kPlayFrameQuads; ++q) {
        positions.push_back(static_cast<int16_t>(240 + 34 * (q % 9)));
        positions.push_back(static_cast<int16_t>(20 + 3 * (q / 9) * 9 % 400));
    }
    const host::bench::PeerScene scene{
        background.data(), 640, 480, sprite.data(), 40, 40, positions.data(), kPlayFrameQuads};
    std::vector<double> peer(frames + 10);
    const char* rendererName = "?";
    if (!host::bench::TimeRendererScene(scene, frames + 10, peer.data(), &rendererName)) {
        std::printf("SDL_Renderer not available\n");
    } else {
        peer.erase(peer.begin(), peer.begin() + 10);
        const Summary other = Summarise(peer);
        std::printf("SDL_Renderer (%s), %d quads:   median %6.3f ms  p99 %6.3f ms\n", rendererName,
                    kPlayFrameQuads, other.median, other.p99);
        std::printf("ratio play frame / SDL_Renderer (median) %.2f  (target <= 1.0) %s\n",
                    play.median / other.median, play.median <= other.median ? "ok" : "OVER");
    }
    ShutDown();
    return 0;
}
