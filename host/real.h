#pragma once
// The host's own answer to each call that the scripted host (host/scripted, tests and benchmarks
// only) can answer in its place. The public entry points come in two kinds chosen at link time:
// host/real_calls.cpp (in the host library, so in the program) passes every call straight here;
// the scripted host's entry points answer from a test's script and pass the rest here.

#include "host/clock.h"
#include "host/display.h"
#include "host/gl.h"
#include "host/input.h"
#include "host/system.h"
#include "host/window.h"

#include <SDL_scancode.h>

#include <cstddef>
#include <cstdint>

namespace host::real {

bool QueryPerformanceFrequency(int64_t* frequency);
bool QueryPerformanceCounter(int64_t* counter);
uint32_t TimeGetTime();

size_t GetModuleFileName(char* buffer, size_t size);
bool GetVersionEx(VersionInfo* info);

bool ScancodeDown(SDL_Scancode scancode);
bool LeftButtonDown();
bool GetCursorPos(Point* point);

int ChoosePixelFormat(DeviceContext dc, const PixelFormatDescriptor* descriptor);
GLContext CreateContext(DeviceContext dc);
bool MakeCurrent(DeviceContext dc, GLContext context);
bool SwapBuffers(DeviceContext dc);
const char* GetExtensionsString();

WindowHandle CreateWindow(const char* className, const char* text, uint32_t style, int x, int y,
                          int width, int height);
void ShowWindow(WindowHandle window, int command);
WindowHandle ForegroundWindow();
bool GetMessage(Message* message);

bool ChangeDisplaySettings(const DisplaySettings* settings, uint32_t flags);

} // namespace host::real
