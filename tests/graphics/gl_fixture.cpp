/*
 * Opens one game window shared by the drawing tests, resets drawing state around each test, and
 * copies pixels back from the frame and from textures. Suite setup stores the window and the
 * driver's rectangle-texture answer in file variables; each test's setup and teardown restore
 * gHasRectangleTextures from there, so a test may overwrite that flag. The read-backs need a
 * current OpenGL context.
 */
#include "tests/graphics/gl_fixture.h"

#include "engine/platform/game_window.h"
#include "host/script.h"

#include <GL/gl.h>

#include <filesystem>
#include <system_error>

namespace graphics_test {

namespace {
ZGameWindow* window = nullptr;
uint8_t offeredRectangles = 0;
} // namespace

Frame ReadBackBuffer(int x, int y, int width, int height) {
    Frame frame{x, y, width, height, {}};
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts rows from the bottom: on a 480-row screen, y 48 and height 15 start at row
    // 417.
    glReadPixels(x, gScreenHeight - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    // The rows arrive bottom first, so they are walked backwards to store the top row first.
    for (int row = height - 1; row >= 0; --row)
        for (int col = 0; col < width; ++col) {
            const uint8_t* p = &rgba[(static_cast<size_t>(row) * width + col) * 4];
            // Alpha is fixed at 255, so comparing frames compares colour alone.
            frame.pixels.push_back(Rgba{p[0], p[1], p[2], 255});
        }
    return frame;
}

Texels ReadTexture(const ZGraphic& picture) {
    Texels texels{
        static_cast<int>(picture.textureWidth), static_cast<int>(picture.textureHeight), {}};
    texels.pixels.resize(static_cast<size_t>(texels.width) * texels.height);
    if (texels.pixels.empty())
        return texels;
    glBindTexture(picture.target, picture.texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(picture.target, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.pixels.data());
    gBoundTexture = kNoBoundTexture; // the next draw binds again
    return texels;
}

void TextureLevelSize(const ZGraphic& picture, int* width, int* height) {
    glBindTexture(picture.target, picture.texture);
    glGetTexLevelParameteriv(picture.target, 0, GL_TEXTURE_WIDTH, width);
    glGetTexLevelParameteriv(picture.target, 0, GL_TEXTURE_HEIGHT, height);
    gBoundTexture = kNoBoundTexture;
}

void GlTest::SetUpTestSuite() {
    // Later suites reuse the window; after a failed Create the pointer is null again and the next
    // suite retries.
    if (window != nullptr)
        return;
    host::script::Reset();
    host::script::RecordMessageBoxes();
    host::script::SetHiddenWindows(true);
    host::script::SetForeground([] { return true; });
    window = new ZGameWindow;
    if (!window->Create(640, 480, 16, true, "TUMBALO GRAPHICS TEST")) {
        delete window;
        window = nullptr;
    }
    // Must be read after Create and before a test changes the flag.
    offeredRectangles = gHasRectangleTextures;
}

void GlTest::SetUp() {
    ASSERT_NE(window, nullptr) << "no window: the drawing tests need a display";
    rectangles_ = offeredRectangles != 0;
    gHasRectangleTextures = offeredRectangles;
    dir_ = ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    ZGraphic::SetFiltering(false);
    ZGraphic::SetClearColour(0, 0, 0, 1);
    ZGraphic::SetCamera(0, 0, 0, 1, true);
    glColor4f(1, 1, 1, 1);
}

void GlTest::TearDown() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    gHasRectangleTextures = offeredRectangles;
    ZGraphic::ResetCamera();
}

ZGraphic* GlTest::Load(const Pattern& pattern, const std::string& leaf, uint32_t format) {
    const std::string path = Path(leaf);
    EXPECT_TRUE(WritePattern(pattern, path, format)) << leaf;
    ZGraphic* picture = new ZGraphic;
    // LoadImageFile lower-cases the name in the caller's buffer, so it gets a writable copy.
    std::string name = path;
    EXPECT_TRUE(picture->LoadImageFile(name.data(), true, true)) << leaf;
    // The caller owns the picture and must delete it.
    return picture;
}

void GlTest::ClearTo(float r, float g, float b) {
    ZGraphic::SetClearColour(r, g, b, 1);
    ZGraphic::SetCamera(0, 0, 0, 1, true);
}

} // namespace graphics_test
