// The play frame on a hidden window with this test's own ball picture: the fall, the clear and
// the new balls, the timed steps at the game speeds, the slide's pixels and the turned board.
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/graphics/graphic.h"
#include "game/board.h"
#include "game/entry.h"
#include "game/evaluate.h"
#include "game/moves.h"
#include "game/options.h"
#include "game/play_frame.h"
#include "game/screens.h"
#include "game/sound_set.h"
#include "host/inet.h"
#include "host/script.h"
#include "tests/board/board_fixture.h"

namespace board_test {
namespace {

class PlayFrameTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        ASSERT_TRUE(StartPlayScreen());
    }

    // One frame 14 ms after the last one, drawn on a cleared screen (not shown).
    void Frame(uint32_t ms = 14) {
        now += ms;
        ZGraphic::SetClearColour(0, 0, 0, 1);
        ZGraphic::SetCamera(0, 0, 0, 1, true);
        DrawPlayFrame();
    }
};

// The ball picture's colour code of a screen pixel: the colour (1 to 8) or 0 for none.
int ColourAt(int x, int y) {
    const uint32_t pixel = ScreenPixel(x, y);
    const int red = static_cast<int>(pixel >> 16);
    const int blue = static_cast<int>(pixel & 0xFF);
    if (blue < 150 || blue > 230)
        return 0;
    return (red + 14) / 28;
}

// The sprite column (0 to 39) a ball pixel was taken from.
int SpriteColumnAt(int x, int y) {
    const int green = static_cast<int>((ScreenPixel(x, y) >> 8) & 0xFF);
    return static_cast<int>(std::lround((green - 4) / 6.0));
}

// The top screen row of the ball drawn in the screen column x, searching from y.
int TopOfBall(int x, int fromY) {
    for (int y = fromY; y < 480; ++y)
        if (ColourAt(x, y) != 0)
            return y;
    return -1;
}

constexpr int kScreenLeft = 240; // cell column 0 at rest
int ScreenX(int column) {
    return kScreenLeft + 34 * column;
}
int ScreenY(int row) {
    return 86 + 34 * row;
}

// A full board with no two equal neighbours.
void FullBoardWithoutLines() {
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            grid[c][r] = static_cast<int16_t>((c + 2 * r) % 7 + 1);
}

TEST_F(PlayFrameTest, AFallDrawsOddOffsetsThenTheBallRestsOneRowLower) {
    gameMode = GameMode::Score;
    gameSpeed = 5;
    SetGrid({".........", ".........", ".........", ".........", ".........", ".........",
             "....c....", ".........", "....a...."});
    const int x = ScreenX(4) + 17;
    ArmSounds();
    for (int offset = 1; offset <= 33; offset += 2) {
        Frame();
        ASSERT_EQ(dropOffset, offset);
        EXPECT_EQ(TopOfBall(x, ScreenY(5)), ScreenY(6) + offset) << "offset " << offset;
        EXPECT_EQ(ColourAt(x, ScreenY(6) + offset + 20), 3);
    }
    EXPECT_FALSE(Played(setSound)) << "the landing sound waits for the gravity pass";
    Frame();
    EXPECT_TRUE(Played(setSound)) << "the pass left balls in rows 1 to 8";
    EXPECT_EQ(dropOffset, 0);
    EXPECT_EQ(grid[4][7], 3);
    EXPECT_EQ(grid[4][6], CELL_EMPTY);
    EXPECT_EQ(TopOfBall(x, ScreenY(5)), ScreenY(7));
}

TEST_F(PlayFrameTest, EachPassLowersEveryBallOverAGapByOneRow) {
    gameMode = GameMode::Score;
    gameSpeed = 5;
    // Column 2: one ball three rows up; column 6: two stacked balls over one gap.
    SetGrid({".........", ".........", ".........", ".........", ".........", "..b......",
             "......d..", "......e..", "........."});
    std::vector<int> passFrames;
    for (int frame = 1; frame <= 60; ++frame) {
        const int16_t before = grid[2][8];
        const int16_t lowerBefore = grid[6][8];
        const int16_t upperBefore = grid[6][7];
        Frame();
        if (grid[2][8] != before || grid[6][8] != lowerBefore || grid[6][7] != upperBefore)
            passFrames.push_back(frame);
        if (frame == 18) {
            EXPECT_EQ(grid[2][6], 2);
            EXPECT_EQ(grid[6][8], 5) << "the lower ball moves first";
            EXPECT_EQ(grid[6][6], 4) << "the upper ball waits for the next pass";
        }
    }
    EXPECT_EQ(grid[2][8], 2);
    EXPECT_EQ(grid[6][7], 4);
    EXPECT_EQ(grid[6][8], 5);
    EXPECT_EQ(dropOffset, 0);
    // 17 fall steps a row: passes on frames 18, 35 and 52; column 6 is done after two.
    EXPECT_EQ(passFrames, (std::vector<int>{18, 35, 52}));
    EXPECT_EQ(grid[6][6], CELL_EMPTY);
}

