// The state all pictures share: the screen size, the filtering choice, the texture bound last.

#include "engine/graphics/graphic.h"

#include <GL/gl.h>

// Holds the screen size the draws use to turn y over, plus the filter choice and last bound
// texture that loading and binding share.
int16_t gScreenWidth = 0;
int16_t gScreenHeight = 0;
int16_t gScreenDepth = 0;
uint8_t gSmoothFiltering = 0;
uint32_t gBoundTexture = 0;

void ZGraphic::SetScreenSize(int16_t width, int16_t height, int16_t depth) {
    gScreenWidth = width;
    gScreenHeight = height;
    gScreenDepth = depth;
    SetFiltering(false);
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_FLAT);
}

void ZGraphic::SetFiltering(bool smooth) {
    gSmoothFiltering = smooth ? 1 : 0;
    GLint filter = gSmoothFiltering == 1 ? GL_LINEAR : GL_NEAREST;
    // These calls change the texture currently bound to each target. Other loaded pictures keep
    // their filter, while later loads pick up gSmoothFiltering.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(kTargetTextureRectangle, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(kTargetTextureRectangle, GL_TEXTURE_MIN_FILTER, filter);
}
