// The scripted host's entry points: each answers from the test's script where the test has
// scripted it, and asks the host's own call (host/real.h) otherwise. They take the place of
// host/real_calls.cpp in every program that links the scripted host.
#include "host/host_state.h"
#include "host/input.h"
#include "host/scripted/script_state.h"

#include <algorithm>
#include <cstdio>

namespace host {
namespace script {
State& TheState() {
    static State state;
    return state;
}

int& SwapCounter() {
    static int swaps = 0;
    return swaps;
}
} // namespace script

namespace {
const script::State& S() {
    return script::TheState();
}

void PollKeys() {
    if (S().keyPoll)
        S().keyPoll();
}
} // namespace

bool QueryPerformanceFrequency(int64_t* frequency) {
    if (!S().counterScripted)
        return real::QueryPerformanceFrequency(frequency);
    *frequency = S().hasCounter ? S().frequency : 0;
    return *frequency != 0;
}

bool QueryPerformanceCounter(int64_t* counter) {
    if (!S().counterScripted)
        return real::QueryPerformanceCounter(counter);
    *counter = S().hasCounter ? S().counter() : 0;
    return S().hasCounter;
}

uint32_t TimeGetTime() {
    if (S().counterScripted && S().timerMs)
        return S().timerMs();
    return real::TimeGetTime();
}

size_t GetModuleFileName(char* buffer, size_t size) {
    if (!buffer || size == 0 || !S().moduleNameScripted)
        return real::GetModuleFileName(buffer, size);
    if (S().moduleNameMissing) {
        buffer[0] = '\0';
        return 0;
    }
    // Cut to the buffer, as the host's own call does.
    std::snprintf(buffer, size, "%s", S().moduleName.c_str());
    return std::min(S().moduleName.size(), size - 1);
}

bool GetVersionEx(VersionInfo* info) {
    if (!real::GetVersionEx(info))
        return false;
    if (S().platformScripted)
        info->platformId = S().platformId;
    return true;
}

bool detail::ScancodeDown(SDL_Scancode scancode) {
    if (scancode == SDL_SCANCODE_UNKNOWN || !S().keysScripted)
        return real::ScancodeDown(scancode);
    PollKeys();
    return S().keyDown[scancode];
}

bool detail::LeftButtonDown() {
    if (!S().buttonScripted)
        return real::LeftButtonDown();
    PollKeys();
    return S().leftButton;
}

bool GetCursorPos(Point* point) {
    if (!point || !S().pointerScripted)
        return real::GetCursorPos(point);
    int x, y;
    detail::WindowOrigin(&x, &y);
    point->x = S().pointerX + x;
    point->y = S().pointerY + y;
    return true;
}

int ChoosePixelFormat(DeviceContext dc, const PixelFormatDescriptor* descriptor) {
    return S().failPixelFormat ? 0 : real::ChoosePixelFormat(dc, descriptor);
}

GLContext CreateContext(DeviceContext dc) {
    return S().failContext ? nullptr : real::CreateContext(dc);
}

bool MakeCurrent(DeviceContext dc, GLContext context) {
    // Releasing the current context always works.
    if (context && S().failMakeCurrent)
        return false;
    return real::MakeCurrent(dc, context);
}

bool SwapBuffers(DeviceContext dc) {
    if (!real::SwapBuffers(dc))
        return false;
    ++script::SwapCounter();
    return true;
}

const char* GetExtensionsString() {
    return S().extensionsScripted ? S().extensions.c_str() : real::GetExtensionsString();
}

WindowHandle CreateWindow(const char* className, const char* text, uint32_t style, int x, int y,
                          int width, int height) {
    if (S().failWindow)
        return nullptr;
    // A hidden window is one made without the visible style.
    const uint32_t madeStyle = S().hiddenWindows ? style & ~kStyleVisible : style;
    return real::CreateWindow(className, text, madeStyle, x, y, width, height);
}

void ShowWindow(WindowHandle window, int command) {
    if (!S().hiddenWindows)
        real::ShowWindow(window, command);
}

WindowHandle ForegroundWindow() {
    if (!S().foreground)
        return real::ForegroundWindow();
    WindowHandle window = detail::LiveWindow();
    return window && S().foreground() ? window : nullptr;
}

bool GetMessage(Message* message) {
    if (!S().foreground)
        return real::GetMessage(message);
    // No wait in the window system: an empty message when nothing is queued, so the caller
    // asks the scripted foreground again at once.
    Message taken; // empty unless one is queued
    PeekMessage(&taken);
    if (message)
        *message = taken;
    return taken.message != kMsgQuit;
}

bool ChangeDisplaySettings(const DisplaySettings* settings, uint32_t flags) {
    if (!S().displayAnswer)
        return real::ChangeDisplaySettings(settings, flags);
    // The display stays as it is: the script answers and keeps the request.
    const DisplaySettings request = settings ? *settings : DisplaySettings{};
    script::TheState().displayRequests.push_back(request);
    return S().displayAnswer(request);
}

} // namespace host
