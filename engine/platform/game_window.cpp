/*
 * Brings the game's window up and takes it down again, keeping its state in the globals below,
 * which the frame, display mode and OpenGL code share. The constructor starts the clock and the
 * quit handling; Create then sets the display mode, makes the window, its OpenGL context and the
 * input, and shows one black frame. The destructor releases these things in dependency order and
 * restores the desktop. Closing is a flag that RequestClose sets and IsClosing reads.
 */
#include "engine/platform/game_window.h"

#include "engine/graphics/graphic.h"
#include "engine/platform/platform.h"
#include "engine/platform/polled_input.h"
#include "host/system.h"

#include <GL/gl.h>

#include <cstring>

host::WindowHandle gWindowHandle = nullptr;
host::DeviceContext gDeviceContext = nullptr;
host::GLContext gGLContext = nullptr;
int16_t gWindowWidth = 0;
int16_t gWindowHeight = 0;
int16_t gWindowDepth = 0;
uint8_t gFullscreen = 0;
uint8_t gWindowClosing = 0;
host::DisplaySettings gDesktopMode;
uint8_t gHasSwapControl = 0;
uint8_t gHasRectangleTextures = 0;
host::SwapIntervalProc gSwapIntervalProc = nullptr;
// EndFrame spins until this many milliseconds have passed since gLastFrameMs: with the last frame
// ended at 1000, the next one ends no earlier than 1014.
uint32_t gMinFrameMs = 14;
uint32_t gLastFrameMs = 0;

ZGameWindow::ZGameWindow() {
    gDesktopMode = host::DisplaySettings{};
    gFullscreen = 0;
    gWindowClosing = 0;
    ZPlatform::InitClock();
    // Before the window system starts: a quit signal must end the game through its shutdown
    // (the desktop's mode and pointer given back), wherever the game is waiting.
    host::InstallQuitSignalHandlers();
}

ZGameWindow::~ZGameWindow() {
    ZPolledInput::ShowSystemPointer();
    // A context is made non-current before it is deleted, and the device context is released while
    // its window still exists.
    host::MakeCurrent(nullptr, nullptr);
    if (gGLContext)
        host::DeleteContext(gGLContext);
    gGLContext = nullptr;
    if (gDeviceContext)
        host::ReleaseDC(gWindowHandle, gDeviceContext);
    gDeviceContext = nullptr;
    if (host::IsWindow(gWindowHandle)) {
        host::DestroyWindow(gWindowHandle);
        gWindowHandle = nullptr;
    }
    RestoreDisplayMode();
    gWindowClosing = 1;
}

// Returns false at once when the window cannot be made; otherwise the result is that of
// CreateGLContext, given back after the remaining steps have run.
bool ZGameWindow::Create(int16_t width, int16_t height, int16_t depth, bool windowed,
                         const char* title) {
    gWindowWidth = width;
    gWindowHeight = height;
    gWindowDepth = depth;
    ZGraphic::SetScreenSize(width, height, depth);

    uint32_t style = 0;
    if (!windowed) {
        gFullscreen = 1;
        // The mode changes before the screen size is read below, so the window is centred on the
        // new mode's size.
        SwitchDisplayMode(width, height, depth);
        style = host::kStylePopup | host::kStyleVisible;
    } else {
        gFullscreen = 0;
        // A depth of -1 leaves the desktop's mode alone; the -1 sizes make SwitchDisplayMode
        // change the colour depth only.
        if (depth != -1)
            SwitchDisplayMode(-1, -1, depth);
        style = host::kStyleVisible | host::kStyleCaption | host::kStyleSysMenu |
                host::kStyleMinimizeBox;
    }
    const int screenWidth = host::ScreenWidth();
    const int screenHeight = host::ScreenHeight();
    host::RegisterWindowClass(title, &WindowProc, host::LoadIcon("PELMORA_ICON"));

    int left = 0, top = 0, right = width, bottom = height;
    // Grows the rectangle by the frame and caption of this style, so that the drawable area keeps
    // the requested width x height.
    host::AdjustWindowRect(left, top, right, bottom, style);
    const int outerWidth = right - left;
    const int outerHeight = bottom - top;
    host::WindowHandle window =
        host::CreateWindow(title, title, style, (screenWidth - outerWidth) / 2,
                           (screenHeight - outerHeight) / 2, outerWidth, outerHeight);
    gWindowHandle = window;
    if (!gWindowHandle)
        return false;

    SetCaption(title);
    host::ShowWindow(gWindowHandle, host::kShowNormal);
    host::UpdateWindow(gWindowHandle);
    ZPolledInput::Init(gWindowHandle);

    const bool ok = CreateGLContext(depth);

    // Comes after the context is made current, because the swap function can be looked up only
    // through a current context.
    ReadExtensions(host::GetExtensionsString());
    if (gHasSwapControl)
        gSwapIntervalProc = host::GetSwapIntervalProc("wglSwapIntervalEXT");

    ZGraphic::SetScreenSize(width, height, depth);
    ZPolledInput::Init(gWindowHandle);
    ZPlatform::RememberProgramFolder();

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_LIGHTING);

    EndFrame(true);

    Setup3DProjection(width, height);
    glViewport(0, 0, width, height);
    ZGraphic::ResetCamera();
    return ok;
}

// Flags are only set here, not cleared; a null string leaves them as they were.
void ZGameWindow::ReadExtensions(const char* extensions) {
    if (!extensions)
        return;
    if (std::strstr(extensions, "GL_EXT_swap_control"))
        gHasSwapControl = 1;
    if (std::strstr(extensions, "GL_EXT_texture_rectangle") ||
        std::strstr(extensions, "GL_NV_texture_rectangle"))
        gHasRectangleTextures = 1;
}

// The flag serves code that polls IsClosing, the posted message serves the message loop.
void ZGameWindow::RequestClose() {
    gWindowClosing = 1;
    host::PostQuitMessage(0);
}

bool ZGameWindow::IsClosing() {
    return gWindowClosing != 0;
}

bool ZGameWindow::HasRectangleTextures() {
    return gHasRectangleTextures != 0;
}

void ZGameWindow::SetCaption(const char* text) {
    host::SetWindowText(gWindowHandle, text);
}
