// The shipped puzzle levels played in the game itself: the level solver's shortest solution of
// each level, clicked on the play screen's buttons move by move, the board left to settle in
// between, must clear the level within its number of moves. This checks that the solver's model
// of play (slides, turns, clears, falls and their order) is the game's.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/graphics/graphic.h"
#include "game/board.h"
#include "game/moves.h"
#include "game/options.h"
#include "game/play_frame.h"
#include "game/screens.h"
#include "host/script.h"
#include "tests/board/board_fixture.h"
#include "tools/levels/solver.h"

namespace board_test {
namespace {

constexpr int kLevels = 15;

std::string ShippedLevelPath(int level) {
    return std::string(TUMBALO_LEVEL_DIR) + "/" + LevelFileName(level);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The play screen's button of a solver move.
int16_t ButtonOf(int move) {
    if (move == levels::kTurnClockwise)
        return 7;
    if (move == levels::kTurnCounterClockwise)
        return 6;
    return static_cast<int16_t>(move < kBoardRows ? 8 + move : 17 + (move - kBoardRows));
}

class LevelReplayTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        ASSERT_TRUE(StartPlayScreen());
        for (int level = 1; level <= kLevels; ++level) {
            const std::string text = ReadAll(ShippedLevelPath(level));
            ASSERT_FALSE(text.empty()) << ShippedLevelPath(level);
            WriteLevel(level, text);
        }
        // The closing screen after the last level ends at its first test.
        host::script::SetKeyPoll([] {
            if (puzzleLevel > kLastPuzzleLevel)
                host::script::SetLeftButton(true);
        });
    }
    void TearDown() override {
        host::script::SetKeyPoll(nullptr);
        BoardTest::TearDown();
    }

    void Frame() {
        now += 14;
        ZGraphic::SetClearColour(0, 0, 0, 1);
        ZGraphic::SetCamera(0, 0, 0, 1, true);
        DrawPlayFrame();
    }

    // Draws frames until nothing on the board moves or is about to fall (at most `limit`
    // frames) or the level is done; false if it never settles.
    bool Settle(int level, int limit = 2000) {
        for (int frame = 0; frame < limit; ++frame) {
            const bool still = turnState == TurnState::Rest && slideLeftRow < 0 &&
                               slideRightRow < 0 && clearing == 0 && dropOffset == 0 &&
                               !AnyBallOverEmpty(grid);
            if (still || puzzleLevel != level)
                return true;
            Frame();
        }
        return false;
    }

    void Click(int16_t button) {
        hoveredButton = button;
        mouseClicked = 1;
        HandlePlayClicks();
        mouseClicked = 0;
        hoveredButton = 0;
    }
};

TEST_F(LevelReplayTest, EveryShippedLevelIsClearedByItsSolutionPlayedOnTheButtons) {
    const int threads =
        static_cast<int>(std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    gameSpeed = 5;
    for (int level = 1; level <= kLevels; ++level) {
        BoardCells start;
        ASSERT_TRUE(levels::LoadLevel(ShippedLevelPath(level), start));
        const levels::SearchResult best = levels::FindShortestSolution(start, level, {}, threads);
        ASSERT_TRUE(best.solved) << "level " << level;

        gameMode = GameMode::Puzzle;
        puzzleLevel = static_cast<int16_t>(level);
        boardReady = 0;
        Frame(); // sets the level up from its file
        ASSERT_EQ(movesLeft, level);
        ASSERT_EQ(screenState, ScreenState::Play);
        std::string played;
        for (int move : best.moves) {
            ASSERT_TRUE(Settle(level)) << "level " << level << " after" << played;
            ASSERT_EQ(puzzleLevel, level) << "cleared early, after" << played;
            const int16_t movesBefore = movesLeft;
            Click(ButtonOf(move));
            played += " [" + levels::MoveName(move) + "]";
            ASSERT_EQ(movesLeft, movesBefore - 1) << "level " << level << ":" << played;
        }
        EXPECT_TRUE(Settle(level)) << "level " << level << ":" << played;
        EXPECT_EQ(puzzleLevel, level + 1) << "level " << level << " not cleared by" << played;
        EXPECT_EQ(CountColour(CELL_EMPTY) == 81, level == kLevels)
            << "level " << level << ": the next level is set up";
    }
    EXPECT_EQ(gameOver, 1) << "the closing screen ends the puzzle mode";
}

} // namespace
} // namespace board_test
