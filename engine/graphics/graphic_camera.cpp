// The 2D camera over the screen and the colour it clears with.

#include "engine/graphics/graphic.h"

#include <GL/gl.h>

// Maps one unit to one screen pixel with the origin at the bottom left, then pans, zooms and turns
// the scene about the screen's centre.
void ZGraphic::SetCamera(float x, float y, float angleDegrees, float zoom, bool clear) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, gScreenWidth, 0.0, gScreenHeight, -100.0, 100.0);

    glMatrixMode(GL_MODELVIEW);
    if (clear)
        glClear(GL_COLOR_BUFFER_BIT);

    float cx = static_cast<float>(gScreenWidth / 2);
    float cy = static_cast<float>(gScreenHeight / 2);
    glLoadIdentity();
    glTranslatef(cx, cy, 0.0f);
    glRotatef(angleDegrees, 0.0f, 0.0f, 1.0f);
    glScalef(zoom, zoom, 0.0f);
    // The last call acts on a vertex first, so the pan is zoomed as well: on a 640-wide screen
    // with zoom 2 and x 10, a point at 320 lands on 340.
    glTranslatef(-cx, -cy, 0.0f);
    glTranslatef(x, y, 0.0f);

    glDisable(GL_DEPTH_TEST);
}

void ZGraphic::ResetCamera() {
    SetCamera(0.0f, 0.0f, 0.0f, 1.0f, false);
}

void ZGraphic::SetClearColour(float red, float green, float blue, float alpha) {
    glClearColor(red, green, blue, alpha);
}