TEST_F(PlayFrameTest, ABallOverAClearingCellWaitsForTheClearToEnd) {
    gameMode = GameMode::Score;
    gameSpeed = 3; // clear frames last more than 60 ms
    SetGrid({".........", ".........", ".........", ".........", ".........", ".........",
             ".........", ".b.......", "aaac....."});
    Frame();
    ASSERT_EQ(clearing, 1);
    int frames = 1;
    while (clearing == 1 && frames < 40) {
        EXPECT_EQ(dropOffset, 0) << "frame " << frames;
        Frame();
        ++frames;
    }
    EXPECT_EQ(clearing, 0);
    EXPECT_EQ(dropOffset, 1) << "the fall starts on the frame the clear ends";
    EXPECT_EQ(grid[1][8], CELL_EMPTY);
    // Three clear steps of more than 60 ms at 14 ms a frame: every fifth frame.
    EXPECT_EQ(frames, 16);
}

TEST_F(PlayFrameTest, TheClearEffectShowsItsFrameAndASecondCopyDriftingUpAndLeft) {
    gameMode = GameMode::Score;
    gameSpeed = 3; // 14 ms frames make no clear step
    // Clear frame k reads (250, 20 + 60k, 48) in this picture; cell (4, 8) lies at (376, 358).
    struct Case {
        int16_t step;
        bool drifted; // the second copy at (x - step / 2, y - step / 1.75)
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}}) {
        SetGrid({".........", ".........", ".........", ".........", ".........", ".........",
                 ".........", ".........", "....*...."});
        clearing = 1;
        animStep = c.step;
        slideTimer = now;
        Frame();
        ASSERT_EQ(animStep, c.step);
        const uint32_t frameColour = 0xFA1430u + 0x3C00u * static_cast<uint32_t>(c.step);
        EXPECT_EQ(ScreenPixel(396, 378), frameColour) << c.step;
        EXPECT_EQ(ScreenPixel(376, 358), frameColour) << c.step;
        EXPECT_EQ(ScreenPixel(375, 357) == frameColour, c.drifted) << c.step;
    }
}

TEST_F(PlayFrameTest, AFallStepsOnlyOnceMoreThanItsIntervalHasPassed) {
    gameMode = GameMode::Score;
    gameSpeed = 3; // (5 - 3) x 5 = 10 ms a fall step
    SetGrid({".........", ".........", ".........", ".........", ".........", ".........",
             "....c....", ".........", "....a...."});
    Frame();
    ASSERT_EQ(dropOffset, 1) << "the fall starts";
    menuTimer = now;
    Frame(10);
    EXPECT_EQ(dropOffset, 1) << "10 ms is not more than the interval";
    Frame(1);
    EXPECT_EQ(dropOffset, 3);
}

TEST_F(PlayFrameTest, TheBoardIsEvaluatedOnlyOnceNothingFalls) {
    gameMode = GameMode::Score;
    gameSpeed = 5;
    // A line waits at the bottom left while a ball two rows up in column 8 comes down.
    SetGrid({".........", ".........", ".........", ".........", ".........", ".........",
             "........c", ".........", "aaab....."});
    Frame();
    EXPECT_EQ(dropOffset, 1);
    EXPECT_EQ(clearing, 0) << "no evaluation on the frame a fall starts";
    int frames = 1;
    while (clearing == 0 && frames < 80) {
        Frame();
        ++frames;
        if (clearing == 0) {
            EXPECT_NE(grid[8][8], 3) << "the ball has landed: the board is evaluated";
        }
    }
    // Two passes of 17 steps; the frame of the second one evaluates the settled board.
    EXPECT_EQ(frames, 35);
    EXPECT_EQ(grid[8][8], 3);
    EXPECT_EQ(grid[0][8], CELL_CLEARING);
}

