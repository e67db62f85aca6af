#include "game/result_dialog.h"

#include "engine/graphics/font.h"
#include "engine/graphics/graphic.h"
#include "engine/platform/game_window.h"
#include "engine/platform/platform.h"
#include "engine/platform/polled_input.h"
#include "game/board.h"
#include "game/entry.h"
#include "game/highscore.h"
#include "game/screens.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {

constexpr int kPanelSlot = 6; // the play screen's interface picture, "gfx\play2.tga"
constexpr int kNameBytes = 32;
constexpr int16_t kLongestName = 31;
constexpr int kConfirmedBytes = 256;
constexpr int kGameNameBytes = 16;
constexpr int kTextLeft = 275;
constexpr int kTextRight = 510;

// The dialog's state for one run.
struct ResultDialog {
    char gameName[kGameNameBytes];
    bool highScore;
    ZGraphic* background;
    bool captured; // false: the capture failed and the background is the clear colour
    char name[kNameBytes];
    int16_t length;
    char confirmedName[kConfirmedBytes];
    bool done;
};

// A source rectangle of the panel picture drawn blended with its top-left corner at (x, y).
void DrawPiece(ZGraphic* panel, float x1, float y1, float x2, float y2, int x, int y) {
    panel->DrawBlended(x1, y1, x2, y2, static_cast<int16_t>(x), static_cast<int16_t>(y), false,
                       false);
}

void DrawPanel(bool withNameField) {
    ZGraphic* panel = imageSlots[kPanelSlot].picture;
    if (!panel)
        return;
    for (int i = 0; i < 5; ++i) {
        DrawPiece(panel, 386, 395, 446, 495, 240 + 60 * i, 192);
        if (withNameField)
            DrawPiece(panel, 287, 478, 347, 504, 240 + 60 * i, 252);
    }
    DrawPiece(panel, 358, 395, 386, 495, 212, 192);
    DrawPiece(panel, 446, 395, 473, 495, 540, 192);
    if (withNameField) {
        DrawPiece(panel, 285, 478, 295, 504, 230, 252);
        DrawPiece(panel, 340, 478, 352, 504, 540, 252);
    }
}

void DrawLine(const char* text, int y) {
    smallFont->DrawTextCentred(text, kTextLeft, kTextRight, y, 0);
}

void DrawTexts(const ResultDialog& dialog) {
    if (!smallFont)
        return;
    if (dialog.highScore) {
        DrawLine("CONGRATULATIONS!!!", 198);
        DrawLine(gameMode == GameMode::Timed ? "You made a great time!" : "You made a top score!",
                 214);
        DrawLine("Use the keyboard to enter your name", 230);
        if (dialog.name[0] != 0)
            smallFont->DrawTextCentred(dialog.name, 145, 640, 260, 0);
        return;
    }
    DrawLine("YOU MADE A GREAT GAME!", 198);
    DrawLine("But you can't enter the online scoring", 230);
    DrawLine("because couldn't connect to server!", 250);
    DrawLine("CLICK MOUSE BUTTON TO CONTINUE", 275);
}

// The key of this pass: the last held in the order A to Z, Space, Return, Backspace.
// False when none of them is held.
bool FindKey(ZKey& found) {
    bool any = false;
    for (int k = static_cast<int>(ZKey::A); k <= static_cast<int>(ZKey::Z); ++k) {
        if (ZPolledInput::IsKeyHeld(static_cast<ZKey>(k))) {
            found = static_cast<ZKey>(k);
            any = true;
        }
    }
    for (ZKey k : {ZKey::Space, ZKey::Return, ZKey::Backspace}) {
        if (ZPolledInput::IsKeyHeld(k)) {
            found = k;
            any = true;
        }
    }
    return any;
}

// A letter or a blank goes after the name; a name of 31 characters has its 31st replaced.
void AddCharacter(ResultDialog& dialog, char c) {
    if (dialog.length < kLongestName)
        dialog.name[dialog.length++] = c;
    else
        dialog.name[kLongestName - 1] = c;
}

// The last character goes; on a full name of 31 characters that is the 31st.
void RemoveCharacter(ResultDialog& dialog) {
    if (dialog.length > 0)
        dialog.name[--dialog.length] = 0;
}

void WaitKeysUp() {
    for (int k = static_cast<int>(ZKey::A); k <= static_cast<int>(ZKey::Z); ++k)
        ZPolledInput::WaitKeyUp(static_cast<ZKey>(k));
    ZPolledInput::WaitKeyUp(ZKey::Space);
    ZPolledInput::WaitKeyUp(ZKey::Backspace);
    ZPolledInput::WaitKeyUp(ZKey::Return);
}

void ActOnKey(ResultDialog& dialog, ZKey key) {
    if (key == ZKey::Return) {
        dialog.done = true;
        std::memset(dialog.confirmedName, 0, sizeof dialog.confirmedName);
        std::memcpy(dialog.confirmedName, dialog.name, kNameBytes);
        return;
    }
    if (key == ZKey::Backspace)
        RemoveCharacter(dialog);
    else if (key == ZKey::Space)
        AddCharacter(dialog, ' ');
    else
        AddCharacter(dialog,
                     static_cast<char>('A' + (static_cast<int>(key) - static_cast<int>(ZKey::A))));
    WaitKeysUp();
}

void SetUp(ResultDialog& dialog) {
    std::memset(dialog.gameName, 0, sizeof dialog.gameName);
    std::strncpy(dialog.gameName, HighScoreGameName(), kGameNameBytes - 1);
    dialog.highScore = QueryHighScore(dialog.gameName);
    dialog.background = new ZGraphic;
    dialog.captured = dialog.background->CaptureFrontBuffer();
    std::memset(dialog.name, 0, sizeof dialog.name);
    dialog.length = 0;
    std::memset(dialog.confirmedName, 0, sizeof dialog.confirmedName);
    dialog.done = false;
}

void RunPass(ResultDialog& dialog) {
    if (dialog.captured) {
        ZGraphic::ResetCamera();
        dialog.background->DrawOpaque(0, 0, 640, 480, 0, 0, false, false);
    } else {
        ZGraphic::SetCamera(0, 0, 0, 1.0f, true); // no last frame to show: a clear screen
    }
    DrawPanel(dialog.highScore);
    DrawTexts(dialog);
    if (!dialog.highScore && ZPolledInput::IsLeftButtonHeld())
        dialog.done = true;
    ZGameWindow::EndFrame(true);
    ZKey key = ZKey::Space;
    if (FindKey(key))
        ActOnKey(dialog, key);
}

} // namespace

void RunResultDialog() {
    ResultDialog dialog;
    SetUp(dialog);
    // A quit signal ends the dialog early: nothing was confirmed, so nothing is sent.
    while (!dialog.done && !ZPlatform::QuitSignalled())
        RunPass(dialog);
    delete dialog.background;
    if (dialog.highScore && dialog.done)
        SubmitHighScore(dialog.confirmedName, dialog.gameName);
}
