// A picture's life: construction (with the warning when no screen size is set), freeing.

#include "engine/graphics/graphic.h"
#include "engine/platform/platform.h"

#include <GL/gl.h>

// Starts a picture empty with normal blending and frees its texture at the end; a missing screen
// width brings a warning, but construction goes on.
ZGraphic::ZGraphic()
    : texture(0), blendSource(GL_SRC_ALPHA), blendDest(GL_ONE_MINUS_SRC_ALPHA), textureWidth(0),
      textureHeight(0), target(kTargetTexture2D), imageWidth(0), imageHeight(0) {
    if (gScreenWidth == 0)
        ZPlatform::ShowMessageBox("Screen Dimensions not specified, you will not see anything",
                                  "ZGraphic::SetScreenSize Not Called!");
    ChooseBlendFactors(true);
}

ZGraphic::~ZGraphic() {
    FreeImage();
}

void ZGraphic::FreeImage() {
    if (texture != 0) {
        GLuint name = texture;
        glDeleteTextures(1, &name);
        // OpenGL may hand a deleted name out again; a stale match would make ApplyBinding skip
        // binding the new texture.
        if (gBoundTexture == texture)
            gBoundTexture = kNoBoundTexture;
        texture = 0;
    }
    imageWidth = 0;
    imageHeight = 0;
}
