// Drawing pictures: the binding rule, the quad core, the 1:1, stretched and turned draws, the
// blend factors.

#include "engine/graphics/graphic.h"

#include <GL/gl.h>

namespace {

// One textured quad in the engine's vertex order: top-left, bottom-left, bottom-right,
// top-right, with the texture coordinates that go with each corner.
void SendQuad(float left, float top, float right, float bottom, int x1, int y1, int x2, int y2) {
    glBegin(GL_QUADS);
    // The texture's top goes with y1, the larger OpenGL y when upright, because pictures keep
    // their top row first.
    glTexCoord2f(left, top);
    glVertex3i(x1, y1, 0);
    glTexCoord2f(left, bottom);
    glVertex3i(x1, y2, 0);
    glTexCoord2f(right, bottom);
    glVertex3i(x2, y2, 0);
    glTexCoord2f(right, top);
    glVertex3i(x2, y1, 0);
    glEnd();
}

// A rectangle of a picture in its texture's coordinates.
struct TextureRect {
    float left;
    float top;
    float right;
    float bottom;
};

// The rectangle target takes texels; the 2D target takes fractions of the texture's size.
TextureRect ToTexture(const ZGraphic& picture, float srcX1, float srcY1, float srcX2, float srcY2) {
    if (picture.target != kTargetTexture2D)
        return {srcX1, srcY1, srcX2, srcY2};
    // In a 512-wide texture, texel 128 becomes 0.25. The divisor is the texture's size, not the
    // image's, which may be smaller.
    return {srcX1 / picture.textureWidth, srcY1 / picture.textureHeight,
            srcX2 / picture.textureWidth, srcY2 / picture.textureHeight};
}

} // namespace

void ZGraphic::ApplyBinding() {
    // A match skips the enables too, so code that turns texturing off must also reset
    // gBoundTexture, as FillColourRect does.
    if (gBoundTexture == texture)
        return;
    glEnable(target);
    // With both targets enabled the rectangle takes precedence, so a 2D picture would not show
    // until it is disabled.
    glDisable(target == kTargetTexture2D ? kTargetTextureRectangle : kTargetTexture2D);
    glBindTexture(target, texture);
    gBoundTexture = texture;
}

void ZGraphic::EmitQuad(float srcX1, float srcY1, float srcX2, float srcY2, int16_t x, int16_t yGl,
                        bool flipH, bool flipV) {
    // The source rectangle also sets the size on screen, with fractions cut off: 10 to 42 is drawn
    // 32 wide.
    int16_t w = static_cast<int16_t>(static_cast<int>(srcX2 - srcX1));
    int16_t h = static_cast<int16_t>(static_cast<int>(srcY2 - srcY1));
    const TextureRect tex = ToTexture(*this, srcX1, srcY1, srcX2, srcY2);
    // Flipping swaps texture coordinates and leaves the corners alone, so a mirrored picture
    // covers the same pixels.
    float left = flipH ? tex.right : tex.left;
    float right = flipH ? tex.left : tex.right;
    float top = flipV ? tex.bottom : tex.top;
    float bottom = flipV ? tex.top : tex.bottom;
    int16_t yBottom = static_cast<int16_t>(yGl - h);
    int16_t xRight = static_cast<int16_t>(x + w);

    SendQuad(left, top, right, bottom, x, yGl, xRight, yBottom);
}

void ZGraphic::DrawOpaque(float srcX1, float srcY1, float srcX2, float srcY2, int16_t x, int16_t y,
                          bool flipH, bool flipV) {
    ApplyBinding();
    glDisable(GL_BLEND);
    // Callers count y from the top, OpenGL from the bottom: on a 480-high screen, y 100 becomes
    // 380, the quad's top edge.
    int16_t yGl = static_cast<int16_t>(gScreenHeight - y);
    glPushMatrix();
    EmitQuad(srcX1, srcY1, srcX2, srcY2, x, yGl, flipH, flipV);
    glPopMatrix();
}

