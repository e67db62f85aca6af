/*
 * Reads back pixels of the frame the window shows, as RGBA with the bottom row first.
 * ReadFrontBuffer asks the X server first and falls back on a copy held in the window object.
 * KeepFrontCopy fills that copy before a swap, and only when the X server could not serve the
 * read; otherwise it marks the copy stale, so an old frame is never returned.
 */
#include "host/host_state.h"
#include "host/window.h"

#include <GL/gl.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace host {
namespace {
bool gXError = false;

// Xlib's default handler ends the process on a protocol error; this one only records it, so a
// refused read becomes an ordinary failure.
int NoteXError(Display*, XErrorEvent*) {
    gXError = true;
    return 0;
}

int ShiftOf(unsigned long mask) {
    int shift = 0;
    // The test for zero ends the loop on an empty mask. Example: 0xFF00 gives 8.
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

uint8_t Channel(unsigned long pixel, unsigned long mask) {
    if (!mask)
        return 0;
    const unsigned long value = (pixel & mask) >> ShiftOf(mask);
    const unsigned long top = mask >> ShiftOf(mask);
    // Scales a channel of any width to 0..255: with mask 0xF800, top is 31, so 31 gives 255 and 16
    // gives 131.
    return static_cast<uint8_t>(value * 255 / top);
}

// Converts an X image (top row first) into glReadPixels order (bottom row first, RGBA).
void ConvertImage(XImage* image, int w, int h, uint8_t* out) {
    // In this layout the bytes lie in memory as blue, green, red, unused, so they can be copied
    // without a call of XGetPixel for each pixel.
    const bool fast = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                      image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                      image->blue_mask == 0xFF;
    for (int row = 0; row < h; ++row) {
        uint8_t* dst = out + static_cast<size_t>(h - 1 - row) * w * 4;
        const auto* src = reinterpret_cast<const uint8_t*>(image->data) +
                          static_cast<size_t>(row) * image->bytes_per_line;
        for (int col = 0; col < w; ++col, dst += 4) {
            if (fast) {
                dst[0] = src[col * 4 + 2];
                dst[1] = src[col * 4 + 1];
                dst[2] = src[col * 4 + 0];
            } else {
                const unsigned long pixel = XGetPixel(image, col, row);
                dst[0] = Channel(pixel, image->red_mask);
                dst[1] = Channel(pixel, image->green_mask);
                dst[2] = Channel(pixel, image->blue_mask);
            }
            dst[3] = 255;
        }
    }
}

bool ReadFromWindowSystem(detail::WindowObject* window, int x, int y, int w, int h, uint8_t* out) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window->sdl, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* display = info.info.x11.display;
    int drawableW = 0, drawableH = 0;
    SDL_GL_GetDrawableSize(window->sdl, &drawableW, &drawableH);
    // Callers count y from the bottom, X from the top: in a drawable 480 high, y 0 with h 100
    // starts at row 380.
    const int top = drawableH - (y + h);
    // Errors of earlier requests must reach the handler they belong to before it is replaced.
    XSync(display, False);
    gXError = false;
    auto* previous = XSetErrorHandler(NoteXError);
    XImage* image = XGetImage(display, info.info.x11.window, x, top, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (!image || gXError) {
        if (image)
            XDestroyImage(image);
        return false;
    }
    ConvertImage(image, w, h, out);
    XDestroyImage(image);
    return true;
}

// True when the whole window lies on the screen: the window system keeps no image of a part
// beyond the screen's edges and refuses to read such a window at all.
bool WhollyOnScreen(detail::WindowObject* window) {
    int left = 0, top = 0;
    SDL_GetWindowPosition(window->sdl, &left, &top);
    // Grows into the bounding box of all displays, so a window spanning two monitors can pass;
    // SDL_UnionRect ignores the empty start.
    SDL_Rect screen{0, 0, 0, 0};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0)
            SDL_UnionRect(&screen, &bounds, &screen);
    }
    return left >= screen.x && top >= screen.y &&
           left + window->clientWidth <= screen.x + screen.w &&
           top + window->clientHeight <= screen.y + screen.h;
}

bool ReadFromCopy(detail::WindowObject* window, int x, int y, int w, int h, uint8_t* out) {
    const int width = window->clientWidth;
    // The size test rejects a copy taken before the client size changed, whose rows would no
    // longer match width.
    if (!window->frontCopyCurrent ||
        window->frontCopy.size() != static_cast<size_t>(width) * window->clientHeight * 4)
        return false;
    for (int row = 0; row < h; ++row)
        std::memcpy(out + static_cast<size_t>(row) * w * 4,
                    window->frontCopy.data() + (static_cast<size_t>(y + row) * width + x) * 4,
                    static_cast<size_t>(w) * 4);
    return true;
}
} // namespace

namespace detail {
void KeepFrontCopy(WindowObject* window) {
    // Only for windows the window system cannot read at capture time (hidden, not under X11,
    // or reaching beyond the screen): the frame about to be shown is copied out of the back
    // buffer. A window that the window system reads costs nothing here.
    window->frontCopyCurrent = false;
    if ((window->readableByWindowSystem && WhollyOnScreen(window)) || !SDL_GL_GetCurrentContext())
        return;
    window->frontCopy.resize(static_cast<size_t>(window->clientWidth) * window->clientHeight * 4);
    GLint previous = 0;
    // The read buffer is context state that the engine may have set, so it is put back after the
    // copy.
    glGetIntegerv(GL_READ_BUFFER, &previous);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, window->clientWidth, window->clientHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                 window->frontCopy.data());
    glReadBuffer(static_cast<GLenum>(previous));
    window->frontCopyCurrent = true;
}
} // namespace detail

bool ReadFrontBuffer(int x, int y, int w, int h, void* rgba) {
    detail::WindowObject* window = detail::LiveWindow();
    // Subtracting x and y, already known not to be negative, avoids the overflow that x + w could
    // cause.
    if (!window || !rgba || w <= 0 || h <= 0 || x < 0 || y < 0 || w > window->clientWidth - x ||
        h > window->clientHeight - y)
        return false;
    auto* out = static_cast<uint8_t*>(rgba);
    if (window->readableByWindowSystem && WhollyOnScreen(window) &&
        ReadFromWindowSystem(window, x, y, w, h, out))
        return true;
    return ReadFromCopy(window, x, y, w, h, out);
}

} // namespace host
