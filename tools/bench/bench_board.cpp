// Measures the board on the real engine (run it on a display, e.g. the test Xvfb with
// LP_NUM_THREADS=4): EvaluateBoard on a full board, one gravity pass, and the whole play frame
// (its work only: no frame end, no pacing) of a timed game from its own SetupBoard, the board
// always turning clockwise, with the pointer held over the board's middle (where the board's
// hint shows). Against it, SDL_Renderer draws the very pieces of the same frames: one quarter
// turn of the frame is recorded quad by quad (texture, source, corners, blending, colour and
// alpha) and replayed through SDL_RenderCopyF / SDL_RenderCopyExF, the turned balls and frame
// turned and zoomed about the board's centre as the engine draws them. Engine and peer run in
// rounds in turn, so that both see the same machine load; the ratio is the median over rounds.
// Usage: bench_board [program folder]   (default: the build's game folder)
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphics/graphic.h"
#include "engine/platform/game_window.h"
#include "game/board.h"
#include "game/entry.h"
#include "game/evaluate.h"
#include "game/moves.h"
#include "game/play_frame.h"
#include "game/screens.h"
#include "host/bench_peer.h"
#include "host/gl.h"
#include "host/script.h"
#include "tools/bench/draw_recorder.h"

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

// The pointer over the middle of the board (client pixels), where a player's pointer mostly is.
constexpr int kPointerX = kBoardShiftX + 320;
constexpr int kPointerY = 240;

// One play frame as the main loop runs it, the drawing (timed, ms) and then the input.
void PlayFrame(double* ms) {
    const Clock::time_point start = Clock::now();
    ZGraphic::SetClearColour(0, 0, 0, 1);
    ZGraphic::SetCamera(0, 0, 0, 1, true);
    DrawPlayFrame();
    WaitForFrame();
    if (ms != nullptr)
        *ms = Ms(Clock::now() - start);
    HandleInput();
}

// The play screen of a timed game; its first frame sets the board up (SetupBoard).
void EnterTimedGame() {
    screenState = ScreenState::Play;
    EnterState();
    gameMode = GameMode::Timed;
    PlayFrame(nullptr);
}

// Nothing moves on the board: no turn, slide, clear or fall.
bool Settled() {
    return turnState == TurnState::Rest && slideLeftRow < 0 && slideRightRow < 0 && clearing == 0 &&
           dropOffset == 0;
}

// Once the board is turning, or has come to rest and a quarter turn has been clicked through
// the game's own ClickTurn: a random board may start with lines, and a board with holes may
// have balls to drop after a turn; the clears and falls play out first (untimed frames).
// False when the turn is refused.
bool KeepTurning() {
    const Clock::time_point start = Clock::now();
    while (turnState == TurnState::Rest && Clock::now() - start < std::chrono::seconds(20)) {
        if (!Settled()) {
            PlayFrame(nullptr);
            continue;
        }
        // A turn costs time, and the game ends when the clock runs out: the clock is wound
        // back to a new game's before each turn, so that every frame measured is turning.
        timeLeft = 600;
        ClickTurn(TurnState::Clockwise);
        break;
    }
    if (turnState == TurnState::Rest)
        std::fprintf(stderr,
                     "bench_board: no turn (game over %d, fall %d, clear %d, slides %d %d)\n",
                     gameOver, dropOffset, clearing, slideLeftRow, slideRightRow);
    return turnState != TurnState::Rest;
}

// The recorded frame whose picture the peer's must match: the middle of the turn, turned by
// 45 degrees at the smallest zoom.
constexpr int kComparedFrame = 45;

// Frames of one whole quarter turn, recorded for the peer; shot receives the picture of the
// compared frame (bottom row first).
bench::Recording RecordTurn(std::vector<uint8_t>& shot) {
    if (!KeepTurning())
        return {};
    bench::StartRecording();
    for (int f = 0; turnState != TurnState::Rest; ++f) {
        PlayFrame(nullptr);
        bench::EndRecordedFrame();
        if (f == kComparedFrame) {
            shot.resize(640 * 480 * 4);
            glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, shot.data());
        }
    }
    return bench::StopRecording();
}

// The peer draws the compared frame from the recording; its picture against the engine's:
// the mean difference per channel (0 to 255) and the share of pixels off by more than 48 in
// some channel. Negative when the peer cannot draw.
double ComparePictures(const bench::Recording& r, const std::vector<uint8_t>& engineShot,
                       double* offShare) {
    std::vector<host::bench::PeerFrame> frames;
    for (const auto& frame : r.frames)
        frames.push_back({frame.data(), static_cast<int>(frame.size())});
    std::vector<uint8_t> peerShot(640 * 480 * 4);
    const host::bench::PeerDrawList list{r.pictures.data(), static_cast<int>(r.pictures.size()),
                                         frames.data(), static_cast<int>(frames.size()),
                                         peerShot.data()};
    std::vector<double> ms(kComparedFrame + 1);
    const bool ok = host::bench::TimeRendererDraws(list, kComparedFrame + 1, ms.data(), nullptr);
    host::MakeCurrent(gDeviceContext, gGLContext);
    gBoundTexture = kNoBoundTexture;
    if (!ok || engineShot.empty())
        return -1;
    double sum = 0;
    long off = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const uint8_t* e = &engineShot[(static_cast<size_t>(479 - y) * 640 + x) * 4];
            const uint8_t* p = &peerShot[(static_cast<size_t>(y) * 640 + x) * 4];
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(int(e[c]) - int(p[c]));
                sum += d;
                worst = std::max(worst, d);
            }
            off += worst > 48;
        }
    *offShare = double(off) / (640.0 * 480.0);
    return sum / (640.0 * 480.0 * 3.0);
}

