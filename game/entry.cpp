/*
 * Runs the whole program from one call: start-up makes the window, fonts, sounds and pointer
 * pictures, the loop draws and handles one frame per pass, and shutdown releases what start-up
 * made. The phases share the global pointers defined here, and a null gameWindow tells RunGame to
 * skip ShutDown. Start-up can fail early, without a window, or late, at the pointer pictures; only
 * the late failure goes through ShutDown.
 */
#include "game/entry.h"

#include <cstdlib>
#include <ctime>
#include <new>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/graphics/font.h"
#include "engine/graphics/graphic.h"
#include "engine/platform/game_window.h"
#include "engine/platform/platform.h"
#include "engine/platform/polled_input.h"
#include "game/glyph_tables.h"
#include "game/screens.h"
#include "game/settings.h"
#include "game/sound_set.h"

namespace {

constexpr const char* kHighScorePagePath = "/highscores/tumbalo/";

// Creates one pointer picture; false when it cannot be made or its name is not a picture's.
bool LoadPointerPicture(ZGraphic*& picture, const char* name) {
    picture = new (std::nothrow) ZGraphic;
    if (picture == nullptr)
        return false;
    if (!picture->LoadImageFile(ZPlatform::ResolveAssetPath(name), true, true)) {
        // The pointer goes back to null as well, so that the delete in ShutDown is harmless after
        // a failed load.
        delete picture;
        picture = nullptr;
        return false;
    }
    return true;
}

} // namespace

ZGameWindow* gameWindow = nullptr;
ZFont* bigFont = nullptr;
ZFont* smallFont = nullptr;
ZGraphic* pointerPicture = nullptr;
ZGraphic* hoverPointerPicture = nullptr;
ZGraphic* pointerShadowPicture = nullptr;
const char* highScoreBaseAddress = HighScoreBaseFromEnvironment();
const char* const kGameTitle = "TUMBALO - (c) 2004 the Tumbalo team";

bool StartUp() {
    ZPlatform::RememberProgramFolder();
    ZPolledInput::HideSystemPointer();
    menuTimer = ZPlatform::NowMilliseconds();
    gameWindow = new (std::nothrow) ZGameWindow;
    if (gameWindow == nullptr)
        return false;
    // Create takes prefWindowed as an argument, so the preferences have to be in place before it.
    ReadPrefs();
    if (!gameWindow->Create(640, 480, 16, prefWindowed != 0, kGameTitle) || !EnterState()) {
        delete gameWindow;
        gameWindow = nullptr;
        return false;
    }
    ZGraphic::SetFiltering(false);
    bigFont = new ZFont(ZPlatform::ResolveAssetPath("gfx\\font2.jpg"), bigFontGlyphs);
    smallFont = new ZFont(ZPlatform::ResolveAssetPath("gfx\\font.tga"), smallFontGlyphs);
    imageSlots[kFontImageSlot].picture = bigFont->GetPicture();
    LoadSounds();
    // Seeds the rand() calls that pick the board's balls; without it each run would draw the same
    // sequence.
    std::srand(ZPlatform::NowMilliseconds());
    ZGraphic::SetClearColour(1, 1, 1, 1);
    return LoadPointerPicture(pointerPicture, "gfx\\pointer.tga") &&
           LoadPointerPicture(hoverPointerPicture, "gfx\\Pointer2.tga") &&
           LoadPointerPicture(pointerShadowPicture, "gfx\\Pointer_s.tga");
}

bool RunMainLoopPass() {
    if (ZPolledInput::IsKeyHeld(ZKey::Escape))
        return false;
    if (ZPolledInput::IsKeyHeld(ZKey::F12))
        ZGraphic::SaveScreenCapture(ZPlatform::ResolveAssetPath("screenshot.jpg"),
                                    ZCaptureFormat::Jpeg, 0, 0);
    // Tested before anything is drawn, so a request raised later in a pass takes effect in the
    // next one.
    if (quitRequested == 1)
        return false;
    // FadeOutScreen leaves the camera zoomed almost to nothing, so the zoom goes back to 1 before
    // each frame.
    ZGraphic::SetCamera(0, 0, 0, 1.0f, true);
    DrawFrame();
    HandleInput();
    int16_t x = ZPolledInput::PointerX();
    int16_t y = ZPolledInput::PointerY();
    // Drawn before the pointer, at half opacity: with the pointer at 100, 60 the shadow lands at
    // 102, 62.
    pointerShadowPicture->DrawTransformed(0, 0, 32, 32, static_cast<int16_t>(x + 2),
                                          static_cast<int16_t>(y + 2), 0, 1.0f, 0.5f, false, false);
    ZGraphic* pointer = hoveredButton > 0 ? hoverPointerPicture : pointerPicture;
    pointer->DrawBlended(0, 0, 32, 32, x, y, false, false);
    gameWindow->EndFrame(true);
    // A quit signal ends the game like a closed window, after the frame it came in.
    return !gameWindow->IsClosing() && !ZPlatform::QuitSignalled();
}

void RunMainLoop() {
    while (RunMainLoopPass()) {
    }
}

void ShutDown() {
    delete bigFont;
    bigFont = nullptr;
    // The slot shares bigFont's picture, so it is emptied before FreeImages can reach a pointer
    // left over from the deleted font.
    imageSlots[kFontImageSlot].picture = nullptr;
    delete smallFont;
    smallFont = nullptr;
    FreeImages();
    delete pointerPicture;
    delete hoverPointerPicture;
    delete pointerShadowPicture;
    pointerPicture = hoverPointerPicture = pointerShadowPicture = nullptr;
    FreeSounds();
    // By reference, so the null lands in the slot itself and not in a copy.
    for (ZAudioSource*& music : musicSlots) {
        delete music;
        music = nullptr;
    }
    gameWindow->RequestClose();
    delete gameWindow;
    gameWindow = nullptr;
    if (openScoresPageOnExit == 1) {
        std::string page = std::string(highScoreBaseAddress) + kHighScorePagePath;
        ZPlatform::OpenExternally(page.c_str(), true);
    }
}

int RunGame() {
    // A start-up that fails after the window exists still releases what it made, so the
    // desktop's display mode and pointer come back.
    if (StartUp())
        RunMainLoop();
    if (gameWindow != nullptr)
        ShutDown();
    return 0;
}
