// Filling a picture from the screen, and saving the back buffer to an image file.

#include "engine/graphics/graphic.h"
#include "engine/graphics/image_file.h"
#include "engine/platform/game_window.h"
#include "host/window.h"

#include <GL/gl.h>

#include <cstring>
#include <new>

namespace {

// Copies the screen into a texture and writes screenshots. CaptureBuffer reads the pixels, turns
// the rows over and uploads them; the two public captures just choose the buffer.
// SaveScreenCapture builds on that: it captures the back buffer, draws the capture scaled into a
// corner, reads the corner back for the file, then covers it with the capture at full size. Its
// draws pass through the current matrix, so the corner lines up only while the camera is at rest.
uint32_t CaptureSide(uint32_t side) {
    uint32_t p = 2;
    do
        p *= 2;
    while (p < side);
    return p;
}

// The library's format identifier for a capture format; 0 for a value it does not name.
uint32_t LibraryFormat(ZCaptureFormat format) {
    switch (format) {
    case ZCaptureFormat::Bmp:
        return kImageFormatBmp;
    case ZCaptureFormat::Jpeg:
        return kImageFormatJpeg;
    case ZCaptureFormat::Tga:
        return kImageFormatTga;
    case ZCaptureFormat::Png:
        return kImageFormatPng;
    }
    return kImageFormatUnknown;
}

void ReadBackBuffer(int x, int y, int w, int h, uint8_t* rgba) {
    glReadBuffer(GL_BACK);
    // RGBA rows are a multiple of 4 bytes long, so this alignment adds no padding and the rows
    // arrive tightly packed, bottom row first.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

} // namespace

bool ZGraphic::CaptureBuffer(bool front) {
    // The old image goes before anything else is tried, so a failed capture leaves the picture
    // empty.
    if (imageWidth != 0 || imageHeight != 0 || texture != 0)
        FreeImage();

    uint32_t w = gScreenWidth > 0 ? static_cast<uint32_t>(gScreenWidth) : 0;
    uint32_t h = gScreenHeight > 0 ? static_cast<uint32_t>(gScreenHeight) : 0;
    uint32_t texW = w, texH = h;
    uint32_t chosenTarget = kTargetTextureRectangle;
    if (!ZGameWindow::HasRectangleTextures()) {
        chosenTarget = kTargetTexture2D;
        // The 2D target gets a square with a power-of-two side that holds the longer edge: 640 x
        // 480 gives 1024 x 1024.
        texW = texH = CaptureSide(w > h ? w : h);
    }

    size_t readBytes = static_cast<size_t>(w) * h * 4;
    size_t stagingBytes = static_cast<size_t>(texW) * texH * 4;
    // A zero-sized screen still gets one byte, so a null pointer here means just one thing, failed
    // allocation.
    uint8_t* readBuffer = new (std::nothrow) uint8_t[readBytes > 0 ? readBytes : 1]();
    uint8_t* staging = new (std::nothrow) uint8_t[stagingBytes > 0 ? stagingBytes : 1]();
    if (readBuffer == nullptr || staging == nullptr) {
        delete[] readBuffer;
        delete[] staging;
        return false;
    }
    target = chosenTarget;
    textureWidth = static_cast<float>(texW);
    textureHeight = static_cast<float>(texH);

    if (w > 0 && h > 0) {
        if (front)
            host::ReadFrontBuffer(0, 0, static_cast<int>(w), static_cast<int>(h), readBuffer);
        else
            ReadBackBuffer(0, 0, static_cast<int>(w), static_cast<int>(h), readBuffer);
    }
    for (uint32_t r = 0; r < h; ++r) {
        const uint8_t* source = readBuffer + static_cast<size_t>(r) * w * 4;
        // Rows are read from the bottom up but stored top row first, as the draws expect: with h
        // 480, row 0 goes to row 479. Stepping by texW leaves the unused right part of a wider
        // texture zero.
        uint8_t* dest = staging + static_cast<size_t>(h - 1 - r) * texW * 4;
        for (uint32_t x = 0; x < w; ++x)
            std::memcpy(dest + x * 4, source + x * 4, 3);
    }

    GLuint name = 0;
    glGenTextures(1, &name);
    texture = name;
    // Binding reads target and texture, so both must be set by now; the upload below goes to
    // whatever is bound.
    ApplyBinding();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL_RGB stores no alpha and samples as opaque, so blended draws of a capture are not affected
    // by the zero alpha in staging.
    glTexImage2D(target, 0, GL_RGB, static_cast<GLsizei>(texW), static_cast<GLsizei>(texH), 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, staging);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The default minifying filter wants mipmaps, and none are uploaded.
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP);

    imageWidth = static_cast<float>(w);
    imageHeight = static_cast<float>(h);
    delete[] readBuffer;
    delete[] staging;
    return true;
}

bool ZGraphic::CaptureBackBuffer() {
    return CaptureBuffer(false);
}

bool ZGraphic::CaptureFrontBuffer() {
    return CaptureBuffer(true);
}

bool ZGraphic::SaveScreenCapture(const char* file, ZCaptureFormat format, int width, int height) {
    const int screenW = gScreenWidth;
    const int screenH = gScreenHeight;
    ZGraphic* screen = new (std::nothrow) ZGraphic;
    if (screen == nullptr)
        return false;
    if (!screen->CaptureBackBuffer()) {
        delete screen;
        return false;
    }

    // Without a usable size the file takes the whole screen, which the back buffer already holds,
    // so no scaled draw is needed.
    if (width < 1 || height < 1) {
        width = screenW;
        height = screenH;
    } else {
        // The read below starts at the bottom-left corner, so the scaled copy must sit there: on a
        // 480-high screen, height 120 gives y 360 to 480 from the top, which is 120 down to 0 in
        // OpenGL.
        screen->DrawStretched(0.0f, 0.0f, static_cast<float>(screenW), static_cast<float>(screenH),
                              0.0f, static_cast<float>(screenH - height), static_cast<float>(width),
                              static_cast<float>(screenH));
    }

    size_t bytes = static_cast<size_t>(width > 0 ? width : 0) * (height > 0 ? height : 0) * 4;
    uint8_t* pixels = new (std::nothrow) uint8_t[bytes > 0 ? bytes : 1]();
    ImageFile* image =
        pixels != nullptr ? new (std::nothrow) ImageFile(kImageFormatUnknown) : nullptr;
    if (image == nullptr) {
        delete[] pixels;
        delete screen;
        return false;
    }
    if (bytes > 0)
        ReadBackBuffer(0, 0, width, height, pixels);
    // CreateFromArray takes blue first, while OpenGL delivered red first.
    for (size_t i = 0; i + 3 < bytes; i += 4) {
        uint8_t red = pixels[i];
        pixels[i] = pixels[i + 2];
        pixels[i + 2] = red;
    }
    // With flip false the first row becomes the image's bottom row, matching the order of the
    // read.
    image->CreateFromArray(pixels, static_cast<uint32_t>(width), static_cast<uint32_t>(height), 32,
                           static_cast<uint32_t>(width) * 4, false);
    uint32_t libraryFormat = LibraryFormat(format);
    if (libraryFormat != kImageFormatUnknown)
        image->Save(file, libraryFormat);
    delete image;
    delete[] pixels;

    // Unblended and at 1:1, this puts the captured frame back over the scaled copy.
    screen->DrawOpaque(0.0f, 0.0f, static_cast<float>(screenW), static_cast<float>(screenH), 0, 0,
                       false, false);
    delete screen;
    return true;
}
