/*
 * Checks what creating a game window does to message boxes, engine globals, OpenGL state and the
 * desktop mode. Where a test needs the host to fail or to answer differently, it scripts that
 * first, then creates a hidden window through the fixture and compares what the host recorded with
 * what the globals hold. Overrides must be in place before the create call, since the results are
 * read right after it. The windows are locals of the test body, so their destructors run before
 * TearDown resets the host.
 */
#include "scripted_host.h"

#include "host/display.h"
#include "host/gl.h"

#include <GL/gl.h>

#include <cmath>

#include <string>
#include <utility>
#include <vector>

namespace {

using Boxes = std::vector<std::pair<std::string, std::string>>;

class WindowCreate : public ScriptedHost {};

TEST_F(WindowCreate, OpenGLFailuresShowTheirBoxesInOrderAndCreateFails) {
    struct Case {
        const char* what;
        void (*fail)(bool);
        // Compared whole and in order: a missing pixel format must give two boxes, the two later
        // failures one each.
        Boxes boxes;
    };
    const Case cases[] = {
        {"no pixel format",
         host::script::FailPixelFormat,
         {{"Could not initialize openGL", "Please install your video drivers"},
          {"Could not select fixel format", "OpenGl error : video drivers probably missing."}}},
        {"no rendering context",
         host::script::FailContextCreation,
         {{"Could not create openGL Context", "OpenGl error"}}},
        {"context cannot be made current",
         host::script::FailMakeCurrent,
         {{"Could not make  openGL Context", "OpenGl error"}}},
    };
    for (const Case& c : cases) {
        // The comparison below is exact, so the boxes of the previous case must not be in the list
        // any more.
        host::script::RecordMessageBoxes();
        c.fail(true);
        // The swap counter is only compared by difference, because earlier cases have already
        // raised it.
        const int swaps = host::script::SwapCount();
        {
            // The inner block ends the window's life before the handle is checked: even after a
            // failed create, the destructor must leave gWindowHandle null.
            ZGameWindow window;
            EXPECT_FALSE(CreateHiddenWindow(window)) << c.what;
            EXPECT_EQ(host::script::MessageBoxes(), c.boxes) << c.what;
            // Create went on after the failure: the first frame was ended all the same.
            EXPECT_EQ(host::script::SwapCount(), swaps + 1) << c.what;
            EXPECT_EQ(gHasSwapControl, 0) << c.what;
            EXPECT_EQ(gHasRectangleTextures, 0) << c.what;
        }
        EXPECT_EQ(gWindowHandle, nullptr) << c.what;
        // Nothing resets the host between cases, so a failure left on would also strike the next
        // one and change its boxes.
        c.fail(false);
    }
}

// Unlike the OpenGL failures above, a missing window stops creation early: no box is shown and no
// first frame is ended, so the swap count stays where it was.
TEST_F(WindowCreate, NoWindowMeansFalseAtOnceWithoutBoxes) {
    host::script::FailWindowCreation(true);
    const int swaps = host::script::SwapCount();
    ZGameWindow window;
    EXPECT_FALSE(CreateHiddenWindow(window));
    EXPECT_EQ(gWindowHandle, nullptr);
    EXPECT_TRUE(host::script::MessageBoxes().empty());
    EXPECT_EQ(host::script::SwapCount(), swaps);
}

// The names are matched as plain substrings, not as whole words. "WGL_EXT_swap_control" counts
// because it contains "GL_EXT_swap_control", and so does the "_tear" name; "GLX_EXT_swap_control"
// does not, as the X breaks the match. For rectangles the NV and EXT names count and the ARB one
// does not. An empty or null string sets neither flag.
TEST_F(WindowCreate, ExtensionNamesAreFoundAnywhereInTheString) {
    struct Case {
        const char* extensions;
        uint8_t swapControl;
        uint8_t rectangles;
    };
    const Case cases[] = {
        {"GL_ARB_multitexture GL_NV_texture_rectangle GL_EXT_bgra", 0, 1},
        {"GL_EXT_texture_rectangle", 0, 1},
        {"GL_ARB_texture_rectangle", 0, 0},
        {"GL_ARB_multitexture WGL_EXT_swap_control", 1, 0},
        {"GLX_EXT_swap_control", 0, 0},
        {"GL_EXT_swap_control_tear", 1, 0},
        {"WGL_EXT_swap_control GL_EXT_texture_rectangle", 1, 1},
        {"GL_EXT_swap_contro GL_NV_texture_rectangl", 0, 0},
        {"", 0, 0},
        {nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        // Clears both flags, so that a 1 left by an earlier row cannot pass for this row's result.
        ResetWindowState();
        ZGameWindow::ReadExtensions(c.extensions);
        const char* shown = c.extensions ? c.extensions : "(none)";
        EXPECT_EQ(gHasSwapControl, c.swapControl) << shown;
        EXPECT_EQ(gHasRectangleTextures, c.rectangles) << shown;
    }
}

TEST_F(WindowCreate, SwapControlNamedByTheDriverGivesTheSwapIntervalEntryPoint) {
    host::script::SetExtensionsString("GL_ARB_imaging WGL_EXT_swap_control");
    ZGameWindow window;
    ASSERT_TRUE(CreateHiddenWindow(window));
    EXPECT_EQ(gHasSwapControl, 1);
    EXPECT_EQ(gHasRectangleTextures, 0);
    ASSERT_NE(gSwapIntervalProc, nullptr);
    // Every frame end sets the interval; it must not crash and must keep frames going.
    const int swaps = host::script::SwapCount();
    ZGameWindow::EndFrame(false);
    EXPECT_EQ(host::script::SwapCount(), swaps + 1);
}

TEST_F(WindowCreate, ExtensionsStringNamesOpenGLAndWindowSystemExtensions) {
    ZGameWindow window;
    ASSERT_TRUE(CreateHiddenWindow(window));
    const char* extensions = host::GetExtensionsString();
    ASSERT_NE(extensions, nullptr);
    const std::string names = extensions;
    EXPECT_NE(names.find("GL_"), std::string::npos);
    EXPECT_NE(names.find("GLX_"), std::string::npos);
    // Swap control is named as the engine knows it exactly when the window system offers it.
    const bool windowSystemSwapControl =
        names.find("GLX_EXT_swap_control ") != std::string::npos ||
        names.find("GLX_MESA_swap_control ") != std::string::npos ||
        names.find("GLX_SGI_swap_control ") != std::string::npos;
    // Equality tests both directions: the WGL name must be there when a GLX one is, and absent
    // otherwise. The GLX names above are searched with a trailing blank so that a longer name such
    // as GLX_EXT_swap_control_tear does not count.
    EXPECT_EQ(names.find("WGL_EXT_swap_control") != std::string::npos, windowSystemSwapControl)
        << names;
}

TEST_F(WindowCreate, AfterCreateThe2DCameraIsInForce) {
    ZGameWindow window;
    ASSERT_TRUE(CreateHiddenWindow(window));
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // glOrtho(0, 640, 0, 480, -100, 100), column-major.
    const double expected[16] = {2.0 / 640, 0, 0,     0, 0,  2.0 / 480, 0, 0,
                                 0,         0, -0.01, 0, -1, -1,        0, 1};
    // Element 0 is 2/640 = 0.003125, element 10 is -2/(100 - -100) = -0.01, and elements 12 and 13
    // are the -1 shifts that put the origin at the bottom left. Element 14 is 0 because near and
    // far lie evenly around zero.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(projection[i], expected[i], 1e-9) << "element " << i;
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLint shading = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shading);
    EXPECT_EQ(shading, GL_SMOOTH);
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    // A new context starts with GL_LESS, so this value shows that creation set the comparison,
    // even though the depth test itself is off.
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 480);
    // OpenGL keeps an error until it is asked for, so this also catches one raised during
    // creation.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(WindowCreate, PerspectiveIsASymmetricFrustum) {
    ZGameWindow window;
    ASSERT_TRUE(CreateHiddenWindow(window));
    glMatrixMode(GL_PROJECTION);
    // Creation left the 2D camera in this matrix; without the identity a frustum multiplied onto
    // it would give other elements.
    glLoadIdentity();
    const double fovY = 1.0, aspect = 2.0, zNear = 1.0, zFar = 10.0;
    ZGameWindow::ApplyPerspective(fovY, aspect, zNear, zFar);
    GLdouble m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    // fovY is the full vertical angle in radians: top = tan(0.5) = 0.546 and right = 1.093, so
    // elements 0 and 5 come to about 0.915 and 1.830. Elements 10 and 14 are -11/9 and -20/9.
    // Zeros in 8 and 9 are what makes the frustum symmetric.
    const double top = zNear * std::tan(fovY / 2);
    const double right = top * aspect;
    EXPECT_NEAR(m[0], zNear / right, 1e-6);
    EXPECT_NEAR(m[5], zNear / top, 1e-6);
    EXPECT_NEAR(m[8], 0.0, 1e-9);
    EXPECT_NEAR(m[9], 0.0, 1e-9);
    EXPECT_NEAR(m[10], -(zFar + zNear) / (zFar - zNear), 1e-6);
    EXPECT_NEAR(m[14], -2 * zFar * zNear / (zFar - zNear), 1e-6);
}