struct LastSlideCase {
    const char* what;
    std::vector<std::string> rows;
    bool clears;
};

TEST_F(PlayFrameTest, ALastSlideEndsThePuzzleOnlyOnceItsClearAndFallAreOver) {
    const LastSlideCase cases[] = {
        // The right slide of row 8 makes a a a; the b above the middle one then falls.
        {"a line, then a fall", {".........", ".b.......", "aab.....a"}, true},
        // The right slide of row 8 takes the ball from under the b of column 0: no line.
        {"a fall without a line", {".........", "b........", "ba......."}, false},
    };
    for (const LastSlideCase& test : cases) {
        gameMode = GameMode::Puzzle;
        gameSpeed = 5;
        movesLeft = 1;
        gameOver = 0;
        std::vector<std::string> rows(6, ".........");
        rows.insert(rows.end(), test.rows.begin(), test.rows.end());
        SetGrid(rows);
        ClickSlide(8, false);
        ASSERT_EQ(movesLeft, 0);
        bool sawClear = false;
        bool sawFall = false;
        int frames = 0;
        while (gameOver == 0 && frames < 200) {
            Frame();
            ++frames;
            sawClear |= clearing == 1;
            sawFall |= dropOffset > 0;
        }
        EXPECT_EQ(sawClear, test.clears) << test.what;
        EXPECT_TRUE(sawFall) << test.what;
        ASSERT_EQ(gameOver, 1) << test.what;
        EXPECT_EQ(grid[test.clears ? 1 : 0][8], 2) << test.what << ": ends on the settled board";
        EXPECT_EQ(grid[test.clears ? 1 : 0][7], CELL_EMPTY) << test.what;
        EXPECT_EQ(dropOffset, 0) << test.what;
        EXPECT_EQ(clearing, 0) << test.what;
        EXPECT_EQ(puzzleLevel, 1) << test.what;
    }
}

struct EndCase {
    GameMode mode;
    int16_t seconds;
    uint8_t over; // the game already ended on an earlier frame
    bool dialog;
};

TEST_F(PlayFrameTest, ATimedOutGameEndsWithoutTheResultDialog) {
    // No service to ask: the dialog, when it runs, draws one frame and ends at the held button.
    host::SetConnectedStateOverride(0);
    host::script::SetLeftButton(true);
    ticking = true;
    prefOnlineScores = 1;
    const EndCase cases[] = {{GameMode::Timed, 0, 0, false},
                             {GameMode::Timed, 40, 0, true},
                             {GameMode::Score, 0, 0, true}, // the clock plays no part there
                             {GameMode::Score, 0, 1, false}};
    for (const EndCase& test : cases) {
        gameMode = test.mode;
        timeLeft = test.seconds;
        gameOver = test.over;
        SetGrid({"ab.ab..kk"}); // no colour with three balls
        const int swaps = host::script::SwapCount();
        EvaluateBoard();
        const std::string name = "mode " + std::to_string(static_cast<int>(test.mode)) + ", " +
                                 std::to_string(test.seconds) + " s";
        EXPECT_EQ(gameOver, 1) << name;
        EXPECT_EQ(host::script::SwapCount() > swaps, test.dialog) << name;
    }
    host::script::SetLeftButton(false);
    host::SetConnectedStateOverride(-1);
}

struct NewBallCase {
    GameMode mode;
    int openColumns;
    bool balls;
};

TEST_F(PlayFrameTest, NewBallsComeOnlyWithFourOpenColumnsAndNeverInThePuzzle) {
    const NewBallCase cases[] = {
        {GameMode::Score, 3, false}, {GameMode::Timed, 4, true}, {GameMode::Puzzle, 9, false}};
    for (const NewBallCase& test : cases) {
        int arrived = 0;
        for (unsigned seed = 1; seed <= 12; ++seed) {
            FullBoardWithoutLines();
            for (int c = 0; c < test.openColumns; ++c)
                grid[c][0] = grid[c][1] = CELL_EMPTY;
            gameMode = test.mode;
            ballsLeft = 50;
            clearing = 1;
            animStep = 2;
            slideTimer = now - 1000;
            dropOffset = 0;
            std::srand(seed);
            ArmSounds();
            Frame();
            ASSERT_EQ(clearing, 0);
            EXPECT_EQ(Played(popSound), ballsLeft < 50) << "a new ball pops in";
            arrived += 50 - ballsLeft;
            int inTopRow = 0;
            for (int c = 0; c < test.openColumns; ++c)
                inTopRow += grid[c][0] > 0 ? 1 : 0;
            EXPECT_EQ(inTopRow, 50 - ballsLeft);
        }
        EXPECT_EQ(arrived > 0, test.balls) << "open columns " << test.openColumns;
    }
}

