#pragma once
// The game's one window: display mode, window, OpenGL context, and the end of every frame
// (buffer swap, one window message, pacing to 14 ms, the pause while another window is in
// front). All state is module-level; the object carries none.

#include "host/display.h"
#include "host/gl.h"
#include "host/window.h"

#include <cstdint>

extern host::WindowHandle gWindowHandle;
extern host::DeviceContext gDeviceContext;
extern host::GLContext gGLContext;
extern int16_t gWindowWidth;
extern int16_t gWindowHeight;
extern int16_t gWindowDepth;
extern uint8_t gFullscreen;
extern uint8_t gWindowClosing;
extern host::DisplaySettings gDesktopMode;
extern uint8_t gHasSwapControl;
extern uint8_t gHasRectangleTextures;
extern host::SwapIntervalProc gSwapIntervalProc;
extern uint32_t gMinFrameMs;
extern uint32_t gLastFrameMs;

class ZGameWindow {
  public:
    ZGameWindow();
    ~ZGameWindow();

    bool Create(int16_t width, int16_t height, int16_t depth, bool windowed, const char* title);
    void RequestClose();

    static void EndFrame(bool waitWhileInactive);
    static bool IsClosing();
    static void PumpOneMessage();
    static void SetCaption(const char* text);
    static bool HasRectangleTextures();
    static bool SwitchDisplayMode(int16_t width, int16_t height, int16_t depth);
    static void RestoreDisplayMode();
    static bool CreateGLContext(int16_t depth);
    static int SelectPixelFormat(host::DeviceContext dc, host::PixelFormatDescriptor* descriptor,
                                 uint8_t depth);
    static intptr_t WindowProc(host::WindowHandle window, uint32_t message, uintptr_t wParam,
                               intptr_t lParam);
    static void Setup3DProjection(int32_t width, int32_t height);
    static void ApplyPerspective(double fovY, double aspect, double zNear, double zFar);
    // Reads the extension string's flags (swap control, rectangle textures).
    static void ReadExtensions(const char* extensions);
};
