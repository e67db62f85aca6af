// Filling a picture from an image file: the format by the name's extension, the texture's
// size and target, the staging copy with the image's top row first, the upload.

#include "engine/graphics/graphic.h"
#include "engine/graphics/image_file.h"
#include "engine/platform/game_window.h"

#include <GL/gl.h>

#include <cctype>
#include <cstring>
#include <new>
#include <string>

namespace {

constexpr GLenum kMaxRectangleTextureSize = 0x84F8; // GL_MAX_RECTANGLE_TEXTURE_SIZE

// The extension texts in the order they are tested; the last one found decides.
struct ExtensionFormat {
    const char* text;
    uint32_t format;
};
constexpr ExtensionFormat kExtensions[] = {
    {".tga", kImageFormatTga}, {".jpg", kImageFormatJpeg}, {".bmp", kImageFormatBmp},
    {".png", kImageFormatPng}, {".pcx", kImageFormatPcx},  {".tif", kImageFormatTiff},
};

// The smallest power of two not below side, doubled at least once from 2.
uint32_t TextureSide(uint32_t side) {
    uint32_t p = 2;
    do
        p *= 2;
    while (p < side);
    return p;
}

// The largest texture side the driver takes for the target; 0 when it cannot tell.
GLint MaxTextureSide(uint32_t target) {
    GLint size = 0;
    glGetIntegerv(target == kTargetTexture2D ? GL_MAX_TEXTURE_SIZE : kMaxRectangleTextureSize,
                  &size);
    return size;
}

GLint InternalFormat(bool sizedFormat, bool keepAlpha) {
    if (keepAlpha)
        return sizedFormat ? GL_RGBA8 : GL_RGBA;
    return sizedFormat ? GL_RGB8 : GL_RGB;
}

// The staging copy: the image's top row lands in buffer row 0, its left column in column 0.
void CopyPixels(const ImageFile& image, uint32_t w, uint32_t h, bool is32Bit, uint32_t rowTexels,
                uint8_t* staging) {
    for (uint32_t j = 0; j < h; ++j) {
        uint8_t* row = staging + static_cast<size_t>(j) * rowTexels * 4;
        for (uint32_t x = 0; x < w; ++x) {
            ImagePixel pixel = image.GetPixelColor(x, h - 1 - j, is32Bit);
            row[x * 4 + 0] = pixel.red;
            row[x * 4 + 1] = pixel.green;
            row[x * 4 + 2] = pixel.blue;
            row[x * 4 + 3] = is32Bit ? pixel.alpha : 255;
        }
    }
}

} // namespace

ImageFile* ZGraphic::OpenImageFile(char* name) {
    // The file is opened under the name as given (file systems here tell case apart); the
    // caller's text is lower-cased in place and serves the extension test.
    std::string original(name);
    for (char* c = name; *c != '\0'; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));

    uint32_t format = kImageFormatUnknown;
    for (const ExtensionFormat& extension : kExtensions)
        if (std::strstr(name, extension.text) != nullptr)
            format = extension.format;
    if (format == kImageFormatUnknown)
        return nullptr;
    return new (std::nothrow) ImageFile(original.c_str(), format);
}

bool ZGraphic::LoadImageFile(char* name, bool sizedFormat, bool keepAlpha) {
    FreeImage();
    ImageFile* image = OpenImageFile(name);
    if (image == nullptr)
        return false;

    uint32_t fullW = image->GetWidth();
    uint32_t fullH = image->GetHeight();
    bool is32Bit = image->GetBpp() == 32 || image->GetColorType() == kImageColorTypeAlpha;

    uint32_t p = TextureSide(fullW > fullH ? fullW : fullH);
    uint32_t chosenTarget = kTargetTexture2D;
    uint32_t texW = p;
    uint32_t texH = p;
    if (ZGameWindow::HasRectangleTextures() && !(fullW == p && fullH == p)) {
        chosenTarget = kTargetTextureRectangle;
        texW = fullW;
        texH = fullH;
    }
    // An image larger than the driver's textures would upload nothing usable: refuse it. This
    // also keeps the sides within the 16 bits the picture's sizes are taken in.
    GLint maxSide = MaxTextureSide(chosenTarget);
    if (fullW > 0xFFFF || fullH > 0xFFFF ||
        (maxSide > 0 &&
         (texW > static_cast<uint32_t>(maxSide) || texH > static_cast<uint32_t>(maxSide)))) {
        delete image;
        return false;
    }
    uint16_t w = static_cast<uint16_t>(fullW);
    uint16_t h = static_cast<uint16_t>(fullH);

    size_t stagingBytes = static_cast<size_t>(texW) * texH * 4;
    uint8_t* staging = new (std::nothrow) uint8_t[stagingBytes > 0 ? stagingBytes : 1]();
    if (staging == nullptr) {
        delete image;
        return false;
    }
    imageWidth = w;
    imageHeight = h;
    target = chosenTarget;
    textureWidth = static_cast<float>(texW);
    textureHeight = static_cast<float>(texH);
    CopyPixels(*image, w, h, is32Bit, texW, staging);
    delete image;

    GLuint textureName = 0;
    glGenTextures(1, &textureName);
    texture = textureName;
    glDisable(GL_TEXTURE_2D);
    glDisable(kTargetTextureRectangle);
    glEnable(target);
    glBindTexture(target, texture);
    gBoundTexture = texture;

    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(target, 0, InternalFormat(sizedFormat, keepAlpha), static_cast<GLsizei>(texW),
                 static_cast<GLsizei>(texH), 0, GL_RGBA, GL_UNSIGNED_BYTE, staging);
    SetFiltering(gSmoothFiltering == 1);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP);

    delete[] staging;
    return true;
}
