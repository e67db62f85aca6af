// The benchmark's SDL_Renderer peer.

#include "host/bench_peer.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

namespace host::bench {

namespace {

// Uploads tightly packed RGBA bytes, w * 4 to a row, into a texture that the caller must destroy.
// Returns null when the texture cannot be created.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, const uint8_t* rgba, int w, int h, bool blend,
                         bool smooth = false) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (texture == nullptr)
        return nullptr;
    SDL_UpdateTexture(texture, nullptr, rgba, w * 4);
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return texture;
}

// The peer's hidden window and renderer, open for one timing.
struct PeerWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Failure shows as a null renderer, which callers must test. The name is written only when the
    // caller passed a place for it and SDL reports the renderer's details.
    explicit PeerWindow(const char** name) {
        window = SDL_CreateWindow("peer", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
        if (window != nullptr)
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        SDL_RendererInfo info;
        if (renderer != nullptr && name != nullptr && SDL_GetRendererInfo(renderer, &info) == 0)
            *name = info.name;
    }
    // The renderer draws into the window, so it goes first.
    ~PeerWindow() {
        if (renderer != nullptr)
            SDL_DestroyRenderer(renderer);
        if (window != nullptr)
            SDL_DestroyWindow(window);
    }
    // A copy would destroy the same window and renderer twice.
    PeerWindow(const PeerWindow&) = delete;
    PeerWindow& operator=(const PeerWindow&) = delete;
};

// Times frames draws of one frame each, every frame waited for until drawn.
void TimeFrames(SDL_Renderer* renderer, int frames, double* frameMs,
                const std::function<void(int)>& draw) {
    // frameMs must have room for one value per frame. No frame is presented, so the last one can
    // still be read back afterwards.
    for (int f = 0; f < frames; ++f) {
        auto start = std::chrono::steady_clock::now();
        // Set again for each frame, because a fill in Draw leaves its own colour behind and the
        // clear would use it.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        draw(f);
        // Reading a pixel back waits until the frame has been drawn.
        uint8_t pixel[4];
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
        frameMs[f] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
}

SDL_BlendMode ModeOf(PeerBlend blend) {
    if (blend == PeerBlend::None)
        return SDL_BLENDMODE_NONE;
    if (blend == PeerBlend::Alpha)
        return SDL_BLENDMODE_BLEND;
    // Both colours are weighted by their own alpha and added. A source alpha of 0.5 over an opaque
    // target gives half the source plus the whole target, where plain alpha blending would keep
    // only half the target.
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_DST_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_SRC_ALPHA,
                                      SDL_BLENDFACTOR_DST_ALPHA, SDL_BLENDOPERATION_ADD);
}

// One piece: a fill, a plain copy, or a turned or flipped copy. False when the blend mode is
// not supported.
bool Draw(SDL_Renderer* renderer, const std::vector<SDL_Texture*>& textures, const PeerDraw& d) {
    const SDL_FRect dst{d.dstX, d.dstY, d.dstW, d.dstH};
    // A negative picture number means a plain rectangle in the draw's colour.
    if (d.picture < 0) {
        SDL_SetRenderDrawColor(renderer, d.red, d.green, d.blue, d.alpha);
        return SDL_SetRenderDrawBlendMode(renderer, ModeOf(d.blend)) == 0 &&
               SDL_RenderFillRectF(renderer, &dst) == 0;
    }
    SDL_Texture* texture = textures[static_cast<size_t>(d.picture)];
    // The mode, colour and alpha stay with the texture, so each draw sets them anew; the same
    // picture may have been drawn differently just before.
    if (SDL_SetTextureBlendMode(texture, ModeOf(d.blend)) != 0)
        return false;
    SDL_SetTextureColorMod(texture, d.red, d.green, d.blue);
    SDL_SetTextureAlphaMod(texture, d.alpha);
    // SDL takes source rectangles in whole pixels, so 10.5 becomes 11; the target keeps its
    // fractions.
    const SDL_Rect src{static_cast<int>(std::lround(d.srcX)), static_cast<int>(std::lround(d.srcY)),
                       static_cast<int>(std::lround(d.srcW)),
                       static_cast<int>(std::lround(d.srcH))};
    if (d.angle == 0.0f && !d.flipV)
        return SDL_RenderCopyF(renderer, texture, &src, &dst) == 0;
    // The null centre turns the piece about the middle of its target rectangle; SDL counts the
    // angle in degrees, clockwise.
    return SDL_RenderCopyExF(renderer, texture, &src, &dst, d.angle, nullptr,
                             d.flipV ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE) == 0;
}

} // namespace

