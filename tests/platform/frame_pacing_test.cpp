#include "scripted_host.h"

#include <vector>

#include "host/window.h"

namespace {

class FramePacing : public ScriptedHost {};

// Frame ends without a window: the swap and the message pump do nothing, the pacing is left.
TEST_F(FramePacing, FrameEndsAreAtLeast14msApart) {
    struct Case {
        uint32_t last;
        uint32_t sinceLast;
        int readings;     // the start reading, the pacing loop's readings, the fresh reading
        uint32_t newLast; // gLastFrameMs afterwards, relative to last
    };
    const Case cases[] = {
        {1000, 10, 6, 15},        // waits: readings at 11, 12, 13, 14 ms, then the fresh one
        {1000, 14, 3, 16},        // leaves the loop at its first reading
        {1000, 15, 2, 16},        // no wait
        {0xFFFFFFFA, 10, 6, 15},  // across the clock's wrap
        {0, 5000000, 2, 5000001}, // the very first frame end
    };
    for (const Case& c : cases) {
        gLastFrameMs = c.last;
        UseSteppingClock(c.last + c.sinceLast);
        ZGameWindow::EndFrame(false);
        EXPECT_EQ(reads_, c.readings) << c.sinceLast << " ms after the previous frame end";
        EXPECT_EQ(gLastFrameMs - c.last, c.newLast) << c.sinceLast << " ms";
        EXPECT_GE(gLastFrameMs - c.last, gMinFrameMs);
    }
}

TEST_F(FramePacing, BlocksWhileAnotherWindowIsInFront) {
    ZGameWindow window;
    ASSERT_TRUE(CreateHiddenWindow(window));
    gWindowClosing = 0;

    UseSteppingClock(50000);
    gLastFrameMs = 40000;
    int asked = 0;
    inFront_ = [&] {
        ++asked;
        if (asked < 4)
            return false;
        now_ += 1000; // the time spent in the background
        return true;
    };
    // Two messages wait: the frame end handles one before its pacing, the pause the other.
    host::PostMessage(gWindowHandle, host::kMsgNull, 0, 0);
    host::PostMessage(gWindowHandle, host::kMsgClose, 0, 0);
    ZGameWindow::EndFrame(true);
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(gWindowClosing, 1) << "the close message was handled during the pause";

    // The pause is not counted: the next frame end does not wait.
    const uint32_t last = gLastFrameMs;
    reads_ = 0;
    ZGameWindow::EndFrame(true);
    EXPECT_EQ(reads_, 2);
    EXPECT_GT(gLastFrameMs - last, gMinFrameMs);
}

TEST_F(FramePacing, PauseEndsWhenTheWindowIsGone) {
    ZGameWindow window;
    ASSERT_TRUE(CreateHiddenWindow(window));
    int asked = 0;
    inFront_ = [&] {
        if (++asked == 3)
            host::DestroyWindow(gWindowHandle);
        return false;
    };
    ZGameWindow::EndFrame(true);
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(host::IsWindow(gWindowHandle));
    EXPECT_EQ(gWindowClosing, 1) << "destroying the window sets the closing flag";
}

TEST_F(FramePacing, WithoutWaitWhileInactiveTheFrameEndDoesNotPause) {
    ZGameWindow window;
    ASSERT_TRUE(CreateHiddenWindow(window));
    int asked = 0;
    inFront_ = [&] {
        ++asked;
        return false;
    };
    ZGameWindow::EndFrame(false);
    EXPECT_EQ(asked, 0);
}

TEST_F(FramePacing, EveryFrameEndSwapsAndHandlesOneMessage) {
    ZGameWindow window;
    ASSERT_TRUE(CreateHiddenWindow(window));
    host::Message drained;
    while (host::PeekMessage(&drained)) {
    }
    for (int i = 0; i < 3; ++i)
        host::PostMessage(gWindowHandle, host::kMsgNull, 0, 0);
    // With swap control, every frame end asks for swap interval 1 first.
    static std::vector<int> intervals;
    intervals.clear();
    gHasSwapControl = 1;
    gSwapIntervalProc = [](int interval) {
        intervals.push_back(interval);
        return 1;
    };
    const int swaps = host::script::SwapCount();
    ZGameWindow::EndFrame(true);
    EXPECT_EQ(host::script::SwapCount(), swaps + 1);
    EXPECT_EQ(intervals, std::vector<int>{1});
    int left = 0;
    while (host::PeekMessage(&drained))
        ++left;
    EXPECT_EQ(left, 2);
}

TEST_F(FramePacing, CloseMessageSetsTheClosingFlagAndKeepsTheWindow) {
    ZGameWindow window;
    ASSERT_TRUE(CreateHiddenWindow(window));
    EXPECT_FALSE(ZGameWindow::IsClosing());
    host::PostMessage(gWindowHandle, host::kMsgClose, 0, 0);
    ZGameWindow::PumpOneMessage();
    EXPECT_TRUE(ZGameWindow::IsClosing());
    EXPECT_TRUE(host::IsWindow(gWindowHandle));
}

TEST_F(FramePacing, RequestCloseSetsTheFlagAndPostsTheQuitMessage) {
    ZGameWindow window;
    ASSERT_TRUE(CreateHiddenWindow(window));
    host::Message drained;
    while (host::PeekMessage(&drained)) {
    }
    window.RequestClose();
    EXPECT_TRUE(ZGameWindow::IsClosing());
    host::Message quit;
    ASSERT_TRUE(host::PeekMessage(&quit));
    EXPECT_EQ(quit.message, host::kMsgQuit);
}

TEST_F(FramePacing, DestructorTearsDownInOrder) {
    host::ShowCursor(false);
    // What stands when the display mode is given back, the destructor's last step but one.
    struct AtRestore {
        bool asked = false;
        bool window = true;
        bool context = true;
        bool deviceContext = true;
        int cursorCount = -1;
    } atRestore;
    {
        ZGameWindow window;
        ASSERT_TRUE(CreateHiddenWindow(window));
        ZPolledInput::HideSystemPointer();
        gWindowClosing = 0;
        host::script::SetDisplayAnswer([&](const host::DisplaySettings&) {
            atRestore = {true, host::IsWindow(gWindowHandle) || gWindowHandle != nullptr,
                         gGLContext != nullptr, gDeviceContext != nullptr,
                         host::CursorDisplayCount()};
            return true;
        });
    }
    ASSERT_TRUE(atRestore.asked) << "the destructor restores the display mode";
    EXPECT_FALSE(atRestore.window) << "the window is destroyed before the mode is restored";
    EXPECT_FALSE(atRestore.context);
    EXPECT_FALSE(atRestore.deviceContext);
    EXPECT_GE(atRestore.cursorCount, 0);
    EXPECT_EQ(gWindowHandle, nullptr);
    EXPECT_EQ(gGLContext, nullptr);
    EXPECT_EQ(gDeviceContext, nullptr);
    EXPECT_EQ(gWindowClosing, 1);
    EXPECT_GE(host::CursorDisplayCount(), 0) << "the system pointer shows again";
    EXPECT_EQ(host::ForegroundWindow(), nullptr);
}

} // namespace