TEST_F(WindowCreate, WindowedCreationLeavesTheDesktopModeAlone) {
    host::DisplaySettings before;
    ASSERT_TRUE(host::EnumCurrentSettings(&before));
    {
        // Confined to this block so that the last reading of the mode is taken after the
        // destructor has run.
        ZGameWindow window;
        ASSERT_TRUE(CreateHiddenWindow(window));
        EXPECT_EQ(gFullscreen, 0);
        host::DisplaySettings during;
        ASSERT_TRUE(host::EnumCurrentSettings(&during));
        // The depth-only request is refused here: nothing changes.
        EXPECT_EQ(during.pelsWidth, before.pelsWidth);
        EXPECT_EQ(during.bitsPerPel, before.bitsPerPel);
        EXPECT_EQ(gDesktopMode.pelsWidth, before.pelsWidth);
    }
    host::DisplaySettings after;
    ASSERT_TRUE(host::EnumCurrentSettings(&after));
    EXPECT_EQ(after.pelsWidth, before.pelsWidth);
    EXPECT_EQ(after.pelsHeight, before.pelsHeight);
}

TEST_F(WindowCreate, DepthOnlyRequestIsRefusedTwice) {
    ZGameWindow window;
    EXPECT_FALSE(ZGameWindow::SwitchDisplayMode(-1, -1, 16));
    // Even though the request was refused, gDesktopMode must hold a filled-in description of the
    // desktop.
    EXPECT_EQ(gDesktopMode.size, sizeof(host::DisplaySettings));
    EXPECT_NE(gDesktopMode.pelsWidth, 0u);
}

} // namespace
