// The program's entry points of the calls a scripted host can answer: each is the host's own
// (host/real.h). Tests and benchmarks link the scripted host (host/scripted), whose entry
// points take the place of these.
#include "host/host_state.h"

namespace host {

// Each function hands its arguments unchanged to the function of the same name in host::real and
// gives back what that returns. Nothing is checked, stored or converted here, so null arguments
// and failures are dealt with only in the real call. The definitions match those in
// host/scripted/scripted_calls.cpp name for name, so a link that takes in both defines each of
// them twice.
bool QueryPerformanceFrequency(int64_t* frequency) {
    // The real:: is needed: without it the name would mean this very function, which would call
    // itself without end.
    return real::QueryPerformanceFrequency(frequency);
}
bool QueryPerformanceCounter(int64_t* counter) {
    return real::QueryPerformanceCounter(counter);
}
uint32_t TimeGetTime() {
    return real::TimeGetTime();
}

size_t GetModuleFileName(char* buffer, size_t size) {
    return real::GetModuleFileName(buffer, size);
}
bool GetVersionEx(VersionInfo* info) {
    return real::GetVersionEx(info);
}

bool detail::ScancodeDown(SDL_Scancode scancode) {
    return real::ScancodeDown(scancode);
}
bool detail::LeftButtonDown() {
    return real::LeftButtonDown();
}
bool GetCursorPos(Point* point) {
    return real::GetCursorPos(point);
}

int ChoosePixelFormat(DeviceContext dc, const PixelFormatDescriptor* descriptor) {
    return real::ChoosePixelFormat(dc, descriptor);
}
GLContext CreateContext(DeviceContext dc) {
    return real::CreateContext(dc);
}
bool MakeCurrent(DeviceContext dc, GLContext context) {
    return real::MakeCurrent(dc, context);
}
// Swaps are not counted here; the counter behind SwapCount belongs to the scripted host.
bool SwapBuffers(DeviceContext dc) {
    return real::SwapBuffers(dc);
}
const char* GetExtensionsString() {
    return real::GetExtensionsString();
}

WindowHandle CreateWindow(const char* className, const char* text, uint32_t style, int x, int y,
                          int width, int height) {
    return real::CreateWindow(className, text, style, x, y, width, height);
}
void ShowWindow(WindowHandle window, int command) {
    real::ShowWindow(window, command);
}
WindowHandle ForegroundWindow() {
    return real::ForegroundWindow();
}
bool GetMessage(Message* message) {
    return real::GetMessage(message);
}

bool ChangeDisplaySettings(const DisplaySettings* settings, uint32_t flags) {
    return real::ChangeDisplaySettings(settings, flags);
}

} // namespace host