struct SpeedCase {
    int16_t speed;
    int framesPerStep;
};

TEST_F(PlayFrameTest, SlidesStepEveryFrameAtSpeedFiveAndEverySecondFrameAtSpeedOne) {
    for (const SpeedCase test : {SpeedCase{5, 1}, SpeedCase{1, 2}}) {
        gameMode = GameMode::Timed;
        gameSpeed = test.speed;
        dropOffset = 0;
        gameOver = 0;
        SetGrid({".........", ".........", ".........", ".........", ".........", ".........",
                 ".........", ".........", "abcabcabc"});
        ClickSlide(8, true);
        ASSERT_EQ(slideLeftRow, 8);
        std::vector<int16_t> steps;
        for (int frame = 0; frame < 6; ++frame) {
            Frame();
            steps.push_back(animStep);
        }
        for (int frame = 0; frame < 6; ++frame)
            EXPECT_EQ(steps[frame], (frame + 1) / test.framesPerStep)
                << "speed " << test.speed << " frame " << frame;
        int frames = 6;
        while (slideLeftRow == 8 && frames < 200) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(frames, 34 * test.framesPerStep);
        EXPECT_EQ(animStep, 34);
    }
}

TEST_F(PlayFrameTest, FallsStepEveryFrameAtSpeedFiveAndEverySecondFrameAtSpeedOne) {
    for (const SpeedCase test : {SpeedCase{5, 1}, SpeedCase{1, 2}}) {
        gameMode = GameMode::Score;
        gameSpeed = test.speed;
        dropOffset = 0;
        SetGrid({".........", ".........", ".........", ".........", ".........", ".........",
                 ".........", "......c..", "........."});
        menuTimer = now;
        Frame(); // starts the fall, 14 ms after the last fall step
        ASSERT_EQ(dropOffset, 1);
        for (int frame = 1; frame <= 8; ++frame) {
            Frame();
            // Speed 1 needs more than 20 ms: the steps come 28 ms apart.
            const int steps = test.framesPerStep == 1 ? frame : (frame + 1) / 2;
            EXPECT_EQ(dropOffset, 1 + 2 * steps) << "speed " << test.speed << " frame " << frame;
        }
    }
}

TEST_F(PlayFrameTest, ALeftSlideShowsTheWrappedBallAtTheLeftEdgeFirstAndInColumnEightLast) {
    gameMode = GameMode::Timed;
    gameSpeed = 1; // the first frame after the click makes no step
    SetGrid({".........", ".........", ".........", ".........", "eabcdabcd"});
    ClickSlide(4, true);
    ASSERT_EQ(grid[8][4], 5);
    const int y = ScreenY(4) + 20;
    Frame();
    ASSERT_EQ(animStep, 0);
    // The leaving piece: sprite columns 2 to 34 at board x 166, screen x 242.
    for (int x : {242, 250, 273}) {
        EXPECT_EQ(ColourAt(x, y), 5) << "x " << x;
        EXPECT_EQ(SpriteColumnAt(x, y), 2 + (x - 242)) << "x " << x;
    }
    EXPECT_EQ(ColourAt(241, y), 0);
    for (int x = ScreenX(7); x < 600; ++x)
        ASSERT_NE(ColourAt(x, y), 5) << "nothing of the wrapped ball at the right, x " << x;

    gameSpeed = 5;
    while (animStep < 33)
        Frame();
    Frame();
    ASSERT_EQ(animStep, 34);
    EXPECT_EQ(slideLeftRow, -1);
    // The entering piece: sprite columns 0 to 33 at board x 436, cut at board x 470.
    for (int x : {512, 530, 545}) {
        EXPECT_EQ(ColourAt(x, y), 5) << "x " << x;
        EXPECT_EQ(SpriteColumnAt(x, y), x - 512) << "x " << x;
    }
    EXPECT_NE(ColourAt(547, y), 5);
    Frame();
    // Now drawn whole in its cell by the ball pass.
    EXPECT_EQ(ColourAt(550, y), 5);
    EXPECT_EQ(SpriteColumnAt(550, y), 38);
}

