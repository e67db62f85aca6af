#pragma once
// The benchmark's peers: the same scene drawn through SDL_Renderer, the library a developer
// would pick instead of the engine's own drawing, and the smallest SDL2 program that opens the
// game's window and shows one picture. Used only by tools/bench.

#include <cstdint>

namespace host::bench {

struct PeerScene {
    const uint8_t* backgroundRgba; // backgroundWidth x backgroundHeight, top row first
    int backgroundWidth;
    int backgroundHeight;
    const uint8_t* spriteRgba; // spriteWidth x spriteHeight with alpha, top row first
    int spriteWidth;
    int spriteHeight;
    const int16_t* positions; // quads x (x, y): top-left corners of the blended sprites
    int quads;
};

// Opens a hidden 640 x 480 window of its own with an accelerated SDL renderer, draws the scene
// (the background opaque over the whole window, then the sprites blended) frames times, each
// frame waited for until drawn, and returns the milliseconds of every frame; null when the
// renderer cannot be had. renderer receives the name of the renderer used. The engine's OpenGL
// context is made current again afterwards by the caller.
bool TimeRendererScene(const PeerScene& scene, int frames, double* frameMs, const char** renderer);

// What a minimal SDL2 program does at start: starts the video system, opens a 640 x 480 OpenGL
// window titled title (fullscreen at that size, or windowed and centred), makes a renderer,
// shows the picture (rgba, width x height, top row first) stretched over the window and
// presents it. Returns once the frame is presented, leaving the window open; false when no
// window or renderer can be had.
bool ShowOnePicture(const uint8_t* rgba, int width, int height, bool fullscreen,
                    const char* title);

// A draw list: pictures and, frame by frame, the pieces drawn from them.
struct PeerPicture {
    const uint8_t* rgba; // width x height texels, the first row first
    int width;
    int height;
    bool smooth; // linear filtering (else nearest)
};

enum class PeerBlend : uint8_t {
    None,          // opaque
    Alpha,         // source alpha over one minus source alpha
    AddByDstAlpha, // source alpha added, weighted by the destination's alpha
};

struct PeerDraw {
    int picture;                  // index into the pictures; -1: a colour fill
    float srcX, srcY, srcW, srcH; // texels of the picture
    float dstX, dstY, dstW, dstH; // window pixels from the top left, before the turn
    float angle;                  // degrees clockwise about the destination's centre
    bool flipV;                   // the piece upside down (before the turn)
    PeerBlend blend;
    uint8_t red, green, blue, alpha; // modulation of the picture, or the fill's colour
};

struct PeerFrame {
    const PeerDraw* draws;
    int count;
};

struct PeerDrawList {
    const PeerPicture* pictures;
    int pictureCount;
    const PeerFrame* frames; // drawn in turn, from the first again after the last
    int frameCount;
    uint8_t* lastFrameRgba; // null, or 640 x 480 x 4 bytes for the last frame, top row first
};

// As TimeRendererScene, for a draw list: each frame clears the window to black and draws its
// pieces in order, the turned and flipped ones with SDL_RenderCopyExF. Fails when a picture
// or a blend mode cannot be had.
bool TimeRendererDraws(const PeerDrawList& list, int frames, double* frameMs,
                       const char** renderer);

} // namespace host::bench
