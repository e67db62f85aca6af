// A fixture over the scripted host: every override off before and after each test, message
// boxes recorded, and the engine's module state put back as a fresh process has it.
#pragma once

#include "engine/platform/game_window.h"
#include "engine/platform/platform.h"
#include "engine/platform/polled_input.h"
#include "host/script.h"
#include "host/window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>

class ScriptedHost : public ::testing::Test {
  protected:
    void SetUp() override {
        host::script::Reset();
        host::script::RecordMessageBoxes();
        std::memcpy(savedKeyTable_, gKeyTable, sizeof gKeyTable);
        ResetWindowState();
        DrainMessages();
    }

    void TearDown() override {
        host::script::Reset();
        std::memcpy(gKeyTable, savedKeyTable_, sizeof gKeyTable);
        ResetWindowState();
    }

    static void DrainMessages() {
        host::Message message;
        while (host::PeekMessage(&message)) {
        }
    }

    static void ResetWindowState() {
        gHasSwapControl = 0;
        gHasRectangleTextures = 0;
        gSwapIntervalProc = nullptr;
        gLastFrameMs = 0;
        gProgramFolder[0] = '\0';
    }

    // A clock that moves on by step milliseconds at every reading; reads counts the readings.
    void UseSteppingClock(uint32_t start, uint32_t step = 1) {
        now_ = start;
        step_ = step;
        reads_ = 0;
        host::script::SetClockMs([this] {
            ++reads_;
            const uint32_t value = now_;
            now_ += step_;
            return value;
        });
        ZPlatform::InitClock();
    }

    // A hidden windowed game window whose foreground answer comes from inFront_.
    bool CreateHiddenWindow(ZGameWindow& window, int16_t width = 640, int16_t height = 480) {
        host::script::SetHiddenWindows(true);
        host::script::SetForeground([this] { return inFront_(); });
        return window.Create(width, height, 16, true, "TUMBALO TEST");
    }

    uint32_t now_ = 0;
    uint32_t step_ = 1;
    int reads_ = 0;
    std::function<bool()> inFront_ = [] { return true; };

  private:
    ZKeyEntry savedKeyTable_[kKeyCount];
};
