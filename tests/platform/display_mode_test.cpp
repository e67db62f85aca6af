/*
 * Checks which display modes the game window asks for and in what order, against a scripted
 * display that accepts or refuses requests by their number. SwitchDisplayMode saves the mode in
 * force in gDesktopMode, asks with a refresh rate, and after a refusal asks once more without one;
 * RestoreDisplayMode hands the saved record back. Creating a window normally makes the switch and
 * destroying it the restore, and a fullscreen window also does both as it gains and loses
 * activation. The window tests therefore post activation messages and compare the list of requests
 * before and after.
 */
#include "scripted_host.h"

#include "host/display.h"

#include <vector>

namespace {

using host::DisplaySettings;
// A request's field mask tells which of its members count. kFull is the first try with a size,
// kSize its retry without the frequency, and kDepth the first try when only the colour depth is to
// change.
constexpr uint32_t kFull =
    host::kDmBitsPerPel | host::kDmPelsWidth | host::kDmPelsHeight | host::kDmDisplayFrequency;
constexpr uint32_t kSize = host::kDmBitsPerPel | host::kDmPelsWidth | host::kDmPelsHeight;
constexpr uint32_t kDepth = host::kDmBitsPerPel | host::kDmDisplayFrequency;

class DisplayMode : public ScriptedHost {
  protected:
    void SetUp() override {
        ScriptedHost::SetUp();
        // The mode in force before the test asks for another is what the restores are compared
        // with.
        ASSERT_TRUE(host::EnumCurrentSettings(&desktop_));
    }
    // The display accepts the requests whose numbers are in accepted (counted from 0).
    void Answer(std::vector<int> accepted) {
        // The list is captured by value because the answer is used long after this call returns.
        // The numbering runs on in asked_, so a test that sets a second answer has to put it back
        // to 0.
        host::script::SetDisplayAnswer([this, accepted](const DisplaySettings&) {
            const int n = asked_++;
            for (int a : accepted)
                if (a == n)
                    return true;
            return false;
        });
    }
    // Size and frequency are compared only if the mask names them; callers pass 0 for the ones it
    // leaves out. The width bit stands for the height as well.
    static void ExpectRequest(const DisplaySettings& r, uint32_t fields, uint32_t bits,
                              uint32_t width, uint32_t height, uint32_t frequency) {
        EXPECT_EQ(r.size, sizeof(DisplaySettings));
        EXPECT_EQ(r.fields, fields);
        EXPECT_EQ(r.bitsPerPel, bits);
        if (fields & host::kDmPelsWidth) {
            EXPECT_EQ(r.pelsWidth, width);
            EXPECT_EQ(r.pelsHeight, height);
        }
        if (fields & host::kDmDisplayFrequency) {
            EXPECT_EQ(r.displayFrequency, frequency);
        }
    }
    DisplaySettings desktop_;
    int asked_ = 0;
};

TEST_F(DisplayMode, FullscreenRequestAsksFor75HzThenWithoutAFrequency) {
    struct Case {
        std::vector<int> accepted;
        bool result;
        size_t requests;
    };
    // Accepting number 0 ends the matter with one request; accepting only number 1 means the retry
    // succeeded; accepting none gives false after two requests, with no third try.
    const Case cases[] = {{{0}, true, 1}, {{1}, true, 2}, {{}, false, 2}};
    for (const Case& c : cases) {
        asked_ = 0;
        Answer(c.accepted);
        // Cleared in each pass, so that a mode saved by the pass before cannot satisfy the checks
        // below.
        gDesktopMode = DisplaySettings{};
        EXPECT_EQ(ZGameWindow::SwitchDisplayMode(640, 480, 16), c.result);
        const auto& requests = host::script::DisplayRequests();
        // The list covers this pass alone: the expected sizes are 1, 2 and 2, not a running total
        // of 1, 3 and 5.
        ASSERT_EQ(requests.size(), c.requests);
        ExpectRequest(requests[0], kFull, 16, 640, 480, 75);
        if (c.requests > 1)
            ExpectRequest(requests[1], kSize, 16, 640, 480, 0);
        // The mode in force when the call was made is kept for the restore.
        EXPECT_EQ(gDesktopMode.size, sizeof(DisplaySettings));
        EXPECT_EQ(gDesktopMode.pelsWidth, desktop_.pelsWidth);
        EXPECT_EQ(gDesktopMode.bitsPerPel, desktop_.bitsPerPel);
    }
}

TEST_F(DisplayMode, DepthOnlyRequestKeepsTheDesktopsSizeAndRefreshRate) {
    Answer({});
    // A width and height of -1 leave the size out of the request, and the first try then names the
    // desktop's own refresh rate instead of 75 Hz.
    EXPECT_FALSE(ZGameWindow::SwitchDisplayMode(-1, -1, 16));
    const auto& requests = host::script::DisplayRequests();
    ASSERT_EQ(requests.size(), 2u);
    ExpectRequest(requests[0], kDepth, 16, 0, 0, desktop_.displayFrequency);
    ExpectRequest(requests[1], host::kDmBitsPerPel, 16, 0, 0, 0);
}

TEST_F(DisplayMode, RestoreHandsBackTheSavedMode) {
    // The restore has number 1 and is refused, but it is recorded all the same, and the record is
    // what this test compares.
    Answer({0});
    ZGameWindow::SwitchDisplayMode(640, 480, 16);
    ZGameWindow::RestoreDisplayMode();
    const auto& requests = host::script::DisplayRequests();
    ASSERT_EQ(requests.size(), 2u);
    // The saved record goes back with its own field mask, not with the mask of the switch it
    // undoes.
    ExpectRequest(requests[1], desktop_.fields, desktop_.bitsPerPel, desktop_.pelsWidth,
                  desktop_.pelsHeight, desktop_.displayFrequency);
}

TEST_F(DisplayMode, FullscreenGameGivesTheDesktopBackWhileInTheBackground) {
    // With the first eight requests accepted, no retry follows the switch on activation, so each
    // activation message adds exactly one entry.
    Answer({0, 1, 2, 3, 4, 5, 6, 7});
    {
        ZGameWindow window;
        ASSERT_TRUE(CreateHiddenWindow(window));
        gFullscreen = 1; // a fullscreen game's state, in a hidden window
        // Creating the window has already made requests, so the new ones are counted from here.
        const size_t atStart = host::script::DisplayRequests().size();
        // An argument of 0 says that the application is losing activation, 1 that it is gaining
        // it. A pump handles a single message, so each post gets its own.
        host::PostMessage(gWindowHandle, host::kMsgActivateApp, 0, 0);
        ZGameWindow::PumpOneMessage();
        host::PostMessage(gWindowHandle, host::kMsgActivateApp, 1, 0);
        ZGameWindow::PumpOneMessage();
        const auto& requests = host::script::DisplayRequests();
        ASSERT_EQ(requests.size(), atStart + 2);
        ExpectRequest(requests[atStart], desktop_.fields, desktop_.bitsPerPel, desktop_.pelsWidth,
                      desktop_.pelsHeight, desktop_.displayFrequency);
        ExpectRequest(requests[atStart + 1], kFull, 16, 640, 480, 75);
    }
    // The destructor restores the mode for good.
    const auto& requests = host::script::DisplayRequests();
    ExpectRequest(requests.back(), desktop_.fields, desktop_.bitsPerPel, desktop_.pelsWidth,
                  desktop_.pelsHeight, desktop_.displayFrequency);
}

TEST_F(DisplayMode, WindowedGameIgnoresActivationAndRestoresAtTheEnd) {
    Answer({});
    {
        ZGameWindow window;
        // Creation succeeds although the display refuses both requests: a windowed game does not
        // depend on the new depth.
        ASSERT_TRUE(CreateHiddenWindow(window));
        EXPECT_EQ(gFullscreen, 0);
        const size_t atStart = host::script::DisplayRequests().size();
        EXPECT_EQ(atStart, 2u) << "the depth-only request and its retry";
        host::PostMessage(gWindowHandle, host::kMsgActivateApp, 0, 0);
        ZGameWindow::PumpOneMessage();
        host::PostMessage(gWindowHandle, host::kMsgActivateApp, 1, 0);
        ZGameWindow::PumpOneMessage();
        EXPECT_EQ(host::script::DisplayRequests().size(), atStart);
    }
    // The third request is the destructor's restore. It is made even though no switch was
    // accepted, and its refusal brings no retry.
    EXPECT_EQ(host::script::DisplayRequests().size(), 3u);
}

TEST_F(DisplayMode, WindowedAtDepthMinusOneNeverTouchesTheDisplayUntilTheEnd) {
    Answer({});
    {
        ZGameWindow window;
        host::script::SetHiddenWindows(true);
        host::script::SetForeground([] { return true; });
        // Create is called directly because the depth must be -1, which leaves the display as it
        // is and so saves no mode either.
        ASSERT_TRUE(window.Create(640, 480, -1, true, "TUMBALO TEST"));
        EXPECT_TRUE(host::script::DisplayRequests().empty());
    }
    // No mode was ever saved: the all-zero record, naming no field, is handed over.
    const auto& requests = host::script::DisplayRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].fields, 0u);
    EXPECT_EQ(requests[0].size, 0u);
}

} // namespace
