// Pictures on this machine, in one run:
//
// 1. Loading a 512 x 512 TGA and a 640 x 480 JPEG into a texture, one front-buffer capture and
//    one screenshot saved as JPEG, each against a 14 ms frame (target: at most 0.7 of it).
// 2. A scene of one full-screen opaque draw and 300 blended 40 x 40 quads, drawn by the engine
//    and, side by side, through SDL_Renderer; the ratio of the two (target: at most 1.0).
//    Each frame is waited for by reading one pixel back, on both sides.
//
// Run with a display (llvmpipe: LP_NUM_THREADS=4): build/tools/bench/bench_graphics
#include "engine/graphics/graphic.h"
#include "engine/graphics/image_file.h"
#include "engine/platform/game_window.h"
#include "host/bench_peer.h"
#include "host/gl.h"
#include "host/script.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// The budget of one frame: Report passes a single operation up to 0.7 * 14 = 9.8 ms.
constexpr double kFrameMs = 14.0;
constexpr int kQuads = 300;
constexpr int kSprite = 40;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Takes a copy, so sorting leaves the caller's samples in order. An even count gives the upper of
// the two middle values: 330 samples give index 165. At least one sample is needed.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The tenth percentile: less disturbed by other work on a shared machine.
double Low(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // With 330 samples this is index 33; with fewer than ten it is the smallest value.
    return v[v.size() / 10];
}

// A picture with detail everywhere (so JPEG has work), top row first, RGBA.
std::vector<uint8_t> Picture(int w, int h, bool alpha) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    // A fixed seed gives the same noise on each run, so timings of different runs compare the same
    // pixels. The unsigned arithmetic wraps at 32 bits by design.
    uint32_t state = 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(x * 255 / w);
            p[1] = static_cast<uint8_t>(y * 255 / h);
            // The top byte is used because the low bits of a generator modulo a power of two
            // repeat after short periods.
            p[2] = static_cast<uint8_t>(state >> 24);
            // The opacity grows along the diagonal: a 40 x 40 sprite goes from 0 at the top left
            // to 78 * 255 / 80 = 248 at the bottom right, so blending meets nearly the whole
            // range.
            p[3] = alpha ? static_cast<uint8_t>((x + y) * 255 / (w + h)) : 255;
        }
    return rgba;
}

// Turns a top-first RGBA picture into the bottom-first BGRA array handed to ImageFile. Saving is
// tried only when the image could be created.
bool Write(const std::vector<uint8_t>& rgba, int w, int h, const std::string& path,
           uint32_t format) {
    std::vector<uint8_t> bgra(rgba.size());
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) {
            // Rows are mirrored: with h = 480, output row 0 comes from source row 479.
            const uint8_t* s = &rgba[(static_cast<size_t>(h - 1 - r) * w + x) * 4];
            uint8_t* d = &bgra[(static_cast<size_t>(r) * w + x) * 4];
            d[0] = s[2], d[1] = s[1], d[2] = s[0], d[3] = s[3];
        }
    ImageFile image;
    return image.CreateFromArray(bgra.data(), w, h, 32, w * 4, false) &&
           image.Save(path.c_str(), format);
}

// The verdict is only printed; it does not change the program's exit code.
void Report(const char* what, double ms) {
    std::printf("%-40s %7.3f ms  %5.2f of a 14 ms frame  %s\n", what, ms, ms / kFrameMs,
                ms <= 0.7 * kFrameMs ? "ok" : "OVER 0.7");
}

// Each run loads into a new ZGraphic, so no run finds a texture left by the one before.
double TimeLoad(const std::string& path, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        // The loader gets a writable buffer, which the const path cannot give; the copy is made
        // before the clock starts.
        std::string name = path;
        ZGraphic picture;
        // Work still queued from earlier is finished here, so that it is not charged to this load.
        // The second glFinish does the opposite: it keeps the upload inside the measured time.
        glFinish();
        Clock::time_point start = Clock::now();
        picture.LoadImageFile(name.data(), true, true);
        glFinish();
        times.push_back(Ms(Clock::now() - start));
    }
    return Median(times);
}

// Reading into client memory cannot return before the drawing that affects the pixel is done, and
// one pixel keeps the transfer itself small. There is no buffer swap, so no pacing wait enters the
// scene times.
void WaitForFrame() {
    uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

} // namespace

