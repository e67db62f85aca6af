// The benchmark's SDL_Renderer peer.

#include "host/bench_peer.h"

#include <SDL.h>

#include <chrono>

namespace host::bench {

namespace {

SDL_Texture* MakeTexture(SDL_Renderer* renderer, const uint8_t* rgba, int w, int h, bool blend) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (texture == nullptr)
        return nullptr;
    SDL_UpdateTexture(texture, nullptr, rgba, w * 4);
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return texture;
}

} // namespace

bool TimeRendererScene(const PeerScene& scene, int frames, double* frameMs, const char** name) {
    SDL_Window* window = SDL_CreateWindow("peer", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
    if (window == nullptr)
        return false;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) {
        SDL_DestroyWindow(window);
        return false;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    if (name != nullptr)
        *name = info.name;
    SDL_Texture* background = MakeTexture(renderer, scene.backgroundRgba, scene.backgroundWidth,
                                          scene.backgroundHeight, false);
    SDL_Texture* sprite =
        MakeTexture(renderer, scene.spriteRgba, scene.spriteWidth, scene.spriteHeight, true);
    bool ok = background != nullptr && sprite != nullptr;
    for (int f = 0; ok && f < frames; ++f) {
        auto start = std::chrono::steady_clock::now();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_Rect full{0, 0, scene.backgroundWidth, scene.backgroundHeight};
        SDL_RenderCopy(renderer, background, &full, &full);
        for (int q = 0; q < scene.quads; ++q) {
            SDL_Rect source{0, 0, scene.spriteWidth, scene.spriteHeight};
            SDL_Rect dest{scene.positions[2 * q], scene.positions[2 * q + 1], scene.spriteWidth,
                          scene.spriteHeight};
            SDL_RenderCopy(renderer, sprite, &source, &dest);
        }
        // Reading a pixel back waits until the frame has been drawn.
        uint8_t pixel[4];
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
        frameMs[f] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
    if (sprite != nullptr)
        SDL_DestroyTexture(sprite);
    if (background != nullptr)
        SDL_DestroyTexture(background);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return ok;
}

bool ShowOnePicture(const uint8_t* rgba, int width, int height, bool fullscreen,
                    const char* title) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    const Uint32 flags = SDL_WINDOW_OPENGL | (fullscreen ? SDL_WINDOW_FULLSCREEN : 0);
    SDL_Window* window =
        SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, flags);
    if (window == nullptr)
        return false;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr)
        return false;
    SDL_Texture* picture = MakeTexture(renderer, rgba, width, height, false);
    if (picture == nullptr)
        return false;
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    return true;
}

} // namespace host::bench
