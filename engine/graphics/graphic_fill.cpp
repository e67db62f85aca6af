// The untextured colour rectangle.

#include "engine/graphics/graphic.h"

#include <GL/gl.h>

// Draws a plain rectangle with y counted from the top, switching texturing off and leaving
// blending off and the colour white.
void ZGraphic::FillColourRect(float x1, float y1, float x2, float y2, float red, float green,
                              float blue, float alpha) {
    // The next picture must see a mismatch here, or ApplyBinding would skip turning its target
    // back on.
    gBoundTexture = kNoBoundTexture;
    glDisable(GL_TEXTURE_2D);
    glDisable(kTargetTextureRectangle);

    if (alpha == 1.0f) {
        glDisable(GL_BLEND);
        glColor3f(red, green, blue);
    } else {
        glEnable(GL_BLEND);
        glColor4f(red, green, blue, alpha);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    // On a 480-high screen, y 10 to 30 becomes 470 to 450.
    float top = static_cast<float>(gScreenHeight) - y1;
    float bottom = static_cast<float>(gScreenHeight) - y2;
    int left = static_cast<int>(x1), right = static_cast<int>(x2);
    int topI = static_cast<int>(top), bottomI = static_cast<int>(bottom);
    glBegin(GL_QUADS);
    glVertex3i(left, topI, 0);
    glVertex3i(right, topI, 0);
    glVertex3i(right, bottomI, 0);
    glVertex3i(left, bottomI, 0);
    glEnd();

    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
