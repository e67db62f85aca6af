#pragma once
// The benchmark's peer: the same scene drawn through SDL_Renderer, the library a developer
// would pick instead of the engine's own drawing. Used only by tools/bench.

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

} // namespace host::bench