int main() {
    // Line buffering shows each result as it is ready, even when the output goes to a pipe or a
    // file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    host::script::SetHiddenWindows(true);
    // A hidden window never has the focus: say it is in front, or every frame end would pause.
    host::script::SetForeground([] { return true; });
    ZGameWindow window;
    if (!window.Create(640, 480, 16, true, "TUMBALO BENCH")) {
        std::fprintf(stderr, "bench_graphics: no window (a display is needed)\n");
        return 1;
    }
    std::printf("driver offers rectangle textures: %s\n",
                ZGameWindow::HasRectangleTextures() ? "yes" : "no");
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "tumbalo-bench-graphics";
    std::filesystem::create_directories(dir);
    const std::string tga = (dir / "big.tga").string(), jpg = (dir / "back.jpg").string();
    Write(Picture(512, 512, true), 512, 512, tga, kImageFormatTga);
    Write(Picture(640, 480, false), 640, 480, jpg, kImageFormatJpeg);

    const int runs = 15;
    for (bool rectangles : {true, false}) {
        if (rectangles && !ZGameWindow::HasRectangleTextures())
            continue;
        // The global is overridden for this pass to choose the texture kind, and put back at the
        // end of the pass so that the scene part starts from the driver's own answer.
        const uint8_t offered = gHasRectangleTextures;
        gHasRectangleTextures = rectangles;
        std::printf("%s textures:\n", rectangles ? "rectangle" : "2D (power-of-two)");
        Report("load 512 x 512 TGA into a texture", TimeLoad(tga, runs));
        Report("load 640 x 480 JPEG into a texture", TimeLoad(jpg, runs));

        std::vector<double> captures, saves;
        for (int i = 0; i < runs; ++i) {
            ZGraphic::SetCamera(0, 0, 0, 1, true);
            // The frame end, with its pacing wait, comes before the clock starts.
            ZGameWindow::EndFrame(true);
            ZGraphic picture;
            Clock::time_point start = Clock::now();
            picture.CaptureFrontBuffer();
            glFinish();
            captures.push_back(Ms(Clock::now() - start));
            const std::string shot = (dir / "screenshot.jpg").string();
            // The clock is restarted, so the save does not include the capture above.
            start = Clock::now();
            ZGraphic::SaveScreenCapture(shot.c_str(), ZCaptureFormat::Jpeg, 0, 0);
            glFinish();
            saves.push_back(Ms(Clock::now() - start));
        }
        Report("one CaptureFrontBuffer", Median(captures));
        Report("one SaveScreenCapture to JPEG", Median(saves));
        gHasRectangleTextures = offered;
    }

    // The scene.
    const std::vector<uint8_t> backgroundRgba = Picture(640, 480, false);
    const std::vector<uint8_t> spriteRgba = Picture(kSprite, kSprite, true);
    // The engine loads these files while the peer gets the same arrays from memory. TGA keeps the
    // pixels exact, so both draw the same picture.
    Write(backgroundRgba, 640, 480, (dir / "scene.tga").string(), kImageFormatTga);
    Write(spriteRgba, kSprite, kSprite, (dir / "sprite.tga").string(), kImageFormatTga);
    std::vector<int16_t> positions;
    uint32_t state = 99;
    for (int q = 0; q < kQuads; ++q) {
        state = state * 1664525u + 1013904223u;
        // x lies in 0 to 599 and y in 0 to 439, so each 40-pixel sprite is wholly inside the
        // window. The values are stored in pairs: sprite q is at 2q and 2q + 1.
        positions.push_back(static_cast<int16_t>((state >> 8) % (640 - kSprite)));
        positions.push_back(static_cast<int16_t>((state >> 20) % (480 - kSprite)));
    }
    // The scene holds pointers into these vectors, so they must stay alive and unchanged through
    // all rounds.
    const host::bench::PeerScene scene{backgroundRgba.data(), 640,     480,
                                       spriteRgba.data(),     kSprite, kSprite,
                                       positions.data(),      kQuads};
    // Rounds of engine and peer frames in turn, so that both see the same machine load.
    for (bool rectangles : {true, false}) {
        if (rectangles && !ZGameWindow::HasRectangleTextures())
            continue;
        const uint8_t offered = gHasRectangleTextures;
        gHasRectangleTextures = rectangles;
        std::vector<double> ours, peer;
        const char* rendererName = "?";
        bool peerOk = true;
        for (int round = 0; round < 6 && peerOk; ++round) {
            // The pictures live for one round; loading them is outside the timed frames.
            ZGraphic background, sprite;
            std::string name = (dir / "scene.tga").string();
            background.LoadImageFile(name.data(), true, true);
            name = (dir / "sprite.tga").string();
            sprite.LoadImageFile(name.data(), true, true);
            for (int f = 0; f < 60; ++f) {
                Clock::time_point start = Clock::now();
                ZGraphic::SetClearColour(0, 0, 0, 1);
                ZGraphic::SetCamera(0, 0, 0, 1, true);
                background.DrawOpaque(0, 0, 640, 480, 0, 0, false, false);
                for (int q = 0; q < kQuads; ++q)
                    sprite.DrawBlended(0, 0, kSprite, kSprite, positions[2 * q],
                                       positions[2 * q + 1], false, false);
                WaitForFrame();
                // The first five frames of a round are dropped as warm-up, on both sides. Six
                // rounds of 55 leave 330 samples.
                if (f >= 5)
                    ours.push_back(Ms(Clock::now() - start));
            }
            std::vector<double> times(60);
            peerOk = host::bench::TimeRendererScene(scene, 60, times.data(), &rendererName);
            // The peer draws with a renderer of its own, so the engine's context is made current
            // again. The remembered texture is forgotten too, so that the next draw binds its own.
            // Both must happen before the pictures are destroyed at the end of the round.
            host::MakeCurrent(gDeviceContext, gGLContext);
            gBoundTexture = kNoBoundTexture;
            // After a failed peer run these values mean nothing, but the loop ends and the report
            // below stops before it uses them.
            peer.insert(peer.end(), times.begin() + 5, times.end());
        }
        gHasRectangleTextures = offered;
        const double engineMs = Median(ours);
        std::printf("scene (1 full-screen opaque + %d blended %dx%d, %s textures), median of %zu "
                    "frames:\n",
                    kQuads, kSprite, kSprite, rectangles ? "rectangle" : "2D", ours.size());
        std::printf("  engine                 %7.3f ms (p10 %7.3f)\n", engineMs, Low(ours));
        if (!peerOk) {
            std::printf("  SDL_Renderer not available\n");
            continue;
        }
        const double peerMs = Median(peer);
        std::printf("  SDL_Renderer (%s) %7.3f ms (p10 %7.3f)\n", rendererName, peerMs, Low(peer));
        // Below 1.0 the engine is faster: 3 ms against 4 ms gives 0.75. The verdict compares the
        // medians; the p10 ratio is for information.
        std::printf("  ratio engine / SDL_Renderer %.2f (p10 %.2f)  %s\n", engineMs / peerMs,
                    Low(ours) / Low(peer), engineMs <= peerMs ? "ok" : "OVER 1.0");
    }
    std::filesystem::remove_all(dir);
    return 0;
}