void ReportRecording(const bench::Recording& r) {
    size_t fewest = SIZE_MAX, most = 0;
    double pixels = 0;
    for (const auto& frame : r.frames) {
        fewest = std::min(fewest, frame.size());
        most = std::max(most, frame.size());
        for (const host::bench::PeerDraw& d : frame)
            pixels += double(d.dstW) * d.dstH;
    }
    std::printf("recorded: %zu frames of a quarter turn, %zu to %zu quads a frame, %.0f pixels "
                "drawn a frame (mean), %zu textures",
                r.frames.size(), fewest, most, pixels / double(r.frames.size()), r.pictures.size());
    if (r.otherPrimitives != 0 || r.otherBlends != 0)
        std::printf("; NOT REPLAYED: %d primitives, %d other blends", r.otherPrimitives,
                    r.otherBlends);
    std::printf("\n");
}

struct Round {
    double engine;
    double peer;
};

// Rounds of frames of the engine and of the peer in turn; the medians of each round.
std::vector<Round> TimeRounds(const bench::Recording& r, int rounds, int frames,
                              std::vector<double>& engineFrames, const char** rendererName) {
    std::vector<host::bench::PeerFrame> peerFrames;
    for (const auto& frame : r.frames)
        peerFrames.push_back({frame.data(), static_cast<int>(frame.size())});
    const host::bench::PeerDrawList list{r.pictures.data(), static_cast<int>(r.pictures.size()),
                                         peerFrames.data(), static_cast<int>(peerFrames.size()),
                                         nullptr};
    std::vector<Round> out;
    for (int round = 0; round < rounds; ++round) {
        std::vector<double> ours(frames + 10), peer(frames + 10);
        for (double& ms : ours) {
            if (!KeepTurning())
                return {};
            PlayFrame(&ms);
        }
        ours.erase(ours.begin(), ours.begin() + 10);
        engineFrames.insert(engineFrames.end(), ours.begin(), ours.end());
        const bool peerOk =
            host::bench::TimeRendererDraws(list, frames + 10, peer.data(), rendererName);
        host::MakeCurrent(gDeviceContext, gGLContext);
        gBoundTexture = kNoBoundTexture;
        if (!peerOk)
            return {};
        peer.erase(peer.begin(), peer.begin() + 10);
        out.push_back({Summarise(ours).median, Summarise(peer).median});
    }
    return out;
}

double MedianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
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
    host::script::SetPointer(kPointerX, kPointerY);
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

    EnterTimedGame();
    std::vector<uint8_t> engineShot;
    const bench::Recording recording = RecordTurn(engineShot);
    if (recording.frames.empty()) {
        std::fprintf(stderr, "bench_board: the turn was refused\n");
        return 1;
    }
    ReportRecording(recording);
    double offShare = 0;
    const double difference = ComparePictures(recording, engineShot, &offShare);
    std::printf("the peer's picture of frame %d against the engine's: mean difference %.2f, "
                "%.2f %% of the pixels off by more than 48\n",
                kComparedFrame, difference, 100.0 * offShare);

    const int rounds = 7, frames = 300;
    std::vector<double> engineFrames;
    const char* rendererName = "?";
    const std::vector<Round> results =
        TimeRounds(recording, rounds, frames, engineFrames, &rendererName);
    if (engineFrames.empty()) {
        std::fprintf(stderr, "bench_board: the turn was refused\n");
        return 1;
    }
    const Summary play = Summarise(engineFrames);
    std::printf("play frame, board turning:      median %6.3f ms  p99 %6.3f ms  (%.2f of %.0f ms; "
                "target <= 0.5) %s\n",
                play.median, play.p99, play.p99 / kFrameMs, kFrameMs,
                play.p99 <= 0.5 * kFrameMs ? "ok" : "OVER");
    if (results.empty()) {
        std::printf("SDL_Renderer not available, or a picture or blend mode it cannot take\n");
    } else {
        std::vector<double> ours, peer, ratios;
        for (const Round& r : results) {
            std::printf("  round: engine %6.3f ms, SDL_Renderer %6.3f ms, ratio %.2f\n", r.engine,
                        r.peer, r.engine / r.peer);
            ours.push_back(r.engine);
            peer.push_back(r.peer);
            ratios.push_back(r.engine / r.peer);
        }
        const double ratio = MedianOf(ratios);
        std::printf("SDL_Renderer (%s), the same quads: median %6.3f ms (engine %6.3f ms)\n",
                    rendererName, MedianOf(peer), MedianOf(ours));
        std::printf("ratio play frame / SDL_Renderer, median of %zu rounds of %d frames: %.2f "
                    "(rounds %.2f to %.2f; target <= 1.0) %s\n",
                    results.size(), frames, ratio, *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()), ratio <= 1.0 ? "ok" : "OVER");
    }
    ShutDown();
    return 0;
}