TEST_F(PlayFrameTest, ASlideDuringAClearSharesItsCounterAndBothEndInTheirOwnTime) {
    gameMode = GameMode::Timed;
    gameSpeed = 5;
    SetGrid({"*........", ".........", ".........", ".........", "abcdabcde"});
    clearing = 1;
    animStep = 1;
    slideTimer = now;
    ClickSlide(4, true);
    ASSERT_EQ(animStep, 0) << "the slide sets the shared counter back";
    int clearEnds = 0;
    int slideEnds = 0;
    for (int frame = 1; frame <= 40 && slideEnds == 0; ++frame) {
        Frame();
        if (clearEnds == 0 && clearing == 0)
            clearEnds = frame;
        if (slideLeftRow == -1)
            slideEnds = frame;
    }
    // Each slide step stamps the timer 14 ms after the last, so the clear's own 20 ms step never
    // comes: the third slide step brings the counter to 3 and the next frame ends the clear.
    EXPECT_EQ(clearEnds, 4);
    EXPECT_EQ(grid[0][0], CELL_EMPTY);
    EXPECT_EQ(slideEnds, 34);
    EXPECT_EQ(animStep, 34);
}

TEST_F(PlayFrameTest, ALineMadeByASlideIsFoundOnTheFrameOfItsLastStep) {
    gameMode = GameMode::Score;
    score = 5;
    gameSpeed = 5;
    SetGrid({".........", ".........", ".........", ".........", ".........", ".........",
             ".........", ".........", "a......aa"});
    ClickSlide(8, true);
    for (int frame = 1; frame < 34; ++frame) {
        Frame();
        ASSERT_EQ(clearing, 0) << "frame " << frame;
    }
    Frame();
    EXPECT_EQ(slideLeftRow, -1);
    EXPECT_EQ(clearing, 1);
    EXPECT_EQ(grid[6][8], CELL_CLEARING);
    EXPECT_EQ(grid[8][8], CELL_CLEARING);
}

// Maps a screen pixel centre back into board space through the board's transform.
void ScreenToBoard(double x, double y, double angle, double zoom, double& bx, double& by) {
    const double glX = x + 0.5 - 396.0;
    const double glY = (480.0 - (y + 0.5)) - 240.0;
    const double a = -angle * std::acos(-1.0) / 180.0;
    const double rx = (glX * std::cos(a) - glY * std::sin(a)) / zoom;
    const double ry = (glX * std::sin(a) + glY * std::cos(a)) / zoom;
    bx = rx + 320.0;
    by = 480.0 - (ry + 240.0);
}

TEST_F(PlayFrameTest, ABoardTurnedFortyFiveDegreesCoversTheTurnedSquare) {
    gameMode = GameMode::Score;
    FullBoardWithoutLines();
    turnState = TurnState::Clockwise;
    boardAngle = -44.0f;
    boardZoom = 0.6f;
    Frame();
    ASSERT_EQ(boardAngle, -45.0f);
    ASSERT_FLOAT_EQ(boardZoom, 0.6f);
    // The balls cover board space (164, 86)-(476, 398); a pixel is expected inside when its
    // centre is, away from the edge where rasterisation may go either way.
    int checked = 0;
    int wrong = 0;
    for (int y = 40; y < 440; y += 2) {
        for (int x = 230; x < 565; x += 2) {
            double bx = 0;
            double by = 0;
            ScreenToBoard(x, y, -45.0, 0.6, bx, by);
            const double inside =
                std::min(std::min(bx - 164, 476 - bx), std::min(by - 86, 398 - by));
            if (std::fabs(inside) < 3.0)
                continue;
            ++checked;
            const bool ball = ColourAt(x, y) != 0;
            if (ball != (inside > 0))
                ++wrong;
        }
    }
    EXPECT_GT(checked, 20000);
    EXPECT_EQ(wrong, 0);
    // The middle of the board stays at screen (396, 240).
    EXPECT_NE(ColourAt(396, 240), 0);
    EXPECT_EQ(ColourAt(ScreenX(0) + 3, ScreenY(0) + 3), 0) << "the resting corner is bare";
}

