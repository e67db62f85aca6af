#pragma once
// Windows and their messages: one SDL window with an OpenGL context stands for the game's
// window, and a small queue of window-style messages is made from SDL's window events (close,
// activation). Input events never enter the queue; input is polled (host/input.h).

#include <cstdint>

namespace host {

// An opaque window handle. The desktop window is a handle of its own that names no real window.
struct WindowObject;
using WindowHandle = WindowObject*;

// Message numbers, as the window procedure sees them.
constexpr uint32_t kMsgNull = 0x0000;
constexpr uint32_t kMsgDestroy = 0x0002;
constexpr uint32_t kMsgClose = 0x0010;
constexpr uint32_t kMsgQuit = 0x0012;
constexpr uint32_t kMsgActivateApp = 0x001C;

struct Message {
    WindowHandle window = nullptr;
    uint32_t message = kMsgNull;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

using WindowProcedure = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wParam,
                                     intptr_t lParam);

// Window styles: a popup (no border, no caption; made fullscreen when a fullscreen display
// mode is in force) or a captioned window of fixed size.
constexpr uint32_t kStylePopup = 0x80000000u;
constexpr uint32_t kStyleVisible = 0x10000000u;
constexpr uint32_t kStyleCaption = 0x00C00000u;
constexpr uint32_t kStyleSysMenu = 0x00080000u;
constexpr uint32_t kStyleMinimizeBox = 0x00020000u;

// Show commands.
constexpr int kShowNormal = 5;
constexpr int kShowMinimize = 6;

// System metrics: the screen's size in the display mode now in force.
int ScreenWidth();
int ScreenHeight();

// Icons built into the program, by resource name ("PELMORA_ICON"); null for an unknown name.
struct IconObject;
using IconHandle = IconObject*;
IconHandle LoadIcon(const char* resourceName);

// A window class: its name, window procedure and icon (may be null). Registering a name twice
// keeps the first.
bool RegisterWindowClass(const char* className, WindowProcedure procedure, IconHandle icon);

// The outer size of a window whose client area is width x height in the given style. The
// window system draws any frame outside the client area, so the outer size is the client size.
void AdjustWindowRect(int& left, int& top, int& right, int& bottom, uint32_t style);

// Creates the window with an OpenGL-capable surface (double-buffered RGB). Returns null when
// there is no display (DISPLAY and WAYLAND_DISPLAY unset and no SDL_VIDEODRIVER chosen: one
// line goes to stderr), when the video system fails or when the class is not registered.
WindowHandle CreateWindow(const char* className, const char* text, uint32_t style, int x, int y,
                          int width, int height);
bool IsWindow(WindowHandle window);
// Sends the destroy message to the window procedure, then destroys the window.
bool DestroyWindow(WindowHandle window);
void SetWindowText(WindowHandle window, const char* text);
void ShowWindow(WindowHandle window, int command);
void UpdateWindow(WindowHandle window);

// The window in front: the game's window while it has the keyboard focus, or before it has had
// the focus at all (a new window that nothing has covered); else null (another program's
// window). The desktop window is never in front.
WindowHandle ForegroundWindow();
WindowHandle DesktopWindow();

// The message queue of the main thread. Peek takes one waiting message (false: none waits);
// Get blocks until a message comes and returns false for the quit message.
bool PeekMessage(Message* message);
bool GetMessage(Message* message);
void TranslateMessage(const Message* message);
intptr_t DispatchMessage(const Message* message);
intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void PostQuitMessage(int exitCode);
// Puts a message at the end of the queue (tests post close and activation messages this way).
void PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// The last frame shown (the "front buffer"): x, y, w, h in OpenGL window coordinates (origin
// bottom-left), delivered like glReadPixels with GL_RGBA / GL_UNSIGNED_BYTE: bottom row first,
// 4 bytes per pixel. Read from the window system's image of the window at the time of the call
// where it has one (X11), else from the copy of the back buffer kept at each buffer swap.
// Returns false when no window exists or the rectangle does not lie inside it.
bool ReadFrontBuffer(int x, int y, int w, int h, void* rgba);

} // namespace host
