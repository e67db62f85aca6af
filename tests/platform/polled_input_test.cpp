/*
 * Checks the polled keyboard, mouse button and pointer against scripted input. gKeyTable gives the
 * key code for each ZKey; IsKeyHeld reports the state of that key at the moment of the call,
 * without any message being handled, and WaitKeyUp blocks until the key is up. Init clears
 * gKeyState and adapts the table to the Windows family, so a test that changes either of these
 * calls it again after the fixture has done so once.
 */
#include "scripted_host.h"

#include "host/input.h"
#include "host/system.h"

namespace {

class PolledInput : public ScriptedHost {
  protected:
    void SetUp() override {
        ScriptedHost::SetUp();
        ZPolledInput::Init(nullptr);
    }
};

TEST_F(PolledInput, KeyTableMapsEveryIdentifierInOrder) {
    // Tests here index the table by identifier, which works only while row i describes key i.
    for (int i = 0; i < kKeyCount; ++i)
        EXPECT_EQ(gKeyTable[i].key, i);
    struct Case {
        ZKey key;
        int32_t code;
    };
    // These are Windows virtual-key codes, in which letters and digits have their ASCII values: A
    // is 0x41 and 0 is 0x30.
    const Case cases[] = {
        {ZKey::Left, 0x25},        {ZKey::Down, 0x28},       {ZKey::Right, 0x27},
        {ZKey::LeftShift, 0xA0},   {ZKey::RightShift, 0xA1}, {ZKey::RightControl, 0xA3},
        {ZKey::LeftControl, 0xA2}, {ZKey::F1, 0x70},         {ZKey::F12, 0x7B},
        {ZKey::Escape, 0x1B},      {ZKey::A, 0x41},          {ZKey::Z, 0x5A},
        {ZKey::Digit0, 0x30},      {ZKey::Numpad9, 0x69},    {ZKey::Subtract, 0x6D},
        {ZKey::Divide, 0x6F},      {ZKey::Clear, 0x0C},      {ZKey::Alt, 0x12},
        {ZKey::ScrollLock, 0x91},  {ZKey::Semicolon, 0xBA},  {ZKey::Apostrophe, 0xDE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gKeyTable[static_cast<int>(c.key)].code, c.code) << static_cast<int>(c.key);
}

TEST_F(PolledInput, HeldKeysReportTrueOnEveryCall) {
    struct Case {
        ZKey key;
        int code;
    };
    const Case cases[] = {
        {ZKey::Escape, 0x1B},    {ZKey::F12, 0x7B},   {ZKey::Space, 0x20},  {ZKey::Return, 0x0D},
        {ZKey::Backspace, 0x08}, {ZKey::Q, 0x51},     {ZKey::Digit7, 0x37}, {ZKey::Numpad0, 0x60},
        {ZKey::Left, 0x25},      {ZKey::Slash, 0xBF},
    };
    for (const auto& [key, code] : cases) {
        host::script::SetKeyDown(code, true);
        // Repeated calls must agree as long as the key is down. A test that reported only the
        // press itself, or used it up, would fail on the second call.
        for (int frame = 0; frame < 5; ++frame)
            EXPECT_TRUE(ZPolledInput::IsKeyHeld(key)) << code;
        EXPECT_FALSE(ZPolledInput::IsKeyHeld(ZKey::Tab)) << "only the held key: " << code;
        host::script::SetKeyDown(code, false);
        EXPECT_FALSE(ZPolledInput::IsKeyHeld(key)) << code;
    }
}

TEST_F(PolledInput, LeftAndRightShiftAndControlTestTheKeyOfEitherSide) {
    struct Case {
        int physical;
        ZKey left;
        ZKey right;
        ZKey other;
    };
    // With the right Shift down, both Shift identifiers are held but no Control; with a Control
    // key down, neither Shift nor Alt is.
    const Case cases[] = {
        {host::kVkRShift, ZKey::LeftShift, ZKey::RightShift, ZKey::LeftControl},
        {host::kVkLShift, ZKey::LeftShift, ZKey::RightShift, ZKey::RightControl},
        {host::kVkRControl, ZKey::LeftControl, ZKey::RightControl, ZKey::LeftShift},
        {host::kVkLControl, ZKey::LeftControl, ZKey::RightControl, ZKey::Alt},
    };
    for (const Case& c : cases) {
        host::script::SetKeyDown(c.physical, true);
        EXPECT_TRUE(ZPolledInput::IsKeyHeld(c.left)) << c.physical;
        EXPECT_TRUE(ZPolledInput::IsKeyHeld(c.right)) << c.physical;
        EXPECT_FALSE(ZPolledInput::IsKeyHeld(c.other)) << c.physical;
        // Released before the next case, since a Shift still down would make the later check of
        // LeftShift as the other key fail.
        host::script::SetKeyDown(c.physical, false);
        EXPECT_FALSE(ZPolledInput::IsKeyHeld(c.left)) << c.physical;
    }
}

TEST_F(PolledInput, IdentifiersOutsideTheTableNameNoKey) {
    // Every key the table knows is down.
    for (const ZKeyEntry& entry : gKeyTable)
        host::script::SetKeyDown(entry.code, true);
    // Shows that the scripted keys really count as down, so the false answers below come from the
    // identifiers and not from idle keys.
    ASSERT_TRUE(ZPolledInput::IsKeyHeld(ZKey::Apostrophe));
    // All table keys stay down and nothing releases them, so WaitKeyUp would hang here if it took
    // one of these numbers for a key. The smallest int is written as a difference because
    // 2147483648 does not fit an int.
    for (int id : {-1, 93, 94, 255, 100000, -2147483647 - 1}) {
        EXPECT_FALSE(ZPolledInput::IsKeyHeld(static_cast<ZKey>(id))) << id;
        ZPolledInput::WaitKeyUp(static_cast<ZKey>(id)); // returns at once
    }
}

TEST_F(PolledInput, WaitKeyUpReturnsAtOnceForAKeyThatIsUp) {
    host::script::SetKeyDown(host::kVkEscape, false);
    ZPolledInput::WaitKeyUp(ZKey::Escape);
    EXPECT_FALSE(ZPolledInput::IsKeyHeld(ZKey::Escape));
}

TEST_F(PolledInput, WaitKeyUpHoldsWhileTheKeyIsDownAndHandlesNoMessage) {
    for (int i = 0; i < 3; ++i)
        host::PostMessage(nullptr, host::kMsgNull, 0, 0);
    host::script::SetKeyDown(host::kVkRShift, true);
    int polls = 0;
    // WaitKeyUp blocks the only thread of the test, so the release has to come from inside it: the
    // callback runs as keys are read and lets go at the 40th reading.
    host::script::SetKeyPoll([&] {
        if (++polls == 40)
            host::script::SetKeyDown(host::kVkRShift, false);
    });
    // The left-hand identifier waits for the right-hand key: the test is side-less.
    ZPolledInput::WaitKeyUp(ZKey::LeftShift);
    // Not before the release, and at the first test after it (one test reads both Shift keys).
    EXPECT_GE(polls, 40);
    EXPECT_LE(polls, 42);
    EXPECT_FALSE(ZPolledInput::IsKeyHeld(ZKey::RightShift));
    int waiting = 0;
    host::Message message;
    while (host::PeekMessage(&message))
        ++waiting;
    EXPECT_EQ(waiting, 3) << "no message is handled while the key is held";
}

TEST_F(PolledInput, OldWindowsFamilyGetsSideLessShiftAndControlCodes) {
    ZKeyEntry before[kKeyCount];
    // The table as the NT family has it is the reference for both halves of the test.
    std::memcpy(before, gKeyTable, sizeof before);
    ZPolledInput::Init(nullptr);
    EXPECT_EQ(std::memcmp(before, gKeyTable, sizeof before), 0) << "the NT family keeps its table";

    host::script::SetPlatformId(host::kPlatformWin32Windows);
    // The second pass runs Init on a table that is already changed and must give the same result.
    for (int pass = 0; pass < 2; ++pass) {
        ZPolledInput::Init(nullptr);
        for (int i = 0; i < kKeyCount; ++i) {
            int32_t expected = before[i].code;
            // Entries 5 and 6 take the side-less Shift code 0x10, 8 and 9 the side-less Control
            // code 0x11. The others must keep the code they had before.
            if (i == 5 || i == 6)
                expected = 0x10;
            if (i == 8 || i == 9)
                expected = 0x11;
            EXPECT_EQ(gKeyTable[i].code, expected) << "entry " << i << ", pass " << pass;
        }
    }
    host::script::SetKeyDown(host::kVkRShift, true);
    // The table now holds 0x10 for this identifier, and the right-hand key must still be found
    // through it.
    EXPECT_TRUE(ZPolledInput::IsKeyHeld(ZKey::LeftShift));
}

TEST_F(PolledInput, InitResetsTheKeyboardStateToUp) {
    // In a Windows key state table 0x80 marks a key as down, so Init has to clear a keyboard on
    // which everything is held.
    for (uint8_t& b : gKeyState)
        b = 0x80;
    ZPolledInput::Init(nullptr);
    for (uint8_t b : gKeyState)
        ASSERT_EQ(b, 0);
    EXPECT_NE(gKeyboardLayout, nullptr);
}

TEST_F(PolledInput, SystemPointerDisplayCountFollowsItsRules) {
    // From a visible pointer at count 0.
    while (host::CursorDisplayCount() < 0)
        host::ShowCursor(true);
    while (host::CursorDisplayCount() > 0)
        host::ShowCursor(false);
    struct Step {
        bool show;
        int count;
    };
    // A call takes at least one step and goes on until the pointer has the wanted state, visible
    // from 0 up and hidden below. Hiding from 1 therefore takes two steps to -1, while hiding from
    // -1 takes one to -2. Each row starts from the count the row before left.
    const Step steps[] = {
        {false, -1}, // hides: one step below 0
        {false, -2}, // hidden already: one more step down
        {true, 0},   // shows: up to the first value of 0
        {true, 1},   // shown already: one more step up
        {false, -1}, // hides: down through 0 to -1
        {true, 0},
    };
    for (const Step& step : steps) {
        if (step.show)
            ZPolledInput::ShowSystemPointer();
        else
            ZPolledInput::HideSystemPointer();
        EXPECT_EQ(host::CursorDisplayCount(), step.count);
    }
}

TEST_F(PolledInput, LeftButtonIsALevel) {
    host::script::SetLeftButton(true);
    EXPECT_TRUE(ZPolledInput::IsLeftButtonHeld());
    // The second call shows that asking does not use up the press.
    EXPECT_TRUE(ZPolledInput::IsLeftButtonHeld());
    host::script::SetLeftButton(false);
    EXPECT_FALSE(ZPolledInput::IsLeftButtonHeld());
}

TEST_F(PolledInput, PointerOutsideTheWindowIsNotClamped) {
    ZGameWindow window;
    ASSERT_TRUE(CreateHiddenWindow(window, 320, 240));
    struct Case {
        int x, y;
    };
    // (319, 239) is the last position inside the window and (320, 240) the first beyond it.
    // Positions left of or above the window must come back negative, not as 0.
    const Case cases[] = {{-30, 700}, {0, 0}, {319, 239}, {320, 240}, {-400, -300}, {1000, 5}};
    for (const Case& c : cases) {
        host::script::SetPointer(c.x, c.y);
        EXPECT_EQ(ZPolledInput::PointerX(), c.x);
        EXPECT_EQ(ZPolledInput::PointerY(), c.y);
    }
}

} // namespace
