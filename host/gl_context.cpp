#include "host/gl.h"
#include "host/host_state.h"

#include <GL/gl.h>
#include <GL/glx.h>

#include <cstring>
#include <initializer_list>
#include <string>

struct host::DeviceContextObject {
    WindowObject* window = nullptr;
};

struct host::GLContextObject {
    SDL_GLContext sdl = nullptr;
};

namespace host {
namespace {
int SwapIntervalEXT(int interval) {
    return SDL_GL_SetSwapInterval(interval) == 0 ? 1 : 0;
}

// True when names, a blank-separated list, holds name as one whole entry.
bool HasName(const std::string& names, const char* name) {
    const size_t length = std::strlen(name);
    for (size_t at = names.find(name); at != std::string::npos; at = names.find(name, at + 1)) {
        const bool starts = at == 0 || names[at - 1] == ' ';
        const bool ends = at + length == names.size() || names[at + length] == ' ';
        if (starts && ends)
            return true;
    }
    return false;
}

std::string WindowSystemExtensions() {
    detail::WindowObject* window = detail::LiveWindow();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window->sdl, &info) || info.subsystem != SDL_SYSWM_X11)
        return {};
    Display* display = info.info.x11.display;
    const char* found = glXQueryExtensionsString(display, DefaultScreen(display));
    std::string names = found ? found : "";
    // Swap control of the window system, under the name the engine looks for. SDL's swap
    // interval serves any of these.
    for (const char* swapControl :
         {"GLX_EXT_swap_control", "GLX_MESA_swap_control", "GLX_SGI_swap_control"}) {
        if (HasName(names, swapControl)) {
            names += " WGL_EXT_swap_control";
            break;
        }
    }
    return names;
}
} // namespace

DeviceContext GetDC(WindowHandle window) {
    if (!detail::IsLive(window))
        return nullptr;
    return new DeviceContextObject{window};
}

int ReleaseDC(WindowHandle, DeviceContext dc) {
    delete dc;
    return 1;
}

int real::ChoosePixelFormat(DeviceContext dc, const PixelFormatDescriptor* descriptor) {
    if (!dc || !descriptor || !detail::IsLive(dc->window))
        return 0;
    // The window's surface was made double-buffered RGB when it was created: it is format 1.
    if (descriptor->pixelType != kPfdTypeRgba)
        return 0;
    return 1;
}

bool SetPixelFormat(DeviceContext dc, int format, const PixelFormatDescriptor*) {
    return dc && format == 1;
}

GLContext real::CreateContext(DeviceContext dc) {
    if (!dc || !detail::IsLive(dc->window))
        return nullptr;
    SDL_GLContext sdl = SDL_GL_CreateContext(dc->window->sdl);
    if (!sdl)
        return nullptr;
    // SDL makes a new context current at once; it becomes current only through MakeCurrent.
    SDL_GL_MakeCurrent(dc->window->sdl, nullptr);
    return new GLContextObject{sdl};
}

bool real::MakeCurrent(DeviceContext dc, GLContext context) {
    if (!context) {
        if (detail::VideoStarted())
            SDL_GL_MakeCurrent(dc && detail::IsLive(dc->window) ? dc->window->sdl : nullptr,
                               nullptr);
        return true;
    }
    if (!dc || !detail::IsLive(dc->window))
        return false;
    return SDL_GL_MakeCurrent(dc->window->sdl, context->sdl) == 0;
}

bool DeleteContext(GLContext context) {
    if (!context)
        return false;
    SDL_GL_DeleteContext(context->sdl);
    delete context;
    return true;
}

bool real::SwapBuffers(DeviceContext dc) {
    if (!dc || !detail::IsLive(dc->window))
        return false;
    detail::KeepFrontCopy(dc->window);
    SDL_GL_SwapWindow(dc->window->sdl);
    return true;
}

const char* real::GetExtensionsString() {
    static std::string extensions;
    if (!SDL_GL_GetCurrentContext())
        return nullptr;
    const char* gl = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!gl)
        return nullptr;
    extensions = gl;
    extensions += ' ';
    extensions += WindowSystemExtensions();
    return extensions.c_str();
}

SwapIntervalProc GetSwapIntervalProc(const char* name) {
    // The driver's own entry point is never called through a pointer: it crashes on Mesa.
    if (name && std::strcmp(name, "wglSwapIntervalEXT") == 0 && SDL_GL_GetCurrentContext())
        return &SwapIntervalEXT;
    return nullptr;
}

} // namespace host