struct TurnDirectionCase {
    TurnState direction;
    int fromColumn; // the ball's cell in row 0 before the turn
    int toColumn;   // and after it
    int wrongX;     // where the other direction would show it at 45 degrees, y 241
};

// One ball in a top corner, turned 45 degrees on the screen, stands at the top middle; at the
// end of the turn it rests in the other top corner, where the last turning frame showed it.
TEST_F(PlayFrameTest, TheTurnMovesTheBoardTheWayItsButtonSaysAndEndsWhereItWasShown) {
    const TurnDirectionCase cases[] = {{TurnState::Clockwise, 0, 8, 282},
                                       {TurnState::CounterClockwise, 8, 0, 510}};
    for (const TurnDirectionCase& test : cases) {
        const std::string name = test.direction == TurnState::Clockwise ? "clockwise" : "counter";
        gameMode = GameMode::Puzzle;
        SetGrid({".........", ".........", ".........", ".........", ".........", ".........",
                 ".........", ".........", "ababababa"}); // only the corner ball is c
        grid[test.fromColumn][0] = 3;
        grid[test.fromColumn][1] = 4;
        grid[test.fromColumn][2] = 5;
        for (int r = 3; r < 8; ++r)
            grid[test.fromColumn][r] = static_cast<int16_t>(r % 2 + 1); // a column that stands
        turnState = test.direction;
        boardAngle = 0.0f;
        boardZoom = 1.0f;
        for (int frame = 1; frame <= 45; ++frame)
            Frame();
        ASSERT_EQ(std::fabs(boardAngle), 45.0f) << name;
        // The ball's middle, (184, 106) or (456, 106) in board space, 45 degrees on about
        // (320, 240) at zoom 0.6: screen (395.2, 125.5) or (396.9, 125.5).
        EXPECT_EQ(ColourAt(396, 125), 3) << name;
        EXPECT_NE(ColourAt(test.wrongX, 241), 3) << name;
        for (int frame = 46; frame <= 89; ++frame)
            Frame();
        // 89 degrees at zoom 0.99: the ball's middle is within a few pixels of its new cell's.
        const int cellMiddleX = ScreenX(test.toColumn) + 20;
        EXPECT_EQ(ColourAt(cellMiddleX + (test.toColumn == 8 ? -6 : 6), 103), 3) << name;
        Frame();
        EXPECT_EQ(turnState, TurnState::Rest) << name;
        EXPECT_EQ(grid[test.toColumn][0], 3) << name;
        EXPECT_EQ(ColourAt(cellMiddleX, ScreenY(0) + 20), 3) << name;
    }
}

TEST_F(PlayFrameTest, AFallStartsDuringATurnButStepsOnlyOnceItEnds) {
    gameMode = GameMode::Puzzle;
    gameSpeed = 5;
    SetGrid({".........", ".........", ".........", ".........", "....a....", "........."});
    turnState = TurnState::CounterClockwise;
    boardAngle = 80.0f;
    boardZoom = 0.9f;
    for (int frame = 1; frame <= 9; ++frame) {
        Frame();
        EXPECT_EQ(dropOffset, 1) << "frame " << frame;
    }
    Frame(); // the turn ends: the board is rearranged and rests
    ASSERT_EQ(turnState, TurnState::Rest);
    const int16_t offset = dropOffset;
    Frame();
    EXPECT_EQ(dropOffset, offset + 2) << "the fall goes on once the board rests";
}

