// Start-up, the prefs file, the main loop's keys and exits, and shutdown.
#include <GL/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/graphics/font.h"
#include "engine/graphics/graphic.h"
#include "engine/platform/game_window.h"
#include "engine/platform/platform.h"
#include "game/entry.h"
#include "game/options.h"
#include "game/screens.h"
#include "game/settings.h"
#include "game/sound_set.h"
#include "host/display.h"
#include "host/input.h"
#include "host/script.h"
#include "host/window.h"
#include "tests/game/shell_fixture.h"

using shell_test::ShellTest;

namespace {

// The Windows virtual key code of F12, in the numbering that Key() takes for its virtualKey
// argument.
constexpr int kVkF12 = 0x7B;

// Gives an empty string when the file can't be opened, so a caller comparing the text fails its
// check instead of stopping.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class StartUpTest : public ShellTest {};

TEST_F(StartUpTest, StartsInItsOrderAndEndsOnTheLogoScreen) {
    // The first four bytes are the window flag, low byte first, and the next four the online flag.
    // Here the game runs in a window with online scores off, so start-up needs no display mode
    // change.
    WriteFile("prefs", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    uint32_t before = now;
    ASSERT_TRUE(StartGame());
    // The first menu stamp is taken before the window (whose first frame reads the clock).
    EXPECT_GT(menuTimer, before);
    // Strictly less, because a reading of the clock moves it on by 1 ms: at least one more reading
    // came after the stamp.
    EXPECT_LT(menuTimer, now);
    ASSERT_NE(gameWindow, nullptr);
    // The logo's picture was loaded after the screen size was set: no warning box.
    EXPECT_TRUE(host::script::MessageBoxes().empty());
    EXPECT_EQ(screenState, ScreenState::Logo);
    ASSERT_NE(imageSlots[10].picture, nullptr);
    EXPECT_EQ(imageSlots[10].width, 640);
    EXPECT_EQ(imageSlots[10].height, 480);
    ASSERT_NE(bigFont, nullptr);
    ASSERT_NE(smallFont, nullptr);
    // Slot 7 shares the big font's picture object; it is the same pointer, not a second load of
    // the file.
    EXPECT_EQ(imageSlots[7].picture, bigFont->GetPicture());
    // Filtering is off before the fonts are made: their glyphs are sampled without smoothing.
    for (ZFont* font : {bigFont, smallFont}) {
        const ZGraphic* picture = font->GetPicture();
        ASSERT_NE(picture, nullptr);
        // This binds behind the back of the engine's own record of the bound texture, which is why
        // gBoundTexture is set to an impossible name after the loop.
        glBindTexture(picture->target, picture->texture);
        GLint mag = 0;
        GLint min = 0;
        glGetTexParameteriv(picture->target, GL_TEXTURE_MAG_FILTER, &mag);
        glGetTexParameteriv(picture->target, GL_TEXTURE_MIN_FILTER, &min);
        EXPECT_EQ(mag, GL_NEAREST);
        EXPECT_EQ(min, GL_NEAREST);
    }
    gBoundTexture = ~0u; // the engine binds again on its next draw
    for (ZAudioSource* effect : {clickSound, overSound, turnSound, clearSound, swirlSound, popSound,
                                 setSound, moveSound, levelupSound})
        EXPECT_NE(effect, nullptr);
    for (ZGraphic* pointer : {pointerPicture, hoverPointerPicture, pointerShadowPicture}) {
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(pointer->imageWidth, 32);
        EXPECT_EQ(pointer->imageHeight, 32);
    }
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    // With no component above 1, a sum of 4 is only reached by 1 + 1 + 1 + 1, which is opaque
    // white.
    EXPECT_FLOAT_EQ(clear[0] + clear[1] + clear[2] + clear[3], 4.0f);
    // A display count below zero means the system cursor is hidden; the game has the pointer
    // pictures checked above.
    EXPECT_LT(host::CursorDisplayCount(), 0);
}

TEST_F(StartUpTest, SoundSetLoadsEachEffectFromItsFileAtFullLevelOnOneVoiceWithoutLoop) {
    WriteFile("prefs", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Two different values, so that a mix-up of the music and effects levels would show.
    sfxVolume = 33;
    musicVolume = 44;
    ASSERT_TRUE(StartGame());
    // The master levels, music first, are the options' values once the effects are loaded.
    EXPECT_EQ(gMusicMasterLevel.load(), 44);
    EXPECT_EQ(gEffectsMasterLevel.load(), 33);
    // The list copies the global pointers, so it has to be built after StartGame has filled them.
    const std::pair<ZAudioSource*, const char*> effects[] = {
        {clickSound, "snd/click.ogg"},    {overSound, "snd/over.ogg"},
        {turnSound, "snd/spin.ogg"},      {clearSound, "snd/Clear.ogg"},
        {swirlSound, "snd/Swirl.ogg"},    {popSound, "snd/Pop.wav"},
        {setSound, "snd/Set.wav"},        {moveSound, "snd/Move.wav"},
        {levelupSound, "snd/Levelup.ogg"}};
    for (const auto& [effect, file] : effects) {
        ASSERT_NE(effect, nullptr) << file;
        // The same sound as the file holds: the asset files differ in length.
        ZAudioSource reference;
        // The reference is loaded with the arguments the game's effects are expected to have:
        // level 100, no loop, one voice. Its decoded size then tells whether the effect came from
        // the same file.
        ASSERT_TRUE(reference.LoadEffect(PathOf(file).c_str(), 100, false, 1)) << file;
        EXPECT_EQ(effect->pcmBytes, reference.pcmBytes) << file;
        EXPECT_EQ(effect->level.load(), 100) << file;
        EXPECT_EQ(effect->loop.load(), 0) << file;
        EXPECT_EQ(effect->voiceCount, 1) << file;
        ASSERT_NE(effect->buffers[0], nullptr) << file;
        // One voice means that only the first buffer exists; an empty second entry shows no
        // further copy was made for overlapping plays.
        EXPECT_EQ(effect->buffers[1], nullptr) << file;
        effect->Play();
        uint32_t status = 0;
        effect->buffers[0]->GetStatus(&status);
        // Masking both bits and expecting only the playing one also proves that the buffer isn't
        // looping.
        EXPECT_EQ(status & (host::kStatusPlaying | host::kStatusLooping), host::kStatusPlaying)
            << file;
        // Stopped at once, so the effects don't go on sounding together while the rest of the list
        // is checked.
        effect->buffers[0]->Stop();
    }
}

TEST_F(StartUpTest, AFullscreenGameGivesTheDesktopBackWhileInTheBackground) {
    // The scripted display accepts whatever mode is asked for, so the switch to fullscreen can
    // succeed without touching a real screen.
    host::script::SetDisplayAnswer([](const host::DisplaySettings&) { return true; });
    ASSERT_TRUE(StartGameToMenu()); // no prefs: fullscreen
    ASSERT_NE(gFullscreen, 0);
    host::DisplaySettings desktop;
    ASSERT_TRUE(host::EnumCurrentSettings(&desktop));
    // The list is held by reference and grows as the game makes requests, while the count is a
    // copy taken now. The checks below compare the two.
    const auto& requests = host::script::DisplayRequests();
    const size_t before = requests.size();
    // The main loop's frame end handles the messages: away, the desktop's mode comes back
    // (and the window is minimised, which hidden test windows do not show); back, the game's.
    host::PostMessage(gWindowHandle, host::kMsgActivateApp, 0, 0);
    ASSERT_TRUE(RunMainLoopPass());
    // Exactly one request per change of focus: a second one here would mean that the mode is set
    // twice.
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().pelsWidth, desktop.pelsWidth);
    EXPECT_EQ(requests.back().bitsPerPel, desktop.bitsPerPel);
    // The first message parameter is 1 when the program becomes active and 0 when it loses the
    // foreground. Posted messages wait in the queue until the pass handles them.
    host::PostMessage(gWindowHandle, host::kMsgActivateApp, 1, 0);
    ASSERT_TRUE(RunMainLoopPass());
    ASSERT_EQ(requests.size(), before + 2);
    EXPECT_EQ(requests.back().pelsWidth, 640u);
    EXPECT_EQ(requests.back().pelsHeight, 480u);
    EXPECT_EQ(requests.back().bitsPerPel, 16u);
}

TEST_F(StartUpTest, WindowThatCannotBeMadeEndsTheProgramAtOnce) {
    // Both flags are 1, so the checks below can tell values read from the file from flags left at
    // zero.
    WriteFile("prefs", {1, 0, 0, 0, 1, 0, 0, 0, 0, 0});
    host::script::FailWindowCreation(true);
    int swaps = host::script::SwapCount();
    // The result is 0 even though the window failed, and the call returns by itself without
    // entering the main loop.
    EXPECT_EQ(RunGame(), 0);
    EXPECT_EQ(gameWindow, nullptr);
    // The prefs were read before the window; nothing after the window was made.
    EXPECT_EQ(prefWindowed, 1);
    EXPECT_EQ(prefOnlineScores, 1);
    EXPECT_EQ(bigFont, nullptr);
    EXPECT_EQ(clickSound, nullptr);
    EXPECT_EQ(pointerPicture, nullptr);
    EXPECT_EQ(imageSlots[10].picture, nullptr);
    EXPECT_EQ(host::script::SwapCount(), swaps);
}

// One prefs file and the two 32-bit values expected from it. With present false no file is
// written, which differs from an empty file with present true.
struct PrefsCase {
    const char* name;
    bool present;
    std::vector<uint8_t> bytes;
    int32_t windowed;
    int32_t online;
};

// Cases print as their names in test listings.
void PrintTo(const PrefsCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsTest : public ShellTest, public ::testing::WithParamInterface<PrefsCase> {};

TEST_P(PrefsTest, ReadsTheTwoFlagsAsStored) {
    const PrefsCase& c = GetParam();
    if (c.present)
        WriteFile("prefs", c.bytes);
    // This test doesn't go through StartGame, so it sets the program folder itself before
    // ReadPrefs. No window is needed to check the parsing.
    ZPlatform::RememberProgramFolder();
    ReadPrefs();
    EXPECT_EQ(prefWindowed, c.windowed);
    EXPECT_EQ(prefOnlineScores, c.online);
}

// The flags are signed, low byte first, and kept as they are, not reduced to 0 or 1: 0, 0, 0, 1
// gives 0x01000000 and four bytes of 0xff give -1. Bytes that a short file lacks count as zero, so
// 1, 1 gives 0x0101 and a lone 5, 0 in the second flag gives 5. Whatever follows the first eight
// bytes, such as 7, 7 or 9, 9, 9, changes neither flag.
INSTANTIATE_TEST_SUITE_P(
    Files, PrefsTest,
    ::testing::Values(
        PrefsCase{"missing", false, {}, 0, 0},
        PrefsCase{"windowed_offline", true, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 0},
        PrefsCase{"two_online", true, {2, 0, 0, 0, 1, 0, 0, 0, 7, 7}, 2, 1},
        PrefsCase{"minus_one", true, {0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0, 0, 0}, -1, 0},
        PrefsCase{"high_byte", true, {0, 0, 0, 1, 0, 0, 0x10, 0, 0, 0}, 0x01000000, 0x100000},
        PrefsCase{"short_two_bytes", true, {1, 1}, 0x0101, 0},
        PrefsCase{"short_six_bytes", true, {0, 0, 0, 0, 5, 0}, 0, 5},
        PrefsCase{"empty", true, {}, 0, 0},
        PrefsCase{"longer", true, {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 9, 9, 9}, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A prefs file and whether the game should then start in fullscreen.
struct WindowCase {
    const char* name;
    bool present;
    std::vector<uint8_t> bytes;
    bool fullscreen;
};

// Cases print as their names in test listings.
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsWindowTest : public ShellTest, public ::testing::WithParamInterface<WindowCase> {};

// Checks the decision made from the flag, where PrefsTest checks only its stored value.
TEST_P(PrefsWindowTest, ChoosesWindowOrFullscreen) {
    const WindowCase& c = GetParam();
    if (c.present)
        WriteFile("prefs", c.bytes);
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(gFullscreen != 0, c.fullscreen);
}

// Anything but zero means a window, so 2 and -1 count as much as 1, and no file means fullscreen.
// In the case "zero" the fifth byte is 1, but it belongs to the second flag and must not influence
// the window.
INSTANTIATE_TEST_SUITE_P(Files, PrefsWindowTest,
                         ::testing::Values(WindowCase{"missing", false, {}, true},
                                           WindowCase{"one", true, {1, 0, 0, 0}, false},
                                           WindowCase{"two", true, {2, 0, 0, 0}, false},
                                           WindowCase{
                                               "minus_one", true, {255, 255, 255, 255}, false},
                                           WindowCase{"zero", true, {0, 0, 0, 0, 1}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class MainLoopTest : public ShellTest {
  protected:
    // The base set-up comes first because the prefs go into the test's own program folder. They
    // choose a window, so the main loop tests make no fullscreen switch.
    void SetUp() override {
        ShellTest::SetUp();
        WriteFile("prefs", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    }
};

TEST_F(MainLoopTest, EscapeDuringTheSplashIsSeenOnlyAfterIt) {
    ASSERT_TRUE(StartGame());
    // Frames are counted as buffer swaps relative to this point, since start-up has already
    // swapped some or may do so.
    int start = host::script::SwapCount();
    // Escape goes down during the fade-in and stays down.
    onClockRead = [&] {
        // The hook runs inside the splash, which the test can't step through otherwise. It presses
        // the key during the tenth frame and nothing ever releases it.
        if (host::script::SwapCount() - start == 10)
            Key(host::kVkEscape, true);
    };
    EXPECT_TRUE(RunMainLoopPass());
    // The hook is a member of the fixture and refers to a local variable of this test, so it is
    // cleared as soon as the pass is over.
    onClockRead = nullptr;
    // The splash takes 83 frames and the pass then ends its own frame, so Escape did not shorten
    // anything.
    EXPECT_EQ(host::script::SwapCount() - start, 83 + 1);
    EXPECT_EQ(screenState, ScreenState::Menu);
    int swaps = host::script::SwapCount();
    // The key is still down, so this pass returns false before it ends a frame and the swap count
    // stays the same.
    EXPECT_FALSE(RunMainLoopPass());
    EXPECT_EQ(host::script::SwapCount(), swaps);
}

TEST_F(MainLoopTest, EscapeReleasedBeforeTheSplashEndsIsNeverSeen) {
    ASSERT_TRUE(StartGame());
    int start = host::script::SwapCount();
    onClockRead = [&] {
        int frames = host::script::SwapCount() - start;
        // Set anew on each clock reading: down from frame 10 to frame 59, then up, well before the
        // splash's 83 frames are over. The game looks at the key's present state, so the press
        // leaves no trace.
        Key(host::kVkEscape, frames >= 10 && frames < 60);
    };
    EXPECT_TRUE(RunMainLoopPass());
    onClockRead = nullptr;
    EXPECT_TRUE(RunMainLoopPass());
    EXPECT_EQ(screenState, ScreenState::Menu);
}

// One way of holding Escape during the fade, and whether the following pass should keep the loop
// running.
struct EscapeCase {
    const char* name;
    int upAtFrame; // frame of the fade at which Escape goes up again; 0: it stays down
    bool loopGoesOn;
};

// Cases print as their names in test listings.
void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

class EscapeInFadeTest : public MainLoopTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeInFadeTest, SeenOnlyAfterTheTransitionAndOnlyIfStillHeld) {
    const EscapeCase& c = GetParam();
    ASSERT_TRUE(StartGameToMenu());
    int start = host::script::SwapCount();
    // Escape goes down during the fade from the menu to mode select.
    onClockRead = [&] {
        int frames = host::script::SwapCount() - start;
        // With upAtFrame 0 the key stays down from frame 10 on. With 30 it is down for frames 10
        // to 29 and up again before the 41-frame fade ends.
        Key(host::kVkEscape, frames >= 10 && (c.upAtFrame == 0 || frames < c.upAtFrame));
    };
    EXPECT_TRUE(PassWithClick(300, 318));
    onClockRead = nullptr;
    EXPECT_EQ(host::script::SwapCount() - start, 41 + 1) << "the fade and the pass ran out";
    EXPECT_EQ(screenState, ScreenState::ModeSelect);
    int swaps = host::script::SwapCount();
    // A held key ends the loop without a frame; a released one lets the pass run and swap once.
    EXPECT_EQ(RunMainLoopPass(), c.loopGoesOn);
    EXPECT_EQ(host::script::SwapCount() - swaps, c.loopGoesOn ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Fade, EscapeInFadeTest,
                         ::testing::Values(EscapeCase{"held", 0, false},
                                           EscapeCase{"released", 30, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainLoopTest, F12RewritesTheScreenshotOnEveryPassWhileHeld) {
    ASSERT_TRUE(StartGameToMenu());
    EXPECT_FALSE(FileExists("screenshot.jpg"));
    Key(kVkF12, true);
    for (int pass = 0; pass < 3; ++pass) {
        ASSERT_TRUE(RunMainLoopPass());
        ASSERT_TRUE(FileExists("screenshot.jpg")) << "pass " << pass;
        // A size limit far above a bare header, so that an empty or broken-off file doesn't pass.
        EXPECT_GT(std::filesystem::file_size(PathOf("screenshot.jpg")), 1000u);
        // A JPEG file: it opens with the start-of-image marker FF D8.
        std::ifstream shot(PathOf("screenshot.jpg"), std::ios::binary);
        unsigned char head[2] = {};
        shot.read(reinterpret_cast<char*>(head), 2);
        EXPECT_EQ(head[0], 0xFF);
        EXPECT_EQ(head[1], 0xD8);
        // Removed so that the next turn can only succeed if the pass writes the file again. It
        // also leaves the folder without a screenshot for the check after the key goes up.
        RemoveFile("screenshot.jpg");
    }
    Key(kVkF12, false);
    ASSERT_TRUE(RunMainLoopPass());
    EXPECT_FALSE(FileExists("screenshot.jpg"));
}

TEST_F(MainLoopTest, EscapeIsTestedBeforeTheScreenshotAndTheScreenshotBeforeTheQuitFlag) {
    ASSERT_TRUE(StartGameToMenu());
    struct Case {
        bool escape;
        uint8_t quit;
        bool screenshot;
    };
    // F12 is down in all three cases. Escape leaves before the screenshot is taken, whatever the
    // quit flag says. With only the quit flag set, the screenshot is written first and then the
    // loop ends.
    const Case cases[] = {{true, 0, false}, {true, 1, false}, {false, 1, true}};
    for (const Case& c : cases) {
        Key(host::kVkEscape, c.escape);
        Key(kVkF12, true);
        quitRequested = c.quit;
        int swaps = host::script::SwapCount();
        EXPECT_FALSE(RunMainLoopPass());
        EXPECT_EQ(FileExists("screenshot.jpg"), c.screenshot) << c.escape << c.quit;
        EXPECT_EQ(host::script::SwapCount(), swaps) << "left before drawing";
        RemoveFile("screenshot.jpg");
    }
    // The keys and the global quit flag are put back, so that they don't act on what runs after
    // these cases.
    Key(host::kVkEscape, false);
    Key(kVkF12, false);
    quitRequested = 0;
}

TEST_F(MainLoopTest, ClosingTheWindowEndsTheLoopAfterThePassHasEndedItsFrame) {
    ASSERT_TRUE(StartGameToMenu());
    ASSERT_TRUE(RunMainLoopPass());
    host::PostMessage(gWindowHandle, host::kMsgClose, 0, 0);
    int swaps = host::script::SwapCount();
    // The close message is handled at the frame's end, so the pass draws and swaps once before it
    // returns false. Escape and the quit flag, in contrast, leave before drawing.
    EXPECT_FALSE(RunMainLoopPass());
    EXPECT_EQ(host::script::SwapCount() - swaps, 1);
    EXPECT_NE(gameWindow, nullptr) << "the window object goes at shutdown";
    EXPECT_EQ(screenState, ScreenState::Menu);
    ShutDownGame();
    EXPECT_EQ(gameWindow, nullptr);
}

TEST_F(MainLoopTest, QuitButtonEndsTheLoopAtTheNextPassAndOpensNothing) {
    ASSERT_TRUE(StartGameToMenu());
    // The probe takes the place of the click effect and lasts long enough to be still playing when
    // the pass returns.
    shell_test::PlayProbe& click = Probe(clickSound);
    click.Arm();
    // Still true: the click only sets the flag, and the flag is looked at near the start of the
    // next pass.
    EXPECT_TRUE(PassWithClick(300, 410));
    EXPECT_TRUE(click.Played());
    EXPECT_EQ(quitRequested, 1);
    EXPECT_EQ(openScoresPageOnExit, 0);
    int swaps = host::script::SwapCount();
    EXPECT_FALSE(RunMainLoopPass());
    // Left at the start of the pass: nothing drawn, no frame ended.
    EXPECT_EQ(host::script::SwapCount(), swaps);
}

// A stand-in browser launcher that writes what it was asked to open.
class ScoresPageTest : public MainLoopTest {
  protected:
    // Puts a script named xdg-open at the front of PATH and points the scores address at a test
    // host, so that opening the page leaves a file to read instead of starting a browser.
    void SetUp() override {
        MainLoopTest::SetUp();
        std::filesystem::create_directory(PathOf("bin"));
        std::ofstream opener(PathOf("bin/xdg-open"));
        // The script writes the address without a line end to a temporary name and then renames
        // it. Opened() waits for the final name, so it can't read a half-written file.
        opener << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << PathOf("opened.tmp") << "\"\nmv \""
               << PathOf("opened.tmp") << "\" \"" << PathOf("opened") << "\"\n";
        // Closed before use, since the text may still be in the stream's buffer and a file open
        // for writing can't be run on Linux.
        opener.close();
        std::filesystem::permissions(PathOf("bin/xdg-open"), std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        setenv("PATH", (PathOf("bin") + ":" + oldPath_).c_str(), 1);
        setenv("TUMBALO_HIGHSCORE_BASE", "http://scores.example.test", 1);
        oldBase_ = highScoreBaseAddress;
        // Read again here because the address is kept in a global, which doesn't follow a change
        // of the environment by itself.
        highScoreBaseAddress = HighScoreBaseFromEnvironment();
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        unsetenv("TUMBALO_HIGHSCORE_BASE");
        MainLoopTest::TearDown();
        highScoreBaseAddress = oldBase_;
    }
    // The script runs as a program of its own, so its file may appear late. Waits at most 200
    // times 10 ms, about two seconds, then returns what is there, an empty text if nothing was
    // opened.
    std::string Opened() {
        for (int i = 0; i < 200 && !FileExists("opened"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ReadWhole(PathOf("opened"));
    }
    std::string oldPath_;
    const char* oldBase_ = nullptr;
};

TEST_F(ScoresPageTest, ButtonThreePlaysTheClickTwiceAndOpensThePageAfterShutdown) {
    ASSERT_TRUE(StartGameToMenu());
    shell_test::PlayProbe& click = Probe(clickSound);
    click.Arm();
    bool playedAtClick = false;
    bool seen = false;
    // The first clock reading after the click lies inside the fade: the click has sounded
    // once by then; stop it there, so a play after the fade shows on its own.
    onClockRead = [&] {
        // Waits until the input pass has recorded both the button under the pointer and the click;
        // the seen flag limits the rest to the first such reading.
        if (seen || hoveredButton != 3 || mouseClicked != 1)
            return;
        seen = true;
        playedAtClick = click.Played();
        click.Arm();
    };
    int swaps = host::script::SwapCount();
    // Unlike the quit button, this one ends the loop in the very pass of the click, after the fade
    // and the frame.
    EXPECT_FALSE(PassWithClick(300, 380));
    onClockRead = nullptr;
    EXPECT_TRUE(playedAtClick);
    EXPECT_TRUE(click.Played());
    // The fade's 41 frames and the pass's own frame: the pass was finished.
    EXPECT_EQ(host::script::SwapCount() - swaps, 41 + 1);
    EXPECT_EQ(openScoresPageOnExit, 1);
    // The request is only noted so far; the page must not open until the game has shut down.
    EXPECT_FALSE(FileExists("opened"));
    ShutDownGame();
    EXPECT_EQ(gameWindow, nullptr);
    EXPECT_EQ(Opened(), "http://scores.example.test/highscores/tumbalo/");
}

TEST(HighScoreBaseTest, EnvironmentOverridesOnlyWithAWebAddress) {
    unsetenv("TUMBALO_HIGHSCORE_BASE");
    // Copied into a string, so the default stays usable while the variable is changed below.
    const std::string fallback = HighScoreBaseFromEnvironment();
    EXPECT_EQ(fallback.rfind("http", 0), 0u);
    const std::pair<const char*, bool> cases[] = {
        {"http://scores.example.test", true},
        {"https://scores.example.test:8443", true},
        {"", false},
        {"--help", false},
        {"file:///etc/passwd", false},
        {"ftp://scores.example.test", false},
        {"scores.example.test", false},
    };
    for (const auto& [value, taken] : cases) {
        setenv("TUMBALO_HIGHSCORE_BASE", value, 1);
        // A value is taken over unchanged, port included, when it begins with a web scheme. The
        // others, among them an empty text and a host name without a scheme, give the default.
        EXPECT_EQ(std::string(HighScoreBaseFromEnvironment()), taken ? value : fallback) << value;
    }
    unsetenv("TUMBALO_HIGHSCORE_BASE");
}

} // namespace
