// Every asset file cut short, one at a time, at several offsets (inside the first header
// bytes, a little further, half way, one byte before the end): the game still starts, shows
// every screen it passes, plays and quits cleanly. Under the sanitizers this also proves that
// no decoder reads past what the file holds.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/entry.h"
#include "game/screens.h"
#include "host/input.h"
#include "tests/game/shell_fixture.h"

using shell_test::ShellTest;

namespace {

struct Cut {
    const char* file;
    int slot;           // the image slot that holds the picture (-1: none); it stays filled
    ScreenState screen; // where that slot is filled
    bool puzzle;        // played in the puzzle mode (the level files)
};

enum class Where { Byte1, Byte12, Byte100, Half, LastByteMissing };
constexpr Where kWheres[] = {Where::Byte1, Where::Byte12, Where::Byte100, Where::Half,
                             Where::LastByteMissing};

size_t CutLength(Where where, size_t size) {
    switch (where) {
    case Where::Byte1:
        return 1;
    case Where::Byte12:
        return 12;
    case Where::Byte100:
        return 100;
    case Where::Half:
        return size / 2;
    case Where::LastByteMissing:
        break;
    }
    return size - 1;
}

struct Case {
    Cut cut;
    Where where;
};

std::string CaseName(const Case& c) {
    std::string name;
    for (const char* p = c.cut.file; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    const char* where[] = {"_1_byte", "_12_bytes", "_100_bytes", "_half", "_all_but_1"};
    return name + where[static_cast<int>(c.where)];
}

class TruncatedAssetTest : public ShellTest, public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        WriteFile("prefs", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    }
    // Cuts the file; false when it is already shorter than the cut.
    bool CutFile() {
        const Case& c = GetParam();
        std::ifstream in(PathOf(c.cut.file), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        size_t length = CutLength(c.where, bytes.size());
        if (bytes.empty() || length >= bytes.size())
            return false;
        bytes.resize(length);
        WriteFile(c.cut.file, bytes);
        return true;
    }
    void CheckSlot(ScreenState screen) {
        const Cut& c = GetParam().cut;
        if (c.slot >= 0 && c.screen == screen) {
            EXPECT_NE(imageSlots[c.slot].picture, nullptr) << "the slot stays filled";
        }
    }
};

// Menu -> mode select -> a game (timed, or puzzle for a level file) -> a few frames -> Escape.
TEST_P(TruncatedAssetTest, GameStillRunsThroughEveryScreen) {
    CopyAssets();
    if (!CutFile()) {
        GTEST_SKIP() << "the file is shorter than the cut";
    }
    const Cut& c = GetParam().cut;

    WalkEveryScreenToEscape(c.puzzle ? 320 : 80, [this](ScreenState screen) { CheckSlot(screen); });
    if (HasFatalFailure())
        return;
    ShutDown();
    EXPECT_EQ(gameWindow, nullptr);
}

std::vector<Case> AllCases() {
    constexpr ScreenState kLogo = ScreenState::Logo;
    constexpr ScreenState kMenu = ScreenState::Menu;
    constexpr ScreenState kSelect = ScreenState::ModeSelect;
    constexpr ScreenState kPlay = ScreenState::Play;
    const Cut files[] = {
        {"gfx/logo.jpg", 10, kLogo, false},      {"gfx/back.jpg", 0, kMenu, false},
        {"gfx/Pelmora.tga", 1, kMenu, false},    {"gfx/menu.jpg", 3, kMenu, false},
        {"gfx/select.jpg", 5, kSelect, false},   {"gfx/play2.tga", 6, kPlay, false},
        {"gfx/font.tga", -1, kLogo, false},      {"gfx/font2.jpg", -1, kLogo, false},
        {"gfx/pointer.tga", -1, kLogo, false},   {"gfx/Pointer2.tga", -1, kLogo, false},
        {"gfx/Pointer_s.tga", -1, kLogo, false}, {"gfx/level01.dat", -1, kLogo, true},
        {"snd/Main.ogg", -1, kLogo, false},      {"snd/Select.ogg", -1, kLogo, false},
        {"snd/theme.ogg", -1, kLogo, false},     {"snd/click.ogg", -1, kLogo, false},
        {"snd/over.ogg", -1, kLogo, false},      {"snd/spin.ogg", -1, kLogo, false},
        {"snd/Clear.ogg", -1, kLogo, false},     {"snd/Swirl.ogg", -1, kLogo, false},
        {"snd/Pop.wav", -1, kLogo, false},       {"snd/Set.wav", -1, kLogo, false},
        {"snd/Move.wav", -1, kLogo, false},      {"snd/Levelup.ogg", -1, kLogo, false},
    };
    std::vector<Case> cases;
    for (const Cut& f : files)
        for (Where w : kWheres)
            cases.push_back({f, w});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, TruncatedAssetTest, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return CaseName(info.param); });

} // namespace
