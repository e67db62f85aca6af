// The program's icon, "PELMORA_ICON": a glossy ball, drawn when first asked for at 32 x 32 and
// 16 x 16 pixels. The window system takes the larger image.
#include "host/host_state.h"
#include "host/window.h"

#include <cmath>
#include <cstring>

struct host::IconObject {
    SDL_Surface* large = nullptr;
    SDL_Surface* small = nullptr;
};

namespace host {
namespace {
uint8_t Clamp(double v) {
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// A ball lit from the upper left, with a soft edge.
SDL_Surface* DrawBall(int size) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return nullptr;
    const double r = size / 2.0 - 0.5;
    for (int y = 0; y < size; ++y) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < size; ++x) {
            const double dx = (x - r) / r, dy = (y - r) / r;
            const double d = std::sqrt(dx * dx + dy * dy);
            const double hx = dx + 0.35, hy = dy + 0.35;
            const double light = 1.0 - std::sqrt(hx * hx + hy * hy) / 1.6;
            uint8_t* p = row + x * 4;
            p[0] = Clamp(40 + 215 * light);
            p[1] = Clamp(60 + 120 * light * light);
            p[2] = Clamp(200 * light + 30);
            p[3] = Clamp((1.0 - d) * r * 255.0 + 255.0 * 0.5);
        }
    }
    return surface;
}
} // namespace

IconHandle LoadIcon(const char* resourceName) {
    static IconObject icon;
    if (!resourceName || std::strcmp(resourceName, "PELMORA_ICON") != 0)
        return nullptr;
    if (!icon.large) {
        icon.large = DrawBall(32);
        icon.small = DrawBall(16);
    }
    return &icon;
}

namespace detail {
void SetWindowIcon(SDL_Window* window, IconHandle icon) {
    if (window && icon && icon->large)
        SDL_SetWindowIcon(window, icon->large);
}
} // namespace detail

} // namespace host
