#pragma once
// ZGraphic, the engine's picture: one image held in one OpenGL texture, with the image's size,
// the size and target of its texture and the blend factors of its blended draws; the 2D
// camera and the draws; screen captures and screenshot files.

#include <cstdint>

class ImageFile;

// The two texture targets: the square power-of-two 2D texture and the image-sized rectangle.
constexpr uint32_t kTargetTexture2D = 0x0DE1;        // GL_TEXTURE_2D
constexpr uint32_t kTargetTextureRectangle = 0x84F5; // GL_TEXTURE_RECTANGLE_NV
// gBoundTexture after an untextured draw or after the bound texture was freed.
constexpr uint32_t kNoBoundTexture = 0xFFFFFFFFu;

// Module-level state shared by all pictures.
extern int16_t gScreenWidth;
extern int16_t gScreenHeight;
extern int16_t gScreenDepth;
extern uint8_t gSmoothFiltering;
extern uint32_t gBoundTexture;

// The file format of a screen capture.
enum class ZCaptureFormat : int32_t {
    Bmp = 0,
    Jpeg = 1,
    Tga = 2,
    Png = 3,
};

class ZGraphic {
  public:
    ZGraphic();
    ~ZGraphic();
    ZGraphic(const ZGraphic&) = delete;
    ZGraphic& operator=(const ZGraphic&) = delete;

    // Loading and textures. LoadImageFile and OpenImageFile lower-case the caller's text in place
    // (the extension test reads it) and open the file under the name as it was given: pass a
    // copy to keep the text.
    void FreeImage();
    bool LoadImageFile(char* name, bool sizedFormat, bool keepAlpha);
    ImageFile* OpenImageFile(char* name);
    static void SetScreenSize(int16_t width, int16_t height, int16_t depth);
    static void SetFiltering(bool smooth);

    // Camera and drawing.
    static void SetCamera(float x, float y, float angleDegrees, float zoom, bool clear);
    static void ResetCamera();
    static void SetClearColour(float red, float green, float blue, float alpha);
    void DrawOpaque(float srcX1, float srcY1, float srcX2, float srcY2, int16_t x, int16_t y,
                    bool flipH, bool flipV);
    void DrawBlended(float srcX1, float srcY1, float srcX2, float srcY2, int16_t x, int16_t y,
                     bool flipH, bool flipV);
    void DrawStretched(float srcX1, float srcY1, float srcX2, float srcY2, float dstX1, float dstY1,
                       float dstX2, float dstY2);
    void DrawTransformed(float srcX1, float srcY1, float srcX2, float srcY2, int16_t x, int16_t y,
                         float angleDegrees, float zoom, float alpha, bool flipH, bool flipV);
    static void FillColourRect(float x1, float y1, float x2, float y2, float red, float green,
                               float blue, float alpha);
    void ChooseBlendFactors(bool normal);

    // Screen captures and screenshot files.
    bool CaptureBackBuffer();
    bool CaptureFrontBuffer();
    static bool SaveScreenCapture(const char* file, ZCaptureFormat format, int width, int height);

    uint32_t texture;
    uint16_t blendSource;
    uint16_t blendDest;
    float textureWidth;
    float textureHeight;
    uint32_t target;
    float imageWidth;
    float imageHeight;

  private:
    void EmitQuad(float srcX1, float srcY1, float srcX2, float srcY2, int16_t x, int16_t yGl,
                  bool flipH, bool flipV);
    void ApplyBinding();
    bool CaptureBuffer(bool front);
};