TEST_F(PlayFrameTest, ARightSlideCutsTheWrappedBallAtBothEdges) {
    gameMode = GameMode::Timed;
    gameSpeed = 1; // the first frame after the click makes no step
    SetGrid({".........", ".........", ".........", ".........", "abcdabcde"});
    ClickSlide(4, false);
    ASSERT_EQ(grid[0][4], 5);
    const int y = ScreenY(4) + 20;
    Frame();
    ASSERT_EQ(animStep, 0);
    // Entering piece: sprite columns 36 to 39 at board x 166 (screen 242), over the ball that
    // now stands in column 1 and is still drawn in column 0's place.
    for (int x = 242; x <= 245; ++x) {
        EXPECT_EQ(ColourAt(x, y), 5) << "x " << x;
        EXPECT_EQ(SpriteColumnAt(x, y), 36 + (x - 242)) << "x " << x;
    }
    EXPECT_EQ(ColourAt(246, y), 1) << "the ball from column 0";
    // Leaving piece: sprite columns 0 to 33 at board x 436 (screen 512).
    for (int x : {512, 530, 545}) {
        EXPECT_EQ(ColourAt(x, y), 5) << "x " << x;
        EXPECT_EQ(SpriteColumnAt(x, y), x - 512) << "x " << x;
    }
    EXPECT_NE(ColourAt(546, y), 5);

    gameSpeed = 5;
    while (animStep < 33)
        Frame();
    Frame();
    ASSERT_EQ(animStep, 34);
    EXPECT_EQ(slideRightRow, -1);
    // Entering piece: sprite columns 2 to 39 at screen 242; nothing is left at the right.
    for (int x : {242, 260, 279}) {
        EXPECT_EQ(ColourAt(x, y), 5) << "x " << x;
        EXPECT_EQ(SpriteColumnAt(x, y), 2 + (x - 242)) << "x " << x;
    }
    for (int x = ScreenX(7); x < 600; ++x)
        ASSERT_NE(ColourAt(x, y), 5) << "nothing of the wrapped ball at the right, x " << x;
}

TEST_F(PlayFrameTest, TheRowArrowsAreDrawnAtSevenTenthsAndTheHoveredOneOpaqueOverThem) {
    gameMode = GameMode::Puzzle;
    FullBoardWithoutLines();
    // Row 0's left arrow: source (320, 8)-(352, 41) at (190, 87); the picture is solid there,
    // (200, 100, 50). Button 8's highlight is the same piece, drawn opaque over it.
    struct Case {
        int16_t hovered;
        int red;
        int green;
        int blue;
    };
    const Case cases[] = {{0, 140, 70, 35}, {17, 140, 70, 35}, {8, 200, 100, 50}};
    for (const Case& c : cases) {
        hoveredButton = c.hovered;
        Frame();
        const uint32_t pixel = ScreenPixel(200, 100);
        EXPECT_NEAR(static_cast<int>(pixel >> 16), c.red, 2) << c.hovered;
        EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), c.green, 2) << c.hovered;
        EXPECT_NEAR(static_cast<int>(pixel & 0xFF), c.blue, 2) << c.hovered;
        // The strips behind it are drawn opaque (black in this picture).
        EXPECT_EQ(ScreenPixel(200, 130) & 0xFFFFFF, 0u) << "below the arrow's 33 rows";
    }
}

TEST_F(PlayFrameTest, AMissingLevelGoesBackToTheMenuWithoutCountingAsDone) {
    gameMode = GameMode::Puzzle;
    puzzleLevel = 4;
    boardReady = 0;
    Frame();
    EXPECT_EQ(screenState, ScreenState::Menu);
    EXPECT_EQ(puzzleLevel, 4);
    EXPECT_EQ(host::script::MessageBoxes().size(), 1u);

    // A level cleared whose next level is missing: told, and back to the menu as well.
    std::string bottomLine;
    for (int i = 0; i < 72; ++i)
        bottomLine += "1 ";
    WriteLevel(4, bottomLine + "0 0 0");
    screenState = ScreenState::Play;
    EnterState();
    Frame();
    ASSERT_EQ(screenState, ScreenState::Play);
    ASSERT_EQ(clearing, 1);
    for (int frame = 0; frame < 40 && screenState == ScreenState::Play; ++frame)
        Frame();
    EXPECT_EQ(screenState, ScreenState::Menu);
    EXPECT_EQ(puzzleLevel, 5);
    ASSERT_EQ(host::script::MessageBoxes().size(), 2u);
    EXPECT_NE(host::script::MessageBoxes()[1].second.find("level05.dat"), std::string::npos);
}

TEST_F(PlayFrameTest, LevelFifteenIsPlayedAndOnlyTheLevelAfterItShowsTheClosingScreen) {
    WriteLevel(15, "0");
    gameMode = GameMode::Puzzle;
    puzzleLevel = 15;
    host::script::SetKeyDown(0x20, true); // a closing screen would end at once
    SetupBoard();
    host::script::SetKeyDown(0x20, false);
    EXPECT_EQ(gameOver, 0);
    EXPECT_EQ(puzzleLevel, 15);
    EXPECT_EQ(movesLeft, 15);
    EXPECT_EQ(grid[0][0], 1) << "the level's first value, 0, is a ball of colour 1";
}

