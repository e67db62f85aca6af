#pragma once
// The scripted host: runtime overrides of the host's clock, keys, pointer, left button,
// foreground test, message boxes and a few failures, for tests. The window and its OpenGL
// context stay real (make them hidden with SetHiddenWindows), so drawing still works.
// It lives in the library host_scripted (host/scripted), which tests and benchmarks link and
// the program does not.
//
// Use from a test:
//     host::script::Reset();                       // every override off
//     host::script::SetHiddenWindows(true);        // before the window is created
//     host::script::SetClockMs([&] { return now; });
//     ZPlatform::InitClock();                      // the engine takes the clock kind here
//     host::script::SetKeyDown(host::kVkEscape, true);   // the physical key, by virtual key
//     host::script::SetPointer(100, -20);          // client pixels of the game window
//     host::script::SetLeftButton(true);
//     host::script::SetForeground([] { return false; }); // another window is in front
//     host::script::RecordMessageBoxes();          // boxes are kept, not shown
//     ... host::script::MessageBoxes() ...
// A scripted key or pointer hides the real keyboard or mouse completely. While the foreground
// is scripted, the blocking message wait returns an empty message (kMsgNull) whenever no
// message arrives within a few milliseconds, so a test's foreground function runs again.
// Call Reset() at the end of each test (a fixture's TearDown).

#include "host/display.h"
#include "host/window.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace host::script {

void Reset();

// Clock: the performance counter reads counter() at frequency ticks per second.
void SetCounter(int64_t frequency, std::function<int64_t()> counter);
// Clock in milliseconds: a counter of frequency 1000 (NowMilliseconds then returns nowMs()).
void SetClockMs(std::function<uint32_t()> nowMs);
// No performance counter: the engine falls back to the millisecond timer, read from nowMs().
void SetNoCounter(std::function<uint32_t()> nowMs);

// Keyboard: the physical key with this (left- or right-hand) virtual-key code is up or down.
// kVkShift / kVkControl / kVkMenu name the left-hand key.
void SetKeyDown(int virtualKey, bool down);
// Called before every read of a scripted key or of the scripted left button, so a test can
// press and release keys and the button while the game waits for them to come up.
void SetKeyPoll(std::function<void()> poll);
// Mouse: the pointer in client pixels of the game window (may lie outside it), the left button.
void SetPointer(int clientX, int clientY);
void SetLeftButton(bool down);

// The foreground test: inFront() answers whether the game's window is in front.
void SetForeground(std::function<bool()> inFront);

// Message boxes are recorded (title, text) instead of being shown.
void RecordMessageBoxes();
const std::vector<std::pair<std::string, std::string>>& MessageBoxes();

// Windows are created hidden (no focus; combine with SetForeground).
void SetHiddenWindows(bool hidden);
// Failures of the window system: no window, no pixel format, no context, context not current.
void FailWindowCreation(bool fail);
void FailPixelFormat(bool fail);
void FailContextCreation(bool fail);
void FailMakeCurrent(bool fail);
// The program's file name as the host reports it; nullptr: the name cannot be obtained.
void SetModuleFileName(const char* path);
// The platform identifier of the version query (kPlatformWin32Windows for the old family).
void SetPlatformId(uint32_t platformId);
// Display-mode changes: answer() decides each request instead of the display, which stays as
// it is; every request is kept, in order.
void SetDisplayAnswer(std::function<bool(const DisplaySettings&)> answer);
const std::vector<DisplaySettings>& DisplayRequests();
// Buffer swaps made so far (real and scripted hosts alike).
int SwapCount();
// The extension string the host reports (nullptr: the real one).
void SetExtensionsString(const char* extensions);

} // namespace host::script
