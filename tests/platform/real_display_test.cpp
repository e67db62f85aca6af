// The real host on a display of the test's own: windows, frames, the close box, and input sent
// from outside the program (xdotool).
#include "window_manager.h"

#include "engine/platform/game_window.h"
#include "engine/platform/platform.h"
#include "engine/platform/polled_input.h"
#include "host/display.h"
#include "host/script.h"
#include "host/window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr const char* kTitle = "TUMBALO REAL HOST";

bool Shell(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

// Pumps messages until done() holds or two seconds have passed.
bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done())
            return true;
        ZGameWindow::PumpOneMessage();
    }
    return done();
}

class RealHost : public ::testing::Test {
  protected:
    void SetUp() override {
        host::script::Reset();
        host::script::RecordMessageBoxes();
        Shell("xdotool keyup Escape mouseup 1");
    }
    void TearDown() override {
        delete window_;
        window_ = nullptr;
        host::script::Reset();
    }
    bool Create(bool windowed, int16_t width = 640, int16_t height = 480) {
        window_ = new ZGameWindow;
        return window_->Create(width, height, 16, windowed, kTitle);
    }
    ZGameWindow* window_ = nullptr;
};

TEST_F(RealHost, WindowedCreateSucceedsAndShowsItsFrames) {
    ASSERT_TRUE(Create(true));
    EXPECT_EQ(gFullscreen, 0);
    EXPECT_FALSE(host::DisplayModeChanged());
    EXPECT_TRUE(host::script::MessageBoxes().empty());
    EXPECT_EQ(host::ForegroundWindow(), gWindowHandle);

    // A frame drawn in two colours: the front buffer shows it after the frame end.
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 10, 10);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    ZGameWindow::EndFrame(true);
    std::vector<unsigned char> pixels(640 * 480 * 4);
    ASSERT_TRUE(host::ReadFrontBuffer(0, 0, 640, 480, pixels.data()));
    // Bottom-left corner (first row delivered) blue, the rest red.
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[2], 255);
    const size_t topRight = (479 * 640 + 639) * 4;
    EXPECT_EQ(pixels[topRight], 255);
    EXPECT_EQ(pixels[topRight + 2], 0);
    EXPECT_EQ(pixels[topRight + 3], 255);
    EXPECT_FALSE(host::ReadFrontBuffer(600, 0, 100, 10, pixels.data()));
}

TEST_F(RealHost, AWindowPartlyOffTheScreenStillShowsItsLastFrame) {
    // The window system keeps no image of what lies off the screen: the frames shown while the
    // window reaches beyond it are served all the same.
    if (WindowManagerRuns())
        GTEST_SKIP() << "the window manager decides where a window may go";
    ASSERT_TRUE(Create(true, 320, 240));
    ASSERT_TRUE(MoveWindow(kTitle, -100, 300));
    ASSERT_TRUE(Shell("xdotool mousemove 0 0"));
    ASSERT_TRUE(PumpUntil([] { return ZPolledInput::PointerX() == 100; }))
        << "the window never moved";
    EXPECT_EQ(ZPolledInput::PointerY(), -300);
    for (int frame = 0; frame < 2; ++frame) {
        const float red = frame == 0 ? 1.0f : 0.0f;
        glClearColor(red, 1.0f - red, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 10, 10);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        ZGameWindow::EndFrame(true);
        std::vector<unsigned char> pixels(320 * 240 * 4, 7);
        ASSERT_TRUE(host::ReadFrontBuffer(0, 0, 320, 240, pixels.data())) << "frame " << frame;
        const unsigned char bottomLeft[4] = {0, 0, 255, 255};
        const unsigned char topRight[4] = {static_cast<unsigned char>(255 * red),
                                           static_cast<unsigned char>(255 * (1 - red)), 0, 255};
        const size_t topRightAt = (239 * 320 + 319) * 4;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(pixels[i], bottomLeft[i]) << "frame " << frame << ", channel " << i;
            EXPECT_EQ(pixels[topRightAt + i], topRight[i])
                << "frame " << frame << ", channel " << i;
        }
    }
}

TEST_F(RealHost, AWindowedGameStandsCentredFrameIncluded) {
    // Create centres the window's outer rectangle; a window manager's caption and borders are
    // part of it.
    if (!WindowManagerRuns())
        GTEST_SKIP() << "no window manager: the window has no frame";
    int screenWidth = 0, screenHeight = 0;
    ASSERT_TRUE(RootSize(&screenWidth, &screenHeight));
    ASSERT_TRUE(Create(true, 320, 240));
    int x = 0, y = 0, width = 0, height = 0;
    auto centred = [&] {
        return OuterRect(kTitle, &x, &y, &width, &height) && x == (screenWidth - width) / 2 &&
               y == (screenHeight - height) / 2;
    };
    PumpUntil(centred);
    ASSERT_GT(height, 240) << "the window manager drew no caption";
    EXPECT_EQ(x, (screenWidth - width) / 2);
    EXPECT_EQ(y, (screenHeight - height) / 2);
}

