#include "host/window.h"
#include "host/host_state.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <map>
#include <string>

namespace host {
namespace {
struct WindowClass {
    WindowProcedure procedure;
    IconHandle icon;
};

std::map<std::string, WindowClass>& Classes() {
    static std::map<std::string, WindowClass> classes;
    return classes;
}
detail::WindowObject* gLive = nullptr;
WindowObject gDesktop;

void PrepareGLAttributes() {
    // A double-buffered RGB surface of 5/6/5 bits or better; no depth or stencil buffer.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}
// Takes the window off the screen before it is destroyed. Leaving fullscreen, SDL waits up to
// 100 ms for a window manager to resize a window that is still shown (and the full 100 ms when
// nothing changes: without a window manager, or when the game's mode is the desktop's size);
// an unshown window leaves fullscreen at once, so the program can end promptly.
void Unmap(SDL_Window* sdl) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    XUnmapWindow(info.info.x11.display, info.info.x11.window);
    XSync(info.info.x11.display, False);
}
} // namespace

namespace detail {
WindowObject* LiveWindow() {
    return gLive;
}
bool IsLive(WindowHandle window) {
    return window && window == gLive;
}
void AddLive(WindowObject* window) {
    gLive = window;
}
void RemoveLive(WindowObject* window) {
    if (gLive == window)
        gLive = nullptr;
}
} // namespace detail

bool RegisterWindowClass(const char* className, WindowProcedure procedure, IconHandle icon) {
    if (!className || !procedure)
        return false;
    return Classes().emplace(className, WindowClass{procedure, icon}).second;
}

void AdjustWindowRect(int&, int&, int&, int&, uint32_t) {
    // The window system draws the caption and border outside the client area.
}

WindowHandle real::CreateWindow(const char* className, const char* text, uint32_t style, int x,
                                int y, int width, int height) {
    auto found = Classes().find(className ? className : "");
    if (found == Classes().end() || detail::LiveWindow())
        return nullptr;
    if (!detail::HaveDisplay()) {
        std::fprintf(stderr, "tumbalo: no display to open a window on (DISPLAY is not set)\n");
        return nullptr;
    }
    if (!detail::VideoReady())
        return nullptr;
    PrepareGLAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= (style & kStylePopup) ? SDL_WINDOW_BORDERLESS : 0;
    const bool hidden = !(style & kStyleVisible);
    flags |= hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* sdl = SDL_CreateWindow(text ? text : "", x, y, width, height, flags);
    if (!sdl) {
        std::fprintf(stderr, "tumbalo: the window cannot be created: %s\n", SDL_GetError());
        return nullptr;
    }
    auto* window = new WindowObject;
    window->sdl = sdl;
    window->procedure = found->second.procedure;
    detail::SetWindowIcon(sdl, found->second.icon);
    window->style = style;
    window->clientWidth = width;
    window->clientHeight = height;
    window->requestedX = x;
    window->requestedY = y;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    window->readableByWindowSystem =
        !hidden && SDL_GetWindowWMInfo(sdl, &info) && info.subsystem == SDL_SYSWM_X11;
    detail::AddLive(window);
    detail::ApplyDisplayModeToWindow(window);
    detail::ApplyCursorVisibility();
    return window;
}

bool IsWindow(WindowHandle window) {
    return detail::IsLive(window);
}

bool DestroyWindow(WindowHandle window) {
    if (!detail::IsLive(window))
        return false;
    window->procedure(window, kMsgDestroy, 0, 0);
    Unmap(window->sdl);
    SDL_DestroyWindow(window->sdl);
    detail::RemoveLive(window);
    delete window;
    return true;
}

void SetWindowText(WindowHandle window, const char* text) {
    if (detail::IsLive(window))
        SDL_SetWindowTitle(window->sdl, text ? text : "");
}

namespace {
// The caller placed the window with its frame, which adds nothing here (AdjustWindowRect): a
// window manager then draws its caption and borders around the client area and the whole sits
// off where it was meant to. Once the frame is known, the client area moves so that the frame
// stands where the caller placed the window.
void PlaceFrame(WindowObject* window) {
    if (window->framePlaced || (window->style & kStylePopup))
        return;
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_PumpEvents(); // the frame's size arrives as a property of the newly shown window
    if (SDL_GetWindowBordersSize(window->sdl, &top, &left, &bottom, &right) != 0)
        return;
    window->framePlaced = true;
    if (top == 0 && left == 0 && bottom == 0 && right == 0)
        return;
    SDL_SetWindowPosition(window->sdl, window->requestedX + (left - right) / 2,
                          window->requestedY + (top - bottom) / 2);
}
} // namespace

void real::ShowWindow(WindowHandle window, int command) {
    if (!detail::IsLive(window))
        return;
    if (command == kShowMinimize) {
        SDL_MinimizeWindow(window->sdl);
        return;
    }
    SDL_ShowWindow(window->sdl);
    PlaceFrame(window);
}

void UpdateWindow(WindowHandle window) {
    if (!detail::IsLive(window))
        return;
    // Paints the new window with its black background.
    SDL_PumpEvents();
}

WindowHandle real::ForegroundWindow() {
    WindowObject* window = detail::LiveWindow();
    if (!window)
        return nullptr;
    if (SDL_GetKeyboardFocus() == window->sdl) {
        window->hadFocus = true;
        return window;
    }
    // The window system hands a new window the focus some time after it is shown (a fullscreen
    // one about 200 ms later): until the window has had the focus once, nothing was put in
    // front of it, and it is in front.
    return window->hadFocus ? nullptr : window;
}

WindowHandle DesktopWindow() {
    return &gDesktop;
}

} // namespace host