bool TimeRendererScene(const PeerScene& scene, int frames, double* frameMs, const char** name) {
    PeerWindow peer(name);
    if (peer.renderer == nullptr)
        return false;
    SDL_Texture* background = MakeTexture(peer.renderer, scene.backgroundRgba,
                                          scene.backgroundWidth, scene.backgroundHeight, false);
    SDL_Texture* sprite =
        MakeTexture(peer.renderer, scene.spriteRgba, scene.spriteWidth, scene.spriteHeight, true);
    // When only one texture was made, the timing is skipped and that texture is still destroyed
    // below.
    const bool ok = background != nullptr && sprite != nullptr;
    if (ok)
        TimeFrames(peer.renderer, frames, frameMs, [&](int) {
            SDL_Rect full{0, 0, scene.backgroundWidth, scene.backgroundHeight};
            SDL_RenderCopy(peer.renderer, background, &full, &full);
            for (int q = 0; q < scene.quads; ++q) {
                SDL_Rect source{0, 0, scene.spriteWidth, scene.spriteHeight};
                // Positions are x, y pairs: sprite 3 reads entries 6 and 7, so the array needs 2 *
                // quads values.
                SDL_Rect dest{scene.positions[2 * q], scene.positions[2 * q + 1], scene.spriteWidth,
                              scene.spriteHeight};
                SDL_RenderCopy(peer.renderer, sprite, &source, &dest);
            }
        });
    if (sprite != nullptr)
        SDL_DestroyTexture(sprite);
    if (background != nullptr)
        SDL_DestroyTexture(background);
    return ok;
}

bool TimeRendererDraws(const PeerDrawList& list, int frames, double* frameMs, const char** name) {
    PeerWindow peer(name);
    // An empty frame list is refused because the frame number is taken modulo frameCount.
    if (peer.renderer == nullptr || list.frameCount <= 0)
        return false;
    std::vector<SDL_Texture*> textures;
    bool ok = true;
    for (int i = 0; i < list.pictureCount; ++i) {
        const PeerPicture& p = list.pictures[i];
        // A failed texture is stored as null too, so indexes keep matching picture numbers; ok
        // then stops any drawing with it.
        textures.push_back(MakeTexture(peer.renderer, p.rgba, p.width, p.height, true, p.smooth));
        ok = ok && textures.back() != nullptr;
    }
    if (ok)
        TimeFrames(peer.renderer, frames, frameMs, [&](int f) {
            // The list repeats when more frames are timed than it holds: with 3 frames, f = 4
            // draws frame 1.
            const PeerFrame& frame = list.frames[f % list.frameCount];
            // Draw stands before the && so that the remaining pieces are still drawn after one
            // fails.
            for (int i = 0; i < frame.count; ++i)
                ok = Draw(peer.renderer, textures, frame.draws[i]) && ok;
        });
    // Copies the whole 640 by 480 picture, so the buffer needs 640 * 480 * 4 = 1228800 bytes.
    if (ok && list.lastFrameRgba != nullptr)
        SDL_RenderReadPixels(peer.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, list.lastFrameRgba,
                             640 * 4);
    for (SDL_Texture* texture : textures)
        if (texture != nullptr)
            SDL_DestroyTexture(texture);
    return ok;
}

// On success the window is left open, so the picture stays visible after the return.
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
    // Null rectangles stretch the whole picture over the whole window; one of 320 by 240 is
    // doubled in a 640 by 480 window.
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    return true;
}

} // namespace host::bench
