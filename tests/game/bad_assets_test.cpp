// Every asset file missing, empty or garbage, one at a time: the game still starts, shows every
// screen and quits cleanly. And a machine without a sound device runs silent.
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/graphics/graphic.h"
#include "game/entry.h"
#include "game/screens.h"
#include "game/sound_set.h"
#include "host/input.h"
#include "host/script.h"
#include "tests/game/shell_fixture.h"

using shell_test::ShellTest;

namespace {

enum class Damage { Missing, Empty, Garbage };

struct AssetCase {
    const char* file;
    Damage damage;
    int slot;           // the image slot that holds the picture (-1: none); it stays filled, 0 x 0
    ScreenState screen; // where that slot is filled, or the screen whose music the file is
    bool music = false;
};

std::vector<uint8_t> Garbage() {
    std::vector<uint8_t> bytes(3000);
    uint32_t x = 12345;
    for (uint8_t& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    return bytes;
}

std::string CaseName(const AssetCase& c) {
    std::string name;
    for (const char* p = c.file; *p; ++p)
        name += (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
    const char* damage[] = {"_missing", "_empty", "_garbage"};
    return name + damage[static_cast<int>(c.damage)];
}

// Cases print as their names in test listings.
void PrintTo(const AssetCase& c, std::ostream* os) {
    *os << CaseName(c);
}

class BadAssetTest : public ShellTest, public ::testing::WithParamInterface<AssetCase> {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        WriteFile("prefs", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    }
    void CheckSlot(ScreenState screen) {
        const AssetCase& c = GetParam();
        if (c.music && c.screen == screen) {
            // The screen keeps its music source, which stays silent.
            ZAudioSource* music = musicSlots[static_cast<int>(screen)];
            ASSERT_NE(music, nullptr);
            uint32_t status = 0;
            if (music->buffers[0] != nullptr)
                music->buffers[0]->GetStatus(&status);
            EXPECT_EQ(status & host::kStatusPlaying, 0u);
        }
        if (c.slot < 0 || c.screen != screen)
            return;
        EXPECT_NE(imageSlots[c.slot].picture, nullptr) << "the slot stays filled";
        EXPECT_EQ(imageSlots[c.slot].width, 0);
        EXPECT_EQ(imageSlots[c.slot].height, 0);
    }
};

// Menu -> mode select -> timed play -> a few frames -> Escape.
TEST_P(BadAssetTest, GameStillRunsThroughEveryScreen) {
    CopyAssets();
    const AssetCase& c = GetParam();
    if (c.damage == Damage::Missing)
        RemoveFile(c.file);
    else
        WriteFile(c.file, c.damage == Damage::Empty ? std::vector<uint8_t>{} : Garbage());

    WalkEveryScreenToEscape(80, [this](ScreenState screen) { CheckSlot(screen); });
    if (HasFatalFailure())
        return;
    ShutDownGame();
    EXPECT_EQ(gameWindow, nullptr);
}

constexpr ScreenState kLogo = ScreenState::Logo;
constexpr ScreenState kMenu = ScreenState::Menu;
constexpr ScreenState kSelect = ScreenState::ModeSelect;
constexpr ScreenState kPlay = ScreenState::Play;

std::vector<AssetCase> AllCases() {
    const AssetCase files[] = {
        {"gfx/logo.jpg", Damage::Missing, 10, kLogo},
        {"gfx/back.jpg", Damage::Missing, 0, kMenu},
        {"gfx/Pelmora.tga", Damage::Missing, 1, kMenu},
        {"gfx/menu.jpg", Damage::Missing, 3, kMenu},
        {"gfx/select.jpg", Damage::Missing, 5, kSelect},
        {"gfx/play2.tga", Damage::Missing, 6, kPlay},
        {"gfx/font.tga", Damage::Missing, -1, kLogo},
        {"gfx/font2.jpg", Damage::Missing, -1, kLogo},
        {"gfx/pointer.tga", Damage::Missing, -1, kLogo},
        {"gfx/Pointer2.tga", Damage::Missing, -1, kLogo},
        {"gfx/Pointer_s.tga", Damage::Missing, -1, kLogo},
        {"snd/Main.ogg", Damage::Missing, -1, kMenu, true},
        {"snd/Select.ogg", Damage::Missing, -1, kSelect, true},
        {"snd/theme.ogg", Damage::Missing, -1, kPlay, true},
        {"snd/click.ogg", Damage::Missing, -1, kLogo},
        {"snd/over.ogg", Damage::Missing, -1, kLogo},
        {"snd/spin.ogg", Damage::Missing, -1, kLogo},
        {"snd/Clear.ogg", Damage::Missing, -1, kLogo},
        {"snd/Swirl.ogg", Damage::Missing, -1, kLogo},
        {"snd/Pop.wav", Damage::Missing, -1, kLogo},
        {"snd/Set.wav", Damage::Missing, -1, kLogo},
        {"snd/Move.wav", Damage::Missing, -1, kLogo},
        {"snd/Levelup.ogg", Damage::Missing, -1, kLogo},
    };
    std::vector<AssetCase> cases;
    for (const AssetCase& f : files)
        for (Damage d : {Damage::Missing, Damage::Empty, Damage::Garbage})
            cases.push_back({f.file, d, f.slot, f.screen, f.music});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, BadAssetTest, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return CaseName(info.param); });

class SilentTest : public ShellTest {
  protected:
    void TearDown() override {
        ShellTest::TearDown();
        if (driver_.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", driver_.c_str(), 1);
    }
    std::string driver_;
};

TEST_F(SilentTest, NoSoundDeviceRunsSilent) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    driver_ = driver ? driver : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    WriteFile("prefs", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(gSoundDevice, nullptr);
    ASSERT_NE(clickSound, nullptr);
    ASSERT_TRUE(RunMainLoopPass());
    ASSERT_EQ(screenState, ScreenState::Menu);
    ASSERT_TRUE(PassWithClick(300, 318));
    EXPECT_EQ(screenState, ScreenState::ModeSelect);
    EXPECT_TRUE(PassWithClick(300, 450));
    EXPECT_EQ(screenState, ScreenState::Menu);
    EXPECT_TRUE(PassWithClick(300, 410));
    EXPECT_FALSE(RunMainLoopPass());
}

} // namespace
