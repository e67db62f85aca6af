#pragma once
// Pixel formats, device contexts, OpenGL contexts and buffer swaps of the game's window.

#include "host/window.h"

#include <cstdint>

namespace host {

struct DeviceContextObject;
using DeviceContext = DeviceContextObject*;
struct GLContextObject;
using GLContext = GLContextObject*;

// Pixel-format request flags.
constexpr uint32_t kPfdDoubleBuffer = 0x00000001u;
constexpr uint32_t kPfdGenericAccelerated = 0x00001000u;
constexpr uint8_t kPfdTypeRgba = 0;

// The pixel-format request: only the fields the game fills; the rest is zero.
struct PixelFormatDescriptor {
    uint16_t size = 0;
    uint16_t version = 0;
    uint32_t flags = 0;
    uint8_t pixelType = 0;
    uint8_t colorBits = 0;
    uint8_t alphaBits = 0;
    uint8_t depthBits = 0;
    uint8_t stencilBits = 0;
    uint8_t accumBits = 0;
    uint8_t auxBuffers = 0;
    uint8_t layerType = 0;
};

DeviceContext GetDC(WindowHandle window);
int ReleaseDC(WindowHandle window, DeviceContext dc);

// The index (from 1) of the window surface's format when it can serve the request, else 0.
int ChoosePixelFormat(DeviceContext dc, const PixelFormatDescriptor* descriptor);
bool SetPixelFormat(DeviceContext dc, int format, const PixelFormatDescriptor* descriptor);

GLContext CreateContext(DeviceContext dc);
// A null context makes none current.
bool MakeCurrent(DeviceContext dc, GLContext context);
bool DeleteContext(GLContext context);
bool SwapBuffers(DeviceContext dc);

// The OpenGL extension string followed by the window system's extension names (GLX under
// X11), blank-separated; when the window system offers swap control, "WGL_EXT_swap_control"
// is named too, the name the engine looks for. Null when no context is current.
const char* GetExtensionsString();

// Extension entry points. "wglSwapIntervalEXT" is served by a host function over SDL's swap
// interval; other names give null.
using SwapIntervalProc = int (*)(int interval);
SwapIntervalProc GetSwapIntervalProc(const char* name);

} // namespace host