TEST_F(RealHost, FullscreenCreateSwitchesTheModeAndTheDestructorGivesItBack) {
    ASSERT_TRUE(Create(false));
    EXPECT_EQ(gFullscreen, 1);
    EXPECT_TRUE(host::DisplayModeChanged());
    EXPECT_EQ(host::ScreenWidth(), 640);
    EXPECT_EQ(host::ScreenHeight(), 480);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ZGameWindow::EndFrame(true);
    unsigned char corner[4] = {};
    ASSERT_TRUE(host::ReadFrontBuffer(639, 479, 1, 1, corner));
    EXPECT_EQ(corner[0], 0);
    EXPECT_EQ(corner[1], 255);

    // Another program comes to the front: the desktop's mode returns and the game's window is
    // minimised; back: the game's mode, and no second minimise.
    const auto activate = [](uintptr_t active) {
        return [active] {
            host::PostMessage(gWindowHandle, host::kMsgActivateApp, active, 0);
            ZGameWindow::PumpOneMessage();
        };
    };
    EXPECT_EQ(IconifyRequests(kTitle, activate(0)), 1);
    EXPECT_FALSE(host::DisplayModeChanged());
    EXPECT_EQ(IconifyRequests(kTitle, activate(1)), 0);
    EXPECT_TRUE(host::DisplayModeChanged());

    delete window_;
    window_ = nullptr;
    EXPECT_FALSE(host::DisplayModeChanged());
}

TEST_F(RealHost, FullscreenWindowSitsAtTheCornerOrCentredWhenTheModeIsRefused) {
    struct Case {
        bool refused;
        int16_t width, height;
        int left, top; // where the window's client area lies on the 640 x 480 screen
    };
    const Case cases[] = {{false, 640, 480, 0, 0}, {true, 320, 240, 160, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused ? "refused" : "accepted");
        if (c.refused)
            host::script::SetDisplayAnswer([](const host::DisplaySettings&) { return false; });
        ASSERT_TRUE(Create(false, c.width, c.height));
        EXPECT_EQ(host::DisplayModeChanged(), !c.refused);
        ASSERT_TRUE(Shell("xdotool mousemove " + std::to_string(c.left + 5) + " " +
                          std::to_string(c.top + 7)));
        EXPECT_TRUE(PumpUntil([] { return ZPolledInput::PointerX() == 5; }));
        EXPECT_EQ(ZPolledInput::PointerY(), 7);
        delete window_;
        window_ = nullptr;
        host::script::Reset();
        host::script::RecordMessageBoxes();
    }
}

TEST_F(RealHost, FullscreenClientAreaIsWhereThePointerIsReadOnEveryScreen) {
    // A 640 x 480 mode is taken where the screen has one; elsewhere the request is refused and
    // the window covers the middle of the unchanged desktop. Either way the pointer sent from
    // outside is read in the window's client pixels, and the button with it.
    struct Case {
        int screenWidth, screenHeight;
        bool changed;
        int left, top;
    };
    const Case cases[] = {
        {640, 480, true, 0, 0}, {800, 600, false, 80, 60}, {1920, 1080, false, 640, 300}};
    int screenWidth = 0, screenHeight = 0;
    ASSERT_TRUE(RootSize(&screenWidth, &screenHeight));
    const Case* found = nullptr;
    for (const Case& c : cases)
        if (c.screenWidth == screenWidth && c.screenHeight == screenHeight)
            found = &c;
    ASSERT_NE(found, nullptr) << "no case for a " << screenWidth << " x " << screenHeight
                              << " screen";
    const Case& c = *found;

    ASSERT_TRUE(Create(false));
    EXPECT_EQ(host::DisplayModeChanged(), c.changed);
    EXPECT_EQ(host::ScreenWidth(), c.changed ? 640 : c.screenWidth);
    EXPECT_EQ(host::ScreenHeight(), c.changed ? 480 : c.screenHeight);
    const int points[][2] = {{5, 7}, {639, 479}, {320, 240}};
    for (const auto& p : points) {
        SCOPED_TRACE(std::to_string(p[0]) + ", " + std::to_string(p[1]));
        ASSERT_TRUE(Shell("xdotool mousemove " + std::to_string(c.left + p[0]) + " " +
                          std::to_string(c.top + p[1])));
        const int x = p[0];
        EXPECT_TRUE(PumpUntil([x] { return ZPolledInput::PointerX() == x; }))
            << "read at " << ZPolledInput::PointerX();
        EXPECT_EQ(ZPolledInput::PointerY(), p[1]);
    }
    ASSERT_TRUE(Shell("xdotool mousedown 1"));
    EXPECT_TRUE(PumpUntil([] { return ZPolledInput::IsLeftButtonHeld(); }));
    ASSERT_TRUE(Shell("xdotool mouseup 1"));
    EXPECT_TRUE(PumpUntil([] { return !ZPolledInput::IsLeftButtonHeld(); }));

    delete window_;
    window_ = nullptr;
    EXPECT_FALSE(host::DisplayModeChanged());
    EXPECT_EQ(host::ScreenWidth(), c.screenWidth);
}

