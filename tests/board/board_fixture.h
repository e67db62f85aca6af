// The board on the scripted host: a program folder of its own (level files and pictures written
// by the test), a clock under the test's control, sound effects that tell whether they played,
// and, for the frame tests, the game started on a real hidden window and put on the play screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class ZAudioSource;

namespace board_test {

// Rows of text, top row first: '.' empty, 'a' to 'g' colours 1 to 7, 'k' black, '*' clearing;
// missing rows and cells are empty.
void SetGrid(const std::vector<std::string>& rows);

// Reads one screen pixel (x, y from the top-left) of the frame being drawn, as 0xRRGGBB.
uint32_t ScreenPixel(int x, int y);

class BoardTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::string Folder() const { return folder_; }
    void WriteText(const std::string& name, const std::string& text);
    // gfx\level0N.dat with the given text.
    void WriteLevel(int level, const std::string& text);

    // The nine effects, each a long silent sound; Played() tells whether it started since Arm().
    void ArmSounds();
    static bool Played(const ZAudioSource* effect);

    // The game started on a hidden window (the pictures are this test's own), on the play
    // screen with a board set up.
    bool StartPlayScreen();

    uint32_t now = 100000;
    // When set, every reading of the clock advances it by 1 ms (for modal loops that pace).
    bool ticking = false;

  private:
    std::string folder_;
    bool started_ = false;
};

} // namespace board_test
