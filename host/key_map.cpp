// Virtual-key codes <-> scan codes. Letters and digits follow the current keyboard layout
// (the key that types the letter); the other keys sit where they are on every layout.
#include "host/host_state.h"
#include "host/input.h"

namespace host {
namespace {
struct KeyPair {
    int virtualKey;
    SDL_Scancode scancode;
};

// Searched in both directions with the first match winning, so a repeated virtual key or scan code
// would hide the later entry. Letters, digits and the side-less modifier codes are absent because
// ScancodeOfVirtualKey answers them before it reaches this table.
constexpr KeyPair kFixedKeys[] = {
    {0x08, SDL_SCANCODE_BACKSPACE},    {0x09, SDL_SCANCODE_TAB},
    {0x0C, SDL_SCANCODE_CLEAR},        {0x0D, SDL_SCANCODE_RETURN},
    {0x1B, SDL_SCANCODE_ESCAPE},       {0x20, SDL_SCANCODE_SPACE},
    {0x25, SDL_SCANCODE_LEFT},         {0x26, SDL_SCANCODE_UP},
    {0x27, SDL_SCANCODE_RIGHT},        {0x28, SDL_SCANCODE_DOWN},
    {0x5B, SDL_SCANCODE_LGUI},         {0x5C, SDL_SCANCODE_RGUI},
    {0x60, SDL_SCANCODE_KP_0},         {0x61, SDL_SCANCODE_KP_1},
    {0x62, SDL_SCANCODE_KP_2},         {0x63, SDL_SCANCODE_KP_3},
    {0x64, SDL_SCANCODE_KP_4},         {0x65, SDL_SCANCODE_KP_5},
    {0x66, SDL_SCANCODE_KP_6},         {0x67, SDL_SCANCODE_KP_7},
    {0x68, SDL_SCANCODE_KP_8},         {0x69, SDL_SCANCODE_KP_9},
    {0x6A, SDL_SCANCODE_KP_MULTIPLY},  {0x6B, SDL_SCANCODE_KP_PLUS},
    {0x6D, SDL_SCANCODE_KP_MINUS},     {0x6E, SDL_SCANCODE_KP_PERIOD},
    {0x6F, SDL_SCANCODE_KP_DIVIDE},    {0x70, SDL_SCANCODE_F1},
    {0x71, SDL_SCANCODE_F2},           {0x72, SDL_SCANCODE_F3},
    {0x73, SDL_SCANCODE_F4},           {0x74, SDL_SCANCODE_F5},
    {0x75, SDL_SCANCODE_F6},           {0x76, SDL_SCANCODE_F7},
    {0x77, SDL_SCANCODE_F8},           {0x78, SDL_SCANCODE_F9},
    {0x79, SDL_SCANCODE_F10},          {0x7A, SDL_SCANCODE_F11},
    {0x7B, SDL_SCANCODE_F12},          {0x90, SDL_SCANCODE_NUMLOCKCLEAR},
    {0x91, SDL_SCANCODE_SCROLLLOCK},   {0xA0, SDL_SCANCODE_LSHIFT},
    {0xA1, SDL_SCANCODE_RSHIFT},       {0xA2, SDL_SCANCODE_LCTRL},
    {0xA3, SDL_SCANCODE_RCTRL},        {0xA4, SDL_SCANCODE_LALT},
    {0xA5, SDL_SCANCODE_RALT},         {0xBA, SDL_SCANCODE_SEMICOLON},
    {0xBB, SDL_SCANCODE_EQUALS},       {0xBC, SDL_SCANCODE_COMMA},
    {0xBD, SDL_SCANCODE_MINUS},        {0xBE, SDL_SCANCODE_PERIOD},
    {0xBF, SDL_SCANCODE_SLASH},        {0xC0, SDL_SCANCODE_GRAVE},
    {0xDB, SDL_SCANCODE_LEFTBRACKET},  {0xDC, SDL_SCANCODE_BACKSLASH},
    {0xDD, SDL_SCANCODE_RIGHTBRACKET}, {0xDE, SDL_SCANCODE_APOSTROPHE},
};

bool IsLetter(int virtualKey) {
    return virtualKey >= 'A' && virtualKey <= 'Z';
}
bool IsDigit(int virtualKey) {
    return virtualKey >= '0' && virtualKey <= '9';
}

// The key's place on a US keyboard; the caller must pass a letter or digit. SDL numbers the digit
// keys 1 to 9 and then 0, so '3' is SDL_SCANCODE_1 + 2, but '0' needs its own case: '0' - '1' is
// -1 and would land on SDL_SCANCODE_Z.
SDL_Scancode FixedLetterOrDigit(int virtualKey) {
    if (IsLetter(virtualKey))
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (virtualKey - 'A'));
    if (virtualKey == '0')
        return SDL_SCANCODE_0;
    return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (virtualKey - '1'));
}

