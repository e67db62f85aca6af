/*
 * Prepares OpenGL for the game's window: a pixel format, a context, and the starting 3D state.
 * CreateGLContext takes the device context from gWindowHandle, so the window must exist first, and
 * it leaves both contexts in globals that the window's destructor releases. SelectPixelFormat does
 * its format step, and Setup3DProjection, which needs the current context, sets the projection
 * through ApplyPerspective.
 */
#include "engine/platform/game_window.h"
#include "engine/platform/platform.h"

#include <GL/gl.h>

#include <cmath>

bool ZGameWindow::CreateGLContext(int16_t depth) {
    gDeviceContext = host::GetDC(gWindowHandle);
    host::PixelFormatDescriptor descriptor;
    // The pixel format has to be set before the context is created, since the context takes its
    // format from the device context.
    if (SelectPixelFormat(gDeviceContext, &descriptor, static_cast<uint8_t>(depth)) == 0) {
        ZPlatform::ShowMessageBox("Could not select fixel format",
                                  "OpenGl error : video drivers probably missing.");
        return false;
    }
    gGLContext = host::CreateContext(gDeviceContext);
    if (!gGLContext) {
        ZPlatform::ShowMessageBox("Could not create openGL Context", "OpenGl error");
        return false;
    }
    if (!host::MakeCurrent(gDeviceContext, gGLContext)) {
        ZPlatform::ShowMessageBox("Could not make  openGL Context", "OpenGl error");
        return false;
    }
    return true;
}

namespace {
void FillDescriptor(host::PixelFormatDescriptor* descriptor, uint32_t flags, uint8_t depth) {
    *descriptor = host::PixelFormatDescriptor{};
    descriptor->size = sizeof *descriptor;
    descriptor->version = 1;
    descriptor->flags = flags;
    descriptor->pixelType = host::kPfdTypeRgba;
    descriptor->colorBits = depth;
}
} // namespace

// Asks for an accelerated double-buffered format first, then for a plain double-buffered one.
// Returns the index of the format it set, or 0 after telling the user that neither was found.
int ZGameWindow::SelectPixelFormat(host::DeviceContext dc, host::PixelFormatDescriptor* descriptor,
                                   uint8_t depth) {
    FillDescriptor(descriptor, host::kPfdDoubleBuffer | host::kPfdGenericAccelerated, depth);
    int format = host::ChoosePixelFormat(dc, descriptor);
    if (format != 0) {
        host::SetPixelFormat(dc, format, descriptor);
        return format;
    }
    FillDescriptor(descriptor, host::kPfdDoubleBuffer, depth);
    format = host::ChoosePixelFormat(dc, descriptor);
    if (format != 0) {
        host::SetPixelFormat(dc, format, descriptor);
        return format;
    }
    ZPlatform::ShowMessageBox("Could not initialize openGL", "Please install your video drivers");
    return 0;
}

void ZGameWindow::Setup3DProjection(int32_t width, int32_t height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // glFrustum multiplies the current matrix, so the projection matrix is selected and reset
    // first. The casts keep the fraction: 800 x 600 gives 1.333, where integer division would give
    // 1.
    ApplyPerspective(45.0, static_cast<double>(width) / static_cast<double>(height), 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    // Lets a later surface at the same depth cover an earlier one, which the default GL_LESS would
    // reject.
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

void ZGameWindow::ApplyPerspective(double fovY, double aspect, double zNear, double zFar) {
    // The half angle goes to tan() as it is, in radians; the 2D camera replaces this
    // projection before anything is drawn.
    const double top = zNear * std::tan(fovY / 2.0);
    const double right = top * aspect;
    glFrustum(-right, right, -top, top, zNear, zFar);
}