TEST_F(RealHost, FramesEndAtLeast14msApart) {
    ASSERT_TRUE(Create(true));
    ZGameWindow::EndFrame(true);
    uint32_t previous = gLastFrameMs;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 30; ++i) {
        ZGameWindow::EndFrame(true);
        EXPECT_GE(gLastFrameMs - previous, 14u) << "frame " << i;
        previous = gLastFrameMs;
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30 * 14 - 1));
}

TEST_F(RealHost, CloseBoxSetsTheClosingFlagAndLeavesTheWindowStanding) {
    ASSERT_TRUE(Create(true));
    EXPECT_FALSE(ZGameWindow::IsClosing());
    ASSERT_TRUE(ClickCloseBox(kTitle));
    EXPECT_TRUE(PumpUntil([] { return ZGameWindow::IsClosing(); }));
    EXPECT_TRUE(host::IsWindow(gWindowHandle));
}

TEST_F(RealHost, KeysFromOutsideAreSeenWhileHeld) {
    ASSERT_TRUE(Create(true));
    ASSERT_TRUE(PumpUntil([] { return host::ForegroundWindow() == gWindowHandle; }));
    // The keys by their names on the keyboard: each is seen while held, by its identifier and
    // by the identifier of the other side where there are two, and no other key is.
    struct Case {
        const char* name;
        ZKey key;
        ZKey sameKey;
        ZKey otherKey;
    };
    const Case cases[] = {
        {"Escape", ZKey::Escape, ZKey::Escape, ZKey::F12},
        {"F12", ZKey::F12, ZKey::F12, ZKey::F11},
        {"space", ZKey::Space, ZKey::Space, ZKey::Return},
        {"Return", ZKey::Return, ZKey::Return, ZKey::Space},
        {"BackSpace", ZKey::Backspace, ZKey::Backspace, ZKey::Tab},
        {"a", ZKey::A, ZKey::A, ZKey::B},
        {"q", ZKey::Q, ZKey::Q, ZKey::W},
        {"z", ZKey::Z, ZKey::Z, ZKey::Y},
        {"Shift_R", ZKey::LeftShift, ZKey::RightShift, ZKey::LeftControl},
        {"Control_L", ZKey::RightControl, ZKey::LeftControl, ZKey::LeftShift},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ZPolledInput::IsKeyHeld(c.key));
        ASSERT_TRUE(Shell(std::string("xdotool keydown ") + c.name));
        EXPECT_TRUE(PumpUntil([&] { return ZPolledInput::IsKeyHeld(c.key); }));
        EXPECT_TRUE(ZPolledInput::IsKeyHeld(c.sameKey));
        EXPECT_FALSE(ZPolledInput::IsKeyHeld(c.otherKey));
        ASSERT_TRUE(Shell(std::string("xdotool keyup ") + c.name));
        EXPECT_TRUE(PumpUntil([&] { return !ZPolledInput::IsKeyHeld(c.sameKey); }));
    }
}

TEST_F(RealHost, PointerAndButtonFromOutside) {
    // A small window sits centred: (160, 120) on the 640 x 480 screen. A window manager puts
    // its frame there, and the client area inside the frame.
    ASSERT_TRUE(Create(true, 320, 240));
    ASSERT_TRUE(PumpUntil([] { return host::ForegroundWindow() == gWindowHandle; }));
    int left = 0, top = 0;
    ASSERT_TRUE(ClientOrigin(kTitle, &left, &top));
    if (!WindowManagerRuns()) {
        EXPECT_EQ(left, 160);
        EXPECT_EQ(top, 120);
    }
    const auto moveTo = [](int x, int y) {
        return Shell("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
    };
    ASSERT_TRUE(moveTo(left + 40, top + 30));
    EXPECT_TRUE(PumpUntil([] { return ZPolledInput::PointerX() == 40; }))
        << "read at " << ZPolledInput::PointerX();
    EXPECT_EQ(ZPolledInput::PointerY(), 30);
    // Outside the window: negative, not clamped.
    ASSERT_TRUE(moveTo(left - 150, top - 100));
    EXPECT_TRUE(PumpUntil([] { return ZPolledInput::PointerX() == -150; }))
        << "read at " << ZPolledInput::PointerX();
    EXPECT_EQ(ZPolledInput::PointerY(), -100);

    EXPECT_FALSE(ZPolledInput::IsLeftButtonHeld());
    ASSERT_TRUE(moveTo(left + 40, top + 30));
    ASSERT_TRUE(Shell("xdotool mousedown 1"));
    EXPECT_TRUE(PumpUntil([] { return ZPolledInput::IsLeftButtonHeld(); }));
    ASSERT_TRUE(Shell("xdotool mouseup 1"));
    EXPECT_TRUE(PumpUntil([] { return !ZPolledInput::IsLeftButtonHeld(); }));
}

} // namespace
