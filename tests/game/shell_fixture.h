// A game shell on the scripted host: a program folder of its own (assets from the build), a
// clock, pointer, button and keys under the test's control, and a real hidden window for GL.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/screens.h"

class ZAudioSource;

namespace shell_test {

// A sound effect that lasts long enough to be seen playing: it stands in for one of the game's
// effects so a test can tell whether the game played it.
class PlayProbe {
  public:
    explicit PlayProbe(const std::string& folder);
    ~PlayProbe();
    // Stops the probe, so a later Played() reports only new plays.
    void Arm();
    bool Played() const;
    ZAudioSource* source() const { return source_; }

  private:
    ZAudioSource* source_ = nullptr;
};

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The program folder: gfx and snd link to the build's assets unless copied.
    std::string Folder() const { return folder_; }
    std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }
    // Makes gfx and snd real copies, so single files can be changed.
    void CopyAssets();
    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes);
    void RemoveFile(const std::string& name);
    bool FileExists(const std::string& name) const;

    // The clock advances 1 ms on every reading unless frozen; onClockRead runs on each reading.
    uint32_t now = 50000;
    bool frozen = false;
    std::function<void()> onClockRead;

    void Point(int x, int y);
    void Press(bool down);
    void Key(int virtualKey, bool down);
    // Releases the left button at the first key or button read at which the condition holds
    // (by default: once the input pass has seen the click), for clicks that wait for the
    // release.
    void ReleaseButtonWhen(std::function<bool()> condition = nullptr);

    // Start-up, and the first pass of the main loop (the splash, then the menu's input).
    bool StartGame();
    bool StartGameToMenu();
    // A scripted click: the button is held during one pass of the main loop.
    bool PassWithClick(int x, int y);

    // From start-up through the splash, the menu and mode select into a game (the mode
    // button at y modeButtonY), a few play frames, then Escape; check(screen) runs on
    // entering each screen. Stops at the first failed step.
    void WalkEveryScreenToEscape(int modeButtonY, const std::function<void(ScreenState)>& check);

    // Shutdown, with the game's own effects back in place of the probes.
    void ShutDownGame();

    // The game's effect `effect` replaced by a probe for the rest of the test.
    PlayProbe& Probe(ZAudioSource*& effect);

  private:
    std::string folder_;
    std::vector<std::pair<ZAudioSource**, ZAudioSource*>> swapped_;
    std::vector<PlayProbe*> probes_;
    std::function<bool()> release_;
};

// The built program folder (executable, gfx, snd).
std::string BuiltProgramFolder();

} // namespace shell_test
