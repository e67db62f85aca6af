/*
 * Runs the game against a scripted host inside a temporary folder. SetUp links the built assets
 * into the folder and replaces the clock, pointer, mouse button and keys; tests then set input
 * with Point, Press and Key and advance the game by main loop passes. Probes stand in for the
 * game's sound effects to tell whether they were played, and ShutDownGame puts the originals back
 * before the game shuts down.
 */
#include "tests/game/shell_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_source.h"
#include "engine/platform/platform.h"
#include "game/entry.h"
#include "game/game_state.h"
#include "game/screens.h"
#include "host/input.h"
#include "host/script.h"
#include "tests/support/silent_wav.h"

namespace fs = std::filesystem;

namespace shell_test {

namespace {

// Two seconds of 16-bit mono silence at 22050 Hz.
std::vector<uint8_t> SilentWav() {
    return test_support::SilentWav(44100);
}

} // namespace

std::string BuiltProgramFolder() {
    return TUMBALO_TEST_PROGRAM_DIR;
}

// The sound is silent, yet its buffer still reports that it is playing, which is all Played needs.
// The probe owns the source.
PlayProbe::PlayProbe(const std::string& folder) {
    std::string path = folder + "/probe.wav";
    std::vector<uint8_t> wav = SilentWav();
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(wav.data(), 1, wav.size(), file);
    std::fclose(file);
    source_ = new ZAudioSource;
    source_->LoadEffect(path.c_str(), 100, false, 1);
}

PlayProbe::~PlayProbe() {
    delete source_;
}

// Stops an earlier playback, so that a playing status seen later comes from a new start.
void PlayProbe::Arm() {
    if (source_->buffers[0] != nullptr)
        source_->buffers[0]->Stop();
}

// Tells whether the sound is playing now, not whether it ever did, so ask before its two seconds
// are over.
bool PlayProbe::Played() const {
    uint32_t status = 0;
    if (source_->buffers[0] == nullptr)
        return false;
    source_->buffers[0]->GetStatus(&status);
    return (status & host::kStatusPlaying) != 0;
}

void ShellTest::SetUp() {
    ResetGameState();
    std::string templ = (fs::temp_directory_path() / "tumbalo-shell-XXXXXX").string();
    // mkdtemp writes the final name into its argument, so it needs a writable copy that ends in a
    // zero byte.
    std::vector<char> buffer(templ.begin(), templ.end());
    buffer.push_back('\0');
    ASSERT_NE(mkdtemp(buffer.data()), nullptr);
    folder_ = buffer.data();
    fs::create_directory_symlink(BuiltProgramFolder() + "/gfx", folder_ + "/gfx");
    fs::create_directory_symlink(BuiltProgramFolder() + "/snd", folder_ + "/snd");

    host::script::Reset();
    host::script::SetHiddenWindows(true);
    host::script::SetForeground([] { return true; });
    host::script::RecordMessageBoxes();
    host::script::SetModuleFileName((folder_ + "/tumbalo").c_str());
    // Each reading adds a millisecond, so loops that wait on the clock come to an end without real
    // delay. When frozen is set, time moves only if the test changes now. The hook runs before the
    // return and can still alter the value.
    host::script::SetClockMs([this] {
        if (!frozen)
            ++now;
        if (onClockRead)
            onClockRead();
        return now;
    });
    host::script::SetPointer(600, 470);
    host::script::SetLeftButton(false);
    host::script::SetKeyDown(host::kVkEscape, false);
    // The condition is dropped once it holds, so each request releases the button a single time.
    host::script::SetKeyPoll([this] {
        if (release_ && release_()) {
            release_ = nullptr;
            host::script::SetLeftButton(false);
        }
    });
    ZPlatform::InitClock();
}

void ShellTest::TearDown() {
    // The hook may refer to locals of a test body that has ended, so it goes before anything else
    // can read the clock.
    onClockRead = nullptr;
    if (gameWindow != nullptr)
        ShutDownGame();
    // Deleted after the shutdown, which has already taken the probes out of the game's globals.
    for (PlayProbe* probe : probes_)
        delete probe;
    probes_.clear();
    host::script::Reset();
    std::error_code ignored;
    // Removes the asset links without following them, so the built assets stay. The error code
    // keeps a failure from throwing.
    fs::remove_all(folder_, ignored);
}

// Replaces the links with real copies, so a test can alter assets without touching the built ones.
// Call it once per test: fs::remove throws on a directory that is not empty.
void ShellTest::CopyAssets() {
    for (const char* sub : {"gfx", "snd"}) {
        fs::remove(folder_ + "/" + sub);
        fs::copy(BuiltProgramFolder() + "/" + sub, folder_ + "/" + sub,
                 fs::copy_options::recursive);
    }
}

void ShellTest::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(PathOf(name).c_str(), "wb");
    ASSERT_NE(file, nullptr) << name;
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void ShellTest::RemoveFile(const std::string& name) {
    fs::remove(PathOf(name));
}

bool ShellTest::FileExists(const std::string& name) const {
    return fs::exists(PathOf(name));
}

void ShellTest::Point(int x, int y) {
    host::script::SetPointer(x, y);
}

void ShellTest::Press(bool down) {
    host::script::SetLeftButton(down);
}

void ShellTest::Key(int virtualKey, bool down) {
    host::script::SetKeyDown(virtualKey, down);
}

// Only one condition is held at a time, and a new call replaces it. Without a condition, the
// button is released once the game has registered the click.
void ShellTest::ReleaseButtonWhen(std::function<bool()> condition) {
    if (condition) {
        release_ = std::move(condition);
        return;
    }
    // The input pass samples the button afresh; until then no click counts as seen.
    mouseClicked = 0;
    release_ = [] { return mouseClicked == 1; };
}

void ShellTest::ShutDownGame() {
    // Done before ShutDown, so that the game finds its own sources again and not the probes.
    for (auto& [global, original] : swapped_)
        *global = original;
    swapped_.clear();
    ShutDown();
}

bool ShellTest::StartGame() {
    return StartUp();
}

bool ShellTest::StartGameToMenu() {
    if (!StartUp())
        return false;
    RunMainLoopPass();
    return screenState == ScreenState::Menu;
}

// The button is lifted only after the pass. A click that waits for the release inside the pass
// needs ReleaseButtonWhen first, or the pass never ends.
bool ShellTest::PassWithClick(int x, int y) {
    Point(x, y);
    Press(true);
    bool goOn = RunMainLoopPass();
    Press(false);
    return goOn;
}

// modeButtonY picks the mode at x 300; the row must lie on one of the three mode buttons. The
// check runs once on each screen, straight after it is reached.
void ShellTest::WalkEveryScreenToEscape(int modeButtonY,
                                        const std::function<void(ScreenState)>& check) {
    ASSERT_TRUE(StartGame());
    check(ScreenState::Logo);
    ASSERT_TRUE(RunMainLoopPass());
    ASSERT_EQ(screenState, ScreenState::Menu);
    check(ScreenState::Menu);
    ASSERT_TRUE(PassWithClick(300, 318));
    ASSERT_EQ(screenState, ScreenState::ModeSelect);
    check(ScreenState::ModeSelect);
    ReleaseButtonWhen();
    ASSERT_TRUE(PassWithClick(300, modeButtonY));
    ASSERT_EQ(screenState, ScreenState::Play);
    check(ScreenState::Play);
    // No play button lies under this point, so the five passes run without a hover.
    Point(400, 240);
    for (int pass = 0; pass < 5; ++pass)
        ASSERT_TRUE(RunMainLoopPass());
    Key(host::kVkEscape, true);
    EXPECT_FALSE(RunMainLoopPass());
}

// Takes the global pointer by reference in order to replace it. The returned probe stays valid
// until TearDown, since probes_ holds pointers and its growth moves no probe.
PlayProbe& ShellTest::Probe(ZAudioSource*& effect) {
    PlayProbe* probe = new PlayProbe(folder_);
    probes_.push_back(probe);
    swapped_.emplace_back(&effect, effect);
    effect = probe->source();
    return *probe;
}

} // namespace shell_test