TEST_F(PlayFrameTest, TheClosingScreenEndsAtOnceWhenSpaceIsHeld) {
    gameMode = GameMode::Puzzle;
    puzzleLevel = 16;
    ticking = true;
    host::script::SetKeyDown(0x20, true);
    const int swaps = host::script::SwapCount();
    SetupBoard();
    EXPECT_EQ(host::script::SwapCount(), swaps);
    EXPECT_EQ(gameOver, 1);
    host::script::SetKeyDown(0x20, false);
    // Otherwise it draws frames until Space or the button is pressed; a restart shows it again.
    int polls = 0;
    host::script::SetKeyPoll([&polls] {
        if (++polls == 6)
            host::script::SetLeftButton(true);
    });
    SetupBoard();
    host::script::SetKeyPoll(nullptr);
    host::script::SetLeftButton(false);
    EXPECT_GT(host::script::SwapCount(), swaps);
    EXPECT_EQ(puzzleLevel, 16);
}

TEST_F(PlayFrameTest, ClearingTheLastLevelShowsTheClosingScreen) {
    gameMode = GameMode::Puzzle;
    puzzleLevel = 15;
    host::script::SetLeftButton(true); // the screen ends at its first test
    ArmSounds();
    EvaluateBoard();
    host::script::SetLeftButton(false);
    EXPECT_EQ(puzzleLevel, 16);
    EXPECT_EQ(gameOver, 1);
    EXPECT_TRUE(Played(levelupSound));
    // It does not come back on the frames that follow: a play frame ends no frame of its
    // own, so a swap means the closing screen ran again (the button then ends it).
    ticking = true;
    const int swaps = host::script::SwapCount();
    host::script::SetKeyPoll([swaps] {
        if (host::script::SwapCount() > swaps)
            host::script::SetLeftButton(true);
    });
    for (int frame = 0; frame < 10; ++frame)
        Frame();
    host::script::SetKeyPoll(nullptr);
    host::script::SetLeftButton(false);
    EXPECT_EQ(host::script::SwapCount(), swaps);
    EXPECT_EQ(puzzleLevel, 16);
    EXPECT_EQ(gameOver, 1);
}

TEST_F(PlayFrameTest, ALevelClearedWhileTheBoardTurnsIsReplacedAndTheTurnGoesOn) {
    WriteLevel(2, "1 1 1 1 1 1 1 1 0");
    gameMode = GameMode::Puzzle;
    puzzleLevel = 1;
    movesLeft = 0;
    gameSpeed = 5;
    SetGrid({".........", ".........", ".........", ".........", ".........", ".........",
             ".........", ".........", "bbb......"});
    turnState = TurnState::Clockwise;
    boardAngle = -10.0f;
    boardZoom = 0.7f;
    Frame();
    EXPECT_EQ(clearing, 1) << "the board is evaluated while it turns";
    int frames = 1;
    while (puzzleLevel == 1 && frames < 60) {
        Frame();
        ++frames;
    }
    ASSERT_EQ(puzzleLevel, 2);
    EXPECT_EQ(turnState, TurnState::Clockwise);
    EXPECT_EQ(grid[8][0], 1) << "the new level stands as its file says until the turn ends";
    while (turnState != TurnState::Rest && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(grid[8][8], 1) << "the turn rearranges the new level's board";
}

TEST_F(PlayFrameTest, LeavingForTheMenuFadesThePlayScreenOut) {
    gameMode = GameMode::Score;
    FullBoardWithoutLines();
    Frame();
    ticking = true;
    mouseClicked = 1;
    hoveredButton = 3;
    const int swaps = host::script::SwapCount();
    ArmSounds();
    HandlePlayClicks();
    EXPECT_EQ(screenState, ScreenState::Menu);
    EXPECT_GE(host::script::SwapCount() - swaps, 40) << "the fade draws its own frames";
    EXPECT_TRUE(Played(clickSound));
    EXPECT_TRUE(Played(turnSound));
}

} // namespace
} // namespace board_test
