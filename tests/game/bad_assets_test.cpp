// Every asset file missing, empty or garbage, or something other than a file in its place (a
// FIFO, a folder, a device, an endless device), one at a time: the game still starts, shows
// every screen and quits cleanly, and promptly. The settings and level files in the same odd
// kinds count as missing. And a machine without a sound device runs silent.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/graphics/graphic.h"
#include "engine/platform/game_window.h"
#include "game/board.h"
#include "game/entry.h"
#include "game/screens.h"
#include "game/sound_set.h"
#include "host/input.h"
#include "host/script.h"
#include "tests/game/shell_fixture.h"

using shell_test::ShellTest;

namespace {

// The last four are not regular files: a FIFO nobody writes to (opening it for reading would
// wait for ever), a folder (opens on Linux), a device with nothing in it, and an endless one.
enum class Damage { Missing, Empty, Garbage, Fifo, Folder, Device, Endless };
constexpr Damage kOddKinds[] = {Damage::Fifo, Damage::Folder, Damage::Device, Damage::Endless};
const char* const kDamageNames[] = {"_missing", "_empty",  "_garbage", "_fifo",
                                    "_folder",  "_device", "_endless"};

void PrintTo(Damage d, std::ostream* os) {
    *os << (kDamageNames[static_cast<int>(d)] + 1);
}

// Puts something that is not a regular file at path.
void PlaceOddFile(const std::string& path, Damage kind) {
    std::filesystem::remove_all(path);
    switch (kind) {
    case Damage::Fifo:
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        break;
    case Damage::Folder:
        std::filesystem::create_directory(path);
        break;
    case Damage::Device:
        std::filesystem::create_symlink("/dev/null", path);
        break;
    case Damage::Endless:
        std::filesystem::create_symlink("/dev/zero", path);
        break;
    default:
        FAIL() << "not an odd kind";
    }
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Generous for a run through every screen; a file read without end takes far longer.
constexpr double kLongestRunSeconds = 15.0;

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
    return name + kDamageNames[static_cast<int>(c.damage)];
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
    else if (c.damage == Damage::Empty || c.damage == Damage::Garbage)
        WriteFile(c.file, c.damage == Damage::Empty ? std::vector<uint8_t>{} : Garbage());
    else
        ASSERT_NO_FATAL_FAILURE(PlaceOddFile(PathOf(c.file), c.damage));

    auto start = std::chrono::steady_clock::now();
    WalkEveryScreenToEscape(80, [this](ScreenState screen) { CheckSlot(screen); });
    if (HasFatalFailure())
        return;
    ShutDownGame();
    EXPECT_EQ(gameWindow, nullptr);
    EXPECT_LT(SecondsSince(start), kLongestRunSeconds);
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
    for (const AssetCase& f : files)
        for (Damage d : kOddKinds)
            cases.push_back({f.file, d, f.slot, f.screen, f.music});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, BadAssetTest, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return CaseName(info.param); });

// The settings file and a puzzle level file in the odd kinds: each reads as a missing file,
// at once. No settings file: fullscreen without online scores. No level file: the message,
// and the game ends (back to the menu) instead of moving on to the next level.
class OddSettingsAndLevelTest : public ShellTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(OddSettingsAndLevelTest, ReadAsMissing) {
    CopyAssets();
    ASSERT_NO_FATAL_FAILURE(PlaceOddFile(PathOf("prefs"), GetParam()));
    ASSERT_NO_FATAL_FAILURE(PlaceOddFile(PathOf("gfx/level02.dat"), GetParam()));
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(prefWindowed, 0);
    EXPECT_EQ(prefOnlineScores, 0);
    EXPECT_NE(gFullscreen, 0);

    gameMode = GameMode::Puzzle;
    host::script::RecordMessageBoxes(); // from here on
    puzzleLevel = 1;                    // a level file that is there
    SetupPuzzleLevel();
    EXPECT_EQ(levelMissing, 0);
    puzzleLevel = 2;
    SetupPuzzleLevel();
    EXPECT_EQ(levelMissing, 1);
    EXPECT_EQ(gameOver, 1);
    ASSERT_EQ(host::script::MessageBoxes().size(), 1u);
    EXPECT_NE(host::script::MessageBoxes()[0].second.find("level02.dat"), std::string::npos);
    EXPECT_LT(SecondsSince(start), kLongestRunSeconds);
    ShutDownGame();
}

// An ordinary level file without numbers is no missing file: an empty board, no message.
class LevelFileTest : public ShellTest {};

TEST_F(LevelFileTest, AnOrdinaryFileWithoutNumbersGivesAnEmptyBoard) {
    CopyAssets();
    WriteFile("prefs", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    WriteFile("gfx/level02.dat", {'n', 'o', ' ', 'n', 'u', 'm', 'b', 'e', 'r', 's', '\n'});
    ASSERT_TRUE(StartGame());
    gameMode = GameMode::Puzzle;
    host::script::RecordMessageBoxes(); // from here on
    puzzleLevel = 2;
    SetupPuzzleLevel();
    EXPECT_EQ(levelMissing, 0);
    EXPECT_TRUE(host::script::MessageBoxes().empty());
    for (auto& column : grid)
        for (int16_t cell : column)
            EXPECT_EQ(cell, CELL_EMPTY);
    ShutDownGame();
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddSettingsAndLevelTest, ::testing::ValuesIn(kOddKinds),
                         [](const auto& info) {
                             return std::string(kDamageNames[static_cast<int>(info.param)] + 1);
                         });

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