void ZGraphic::DrawBlended(float srcX1, float srcY1, float srcX2, float srcY2, int16_t x, int16_t y,
                           bool flipH, bool flipV) {
    ApplyBinding();
    glEnable(GL_BLEND);
    glBlendFunc(blendSource, blendDest);
    int16_t yGl = static_cast<int16_t>(gScreenHeight - y);
    glPushMatrix();
    EmitQuad(srcX1, srcY1, srcX2, srcY2, x, yGl, flipH, flipV);
    glPopMatrix();
}

void ZGraphic::DrawStretched(float srcX1, float srcY1, float srcX2, float srcY2, float dstX1,
                             float dstY1, float dstX2, float dstY2) {
    ApplyBinding();
    glEnable(GL_BLEND);
    glBlendFunc(blendSource, blendDest);
    // Truncation comes after the turn-over, so fractions in y round down the screen while those in
    // x round left: on a 480-high screen, y 0.5 gives 479.5, then 479.
    float y1 = static_cast<float>(gScreenHeight) - dstY1;
    float y2 = static_cast<float>(gScreenHeight) - dstY2;
    const TextureRect tex = ToTexture(*this, srcX1, srcY1, srcX2, srcY2);
    int x1i = static_cast<int>(dstX1), x2i = static_cast<int>(dstX2);
    int y1i = static_cast<int>(y1), y2i = static_cast<int>(y2);

    glPushMatrix();
    SendQuad(tex.left, tex.top, tex.right, tex.bottom, x1i, y1i, x2i, y2i);
    glPopMatrix();
}

void ZGraphic::DrawTransformed(float srcX1, float srcY1, float srcX2, float srcY2, int16_t x,
                               int16_t y, float angleDegrees, float zoom, float alpha, bool flipH,
                               bool flipV) {
    // Zoom 0 would shrink the quad to nothing and alpha 0 or less counts as invisible, so no state
    // is touched.
    if (zoom == 0.0f || alpha <= 0.0f)
        return;
    float halfW = (srcX2 - srcX1) * 0.5f;
    float halfH = (srcY2 - srcY1) * 0.5f;
    int16_t yGl = static_cast<int16_t>(gScreenHeight - y);

    glPushMatrix();
    int16_t quadX = x;
    int16_t quadY = yGl;
    if (angleDegrees != 0.0f || zoom != 1.0f) {
        // Turning and zooming happen about the picture's centre, so the origin moves there and the
        // quad is laid around it. A 64 x 32 picture at (100, 50) on a 480-high screen has its
        // centre at (132, 414) and its quad runs from (-32, 16) to (32, -16).
        glTranslatef(static_cast<float>(x) + halfW, static_cast<float>(yGl) - halfH, 0.0f);
        if (angleDegrees != 0.0f)
            glRotatef(angleDegrees, 0.0f, 0.0f, 1.0f);
        if (zoom != 1.0f)
            glScalef(zoom, zoom, 0.0f);
        quadX = static_cast<int16_t>(static_cast<int>(-halfW));
        quadY = static_cast<int16_t>(static_cast<int>(halfH));
    }
    // Alpha 1 relies on the current colour already being opaque white, the state this method
    // restores at its end.
    if (alpha != 1.0f)
        glColor4f(1.0f, 1.0f, 1.0f, alpha);

    ApplyBinding();
    glEnable(GL_BLEND);
    glBlendFunc(blendSource, blendDest);

    glPushMatrix();
    EmitQuad(srcX1, srcY1, srcX2, srcY2, quadX, quadY, flipH, flipV);
    glPopMatrix();

    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glPopMatrix();
}

void ZGraphic::ChooseBlendFactors(bool normal) {
    blendSource = GL_SRC_ALPHA;
    // Normal mixing at alpha 0.25 shows a quarter picture and three quarters screen. The other
    // choice weights the screen by its own alpha, so where that is 1 the picture is added on top.
    // The factors are just stored here; the blended draws apply them.
    blendDest = normal ? GL_ONE_MINUS_SRC_ALPHA : GL_DST_ALPHA;
}
