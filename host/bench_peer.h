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

} // namespace host::bench