// The side-less code of a left- or right-hand key.
int SideLess(int virtualKey) {
    switch (virtualKey) {
    case kVkLShift:
    case kVkRShift:
        return kVkShift;
    case kVkLControl:
    case kVkRControl:
        return kVkControl;
    case 0xA4:
    case 0xA5:
        return kVkMenu;
    default:
        return virtualKey;
    }
}
} // namespace

namespace detail {
SDL_Scancode ScancodeOfVirtualKey(int virtualKey) {
    switch (virtualKey) {
    // A side-less code can yield only one key here, and it is the left one; GetAsyncKeyState
    // therefore tests both sides itself.
    case kVkShift:
        return SDL_SCANCODE_LSHIFT;
    case kVkControl:
        return SDL_SCANCODE_LCTRL;
    case kVkMenu:
        return SDL_SCANCODE_LALT;
    default:
        break;
    }
    if (IsLetter(virtualKey) || IsDigit(virtualKey)) {
        // SDL's key codes for letters are the lower-case characters, so 'A' (0x41) is looked up as
        // 'a' (0x61); digits need no change.
        const SDL_Keycode key = IsLetter(virtualKey) ? virtualKey - 'A' + 'a' : virtualKey;
        const SDL_Scancode scancode =
            VideoStarted() ? SDL_GetScancodeFromKey(key) : SDL_SCANCODE_UNKNOWN;
        // Falls back to the US position before video starts, or when SDL finds no key for the
        // character in the current layout, so a letter or digit always gets a scan code.
        return scancode != SDL_SCANCODE_UNKNOWN ? scancode : FixedLetterOrDigit(virtualKey);
    }
    for (const KeyPair& pair : kFixedKeys)
        if (pair.virtualKey == virtualKey)
            return pair.scancode;
    return SDL_SCANCODE_UNKNOWN;
}
} // namespace detail

uint32_t MapVirtualKeyEx(uint32_t code, uint32_t mode, KeyboardLayout) {
    if (mode == kMapVkToScan)
        return static_cast<uint32_t>(detail::ScancodeOfVirtualKey(static_cast<int>(code)));
    if (mode != kMapScanToVk || code == 0 || code >= SDL_NUM_SCANCODES)
        return 0;
    const auto scancode = static_cast<SDL_Scancode>(code);
    // Finds the digit or letter whose forward mapping gives this scan code, so both modes share
    // the layout and its fallback. This must come before the fixed table: on a French layout M
    // sits at SDL_SCANCODE_SEMICOLON, and that code then gives 'M' instead of 0xBA.
    for (int letterOrDigit : {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'})
        if (detail::ScancodeOfVirtualKey(letterOrDigit) == scancode)
            return static_cast<uint32_t>(letterOrDigit);
    for (int letter = 'A'; letter <= 'Z'; ++letter)
        if (detail::ScancodeOfVirtualKey(letter) == scancode)
            return static_cast<uint32_t>(letter);
    // A round trip loses the side: 0xA1 maps to SDL_SCANCODE_RSHIFT, which comes back as 0x10.
    for (const KeyPair& pair : kFixedKeys)
        if (pair.scancode == scancode)
            return static_cast<uint32_t>(SideLess(pair.virtualKey));
    return 0;
}

} // namespace host
