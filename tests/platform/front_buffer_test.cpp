/*
 * Checks that ReadFrontBuffer returns the frame last shown by EndFrame, even from a hidden window,
 * and refuses a rectangle that is not wholly inside the window. Pixels come as four bytes, red
 * first, with row 0 at the bottom. The frames are flat colours drawn straight with OpenGL, so the
 * position of a pixel tells what it must hold.
 */
#include "scripted_host.h"

#include "host/window.h"

#include <GL/gl.h>

#include <climits>
#include <vector>

namespace {

class FrontBuffer : public ScriptedHost {
  protected:
    // Clears the whole frame to one colour and a 10 x 10 square at the bottom left to another.
    static void DrawFrame(float red, float blue) {
        glClearColor(red, 0.0f, 1.0f - red, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // glClear keeps to the scissor rectangle, so a second clear paints just the square. The
        // test must be off again afterwards, or the next frame's first clear would reach no
        // further than the square.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 10, 10);
        glClearColor(0.0f, 0.0f, blue, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
};

TEST_F(FrontBuffer, HiddenWindowServesTheLastFrameShownNotTheOneBeingDrawn) {
    ZGameWindow window;
    ASSERT_TRUE(CreateHiddenWindow(window));
    // The shown frame is red with a blue square, the unshown one blue with a black square. The two
    // differ at both corners, so reading the wrong frame cannot pass.
    DrawFrame(1.0f, 1.0f);
    ZGameWindow::EndFrame(true);
    // The next frame is drawn but not yet shown.
    DrawFrame(0.0f, 0.0f);

    // Neither frame contains the value 7, so a byte that was not written fails the comparison.
    std::vector<unsigned char> pixels(640 * 480 * 4, 7);
    ASSERT_TRUE(host::ReadFrontBuffer(0, 0, 640, 480, pixels.data()));
    const unsigned char bottomLeft[4] = {0, 0, 255, 255};
    const unsigned char topRight[4] = {255, 0, 0, 255};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pixels[i], bottomLeft[i]) << "channel " << i;
        EXPECT_EQ(pixels[(479 * 640 + 639) * 4 + i], topRight[i]) << "channel " << i;
    }

    // A part of the frame: rows and columns from its own corner.
    std::vector<unsigned char> part(20 * 5 * 4, 7);
    // Pixel (x, y) of the window lies at ((y - 8) * 20 + (x - 5)) * 4 in this part: (9, 9) is row
    // 1, column 4. Offset 2 is blue, set inside the square; offset 0 is red, set outside it.
    ASSERT_TRUE(host::ReadFrontBuffer(5, 8, 20, 5, part.data()));
    EXPECT_EQ(part[2], 255) << "(5, 8) lies in the square";
    EXPECT_EQ(part[(1 * 20 + 4) * 4 + 2], 255) << "(9, 9) lies in the square";
    EXPECT_EQ(part[(2 * 20 + 4) * 4 + 0], 255) << "(9, 10) lies above it";
    EXPECT_EQ(part[(0 * 20 + 5) * 4 + 0], 255) << "(10, 8) lies beside it";
}

TEST_F(FrontBuffer, RectanglesOutsideTheWindowAreRefused) {
    ZGameWindow window;
    ASSERT_TRUE(CreateHiddenWindow(window));
    std::vector<unsigned char> pixels(640 * 480 * 4);
    struct Case {
        int x, y, w, h;
    };
    // The end of the rectangle counts, not just its corner: 600 + 100 passes 640 and 470 + 20
    // passes 480. For 1 + INT_MAX that sum does not even fit an int.
    const Case refused[] = {{600, 0, 100, 10},
                            {0, 470, 10, 20},
                            {-1, 0, 10, 10},
                            {0, -1, 10, 10},
                            {0, 0, 0, 10},
                            {0, 0, 641, 1},
                            // Sizes whose end lies beyond the largest int.
                            {1, 0, INT_MAX, 1},
                            {0, 1, 1, INT_MAX},
                            {INT_MAX, 0, 1, 1}};
    for (const Case& c : refused)
        EXPECT_FALSE(host::ReadFrontBuffer(c.x, c.y, c.w, c.h, pixels.data()))
            << c.x << ", " << c.y << ", " << c.w << " x " << c.h;
    // The last pixel is still allowed, as 639 + 1 is exactly the width and 479 + 1 the height.
    EXPECT_TRUE(host::ReadFrontBuffer(639, 479, 1, 1, pixels.data()));
}

TEST_F(FrontBuffer, NoWindowNoFrontBuffer) {
    unsigned char pixel[4];
    EXPECT_FALSE(host::ReadFrontBuffer(0, 0, 1, 1, pixel));
}

} // namespace
