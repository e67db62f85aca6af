/*
 * A ZKey value is used directly as an index into gKeyTable, which supplies the key code that is
 * then polled. Init prepares the shared window, layout and table, so call it before asking about
 * keys or the pointer.
 */
#pragma once
// Polled keyboard and mouse: whether a key or the left button is held at the moment of the
// call, the pointer in client pixels, and the system pointer's visibility.

#include "host/input.h"
#include "host/window.h"

#include <cstdint>

// The order is part of the contract: inserting or moving a name shifts the later values away from
// their rows in gKeyTable.
enum class ZKey : int32_t {
    Left = 0,
    Up,
    Down,
    Right,
    Space,
    LeftShift,
    RightShift,
    Return,
    RightControl,
    LeftControl,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Backspace,
    Tab,
    Escape,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Numpad0,
    Numpad1,
    Numpad2,
    Numpad3,
    Numpad4,
    Numpad5,
    Numpad6,
    Numpad7,
    Numpad8,
    Numpad9,
    Multiply,
    Add,
    Subtract,
    Decimal,
    Divide,
    Clear,
    Alt,
    LeftWindows,
    RightWindows,
    NumLock,
    ScrollLock,
    Semicolon,
    Equals,
    Comma,
    Minus,
    Period,
    Slash,
    Grave,
    LeftBracket,
    Backslash,
    RightBracket,
    Apostrophe,
};

// One more than the last ZKey value (Apostrophe is 92); IsKeyHeld reports any key outside this
// range as not held.
constexpr int kKeyCount = 93;

struct ZKeyEntry {
    int32_t key;
    // IsKeyHeld uses the low 16 bits only.
    int32_t code;
};

extern host::WindowHandle gInputWindow;
extern host::KeyboardLayout gKeyboardLayout;
extern uint8_t gKeyState[256];
extern ZKeyEntry gKeyTable[kKeyCount];

class ZPolledInput {
  public:
    static void Init(host::WindowHandle window);
    static bool IsKeyHeld(ZKey key);
    static void WaitKeyUp(ZKey key);
    static int16_t PointerX();
    static int16_t PointerY();
    static bool IsLeftButtonHeld();
    static void ShowSystemPointer();
    static void HideSystemPointer();
};
