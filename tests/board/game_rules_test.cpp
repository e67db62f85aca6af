// The board's game state on the scripted host: new boards and level files, the evaluation's
// end tests and scoring, the costs and floors of turns and slides, and the quarter turn.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "game/board.h"
#include "game/entry.h"
#include "game/evaluate.h"
#include "game/moves.h"
#include "game/options.h"
#include "game/play_frame.h"
#include "game/screens.h"
#include "game/sound_set.h"
#include "host/script.h"
#include "tests/board/board_fixture.h"

namespace board_test {
namespace {

using SetupTest = BoardTest;

// Drives the game's rules by setting its global state, calling one rule function and reading the
// globals back. The three test names are aliases of BoardTest, whose SetUp resets the state to an
// empty puzzle board and puts silent probes in place of the sound effects. A test calls ArmSounds
// before the action so that Played reports only what that action started. The clock stands still
// unless a test changes `now`, so timed steps are exact. The grid is indexed column first, then
// row, with row 0 at the top.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST_F(SetupTest, PuzzleLevelReadsItsFileAndAllowsAsManyMovesAsItsNumber) {
    // Even values are balls, v / 2 + 1 giving the colour, so 0 to 14 become 1 to 8; the value 1 is
    // an empty cell. Each of the nine lines thus fills columns 0 to 7 and leaves column 8 empty.
    WriteLevel(10, Repeat("0 2 4 6 8 10 12 14 1\n", 9));
    gameMode = GameMode::Puzzle;
    puzzleLevel = 10;
    difficulty = 3;
    // Left over from an earlier game: the end marks and the sliding row have to be cleared by
    // SetupBoard, unlike the animation values set further down.
    gameOver = wellDone = 1;
    slideLeftRow = 4;
    // Running animations go on over the new board.
    clearing = 1;
    animStep = 2;
    dropOffset = 7;
    turnState = TurnState::Clockwise;
    boardAngle = -30.0f;
    SetupBoard();
    EXPECT_EQ(clearing, 1);
    EXPECT_EQ(animStep, 2);
    EXPECT_EQ(dropOffset, 7);
    EXPECT_EQ(turnState, TurnState::Clockwise);
    EXPECT_EQ(boardAngle, -30.0f);
    // The balls still to drop follow the difficulty at 50 a step: 3 gives 150 here, and 2 gives
    // 100 in the timed and score games.
    EXPECT_EQ(ballsLeft, 150);
    EXPECT_EQ(movesLeft, 10);
    EXPECT_EQ(gameOver, 0);
    EXPECT_EQ(wellDone, 0);
    EXPECT_EQ(slideLeftRow, -1);
    EXPECT_EQ(slideRightRow, -1);
    EXPECT_EQ(levelMissing, 0);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(grid[c][r], c + 1);
        EXPECT_EQ(grid[8][r], CELL_EMPTY);
    }
}

TEST_F(SetupTest, LevelNamesCarryTheLeadingZeroBeforeEveryNumber) {
    char name[32];
    FormatLevelFileName(name, 1);
    EXPECT_STREQ(name, "gfx\\level01.dat");
    // The zero is a fixed part of the name and not padding to two digits, so level 15 needs a file
    // called level015.dat.
    FormatLevelFileName(name, 15);
    EXPECT_STREQ(name, "gfx\\level015.dat");
}

TEST_F(SetupTest, AMissingLevelFileIsReportedAndEndsTheGameInsteadOfCountingAsDone) {
    gameMode = GameMode::Puzzle;
    puzzleLevel = 3;
    // Balls from an earlier board, to show that a failed load still wipes the grid. An emptied
    // puzzle normally moves on to the next level, so the missing file must set gameOver instead.
    SetGrid({"aaa"});
    SetupBoard();
    EXPECT_EQ(levelMissing, 1);
    EXPECT_EQ(gameOver, 1);
    EXPECT_EQ(CountColour(1), 0);
    ASSERT_EQ(host::script::MessageBoxes().size(), 1u);
    EXPECT_NE(host::script::MessageBoxes()[0].second.find("level03.dat"), std::string::npos);
    // A level that is there again clears the mark.
    WriteLevel(3, "0 0 2");
    SetupBoard();
    EXPECT_EQ(levelMissing, 0);
    EXPECT_EQ(gameOver, 0);
}

TEST_F(SetupTest, TimedAndScoreGamesStartFullWithTenMinutes) {
    for (GameMode mode : {GameMode::Timed, GameMode::Score}) {
        gameMode = mode;
        // The score and time set next are leftovers; both modes must replace both, whichever of
        // the two the mode is played for. Puzzle mode, tested below, leaves them as they are.
        difficulty = 2;
        score = 40;
        timeLeft = 3;
        SetupBoard();
        EXPECT_EQ(score, 0);
        EXPECT_EQ(timeLeft, 600);
        EXPECT_EQ(ballsLeft, 100);
        EXPECT_EQ(CountColour(CELL_EMPTY), 0);
    }
}

TEST_F(SetupTest, PuzzleModeKeepsScoreAndClock) {
    WriteLevel(1, "0 0 0");
    gameMode = GameMode::Puzzle;
    score = 12;
    timeLeft = 7;
    SetupBoard();
    EXPECT_EQ(score, 12);
    EXPECT_EQ(timeLeft, 7);
}

using EvaluateTest = BoardTest;

TEST_F(EvaluateTest, ALineStartsTheClearAndScoresInEveryMode) {
    for (GameMode mode : {GameMode::Timed, GameMode::Score, GameMode::Puzzle}) {
        gameMode = mode;
        movesLeft = 3;
        timeLeft = 100;
        score = 0;
        clearing = 0;
        animStep = 9;
        // An odd clock value and a used animStep show that starting a clear stamps slideTimer from
        // the clock and restarts the animation at 0.
        now = 5555;
        SetGrid({".........", ".........", ".........", ".........", ".........", ".........",
                 ".........", "b..c.....", "aaaabbccc"});
        ArmSounds();
        EvaluateBoard();
        EXPECT_EQ(clearing, 1);
        EXPECT_EQ(animStep, 0);
        EXPECT_EQ(slideTimer, 5555u);
        EXPECT_TRUE(Played(clearSound));
        EXPECT_EQ(score, 24 + 6);
        // The line of four adds 12 seconds and the line of three adds 3. Both bonuses, score and
        // time, are given in every mode, even where the mode does not play for them.
        EXPECT_EQ(timeLeft, 100 + 12 + 3);
        // Four a's and three c's are marked. The b's number three as well, but one of them lies
        // apart from the other two, so they form no line and keep their colour.
        EXPECT_EQ(CountColour(CELL_CLEARING), 7);
        EXPECT_EQ(CountColour(2), 3);
    }
}

TEST_F(EvaluateTest, TimeOutEndsTheGameButLinesStillClear) {
    gameMode = GameMode::Timed;
    prefOnlineScores = 1;
    timeLeft = 0;
    SetGrid({"aaa"});
    EvaluateBoard();
    EXPECT_EQ(gameOver, 1);
    EXPECT_EQ(clearing, 1) << "the lines of a timed-out board are still found";
    // The line's bonus lifts the clock above zero again, yet gameOver stays set: running out of
    // time is not undone by a late line.
    EXPECT_EQ(timeLeft, 3);
}

TEST_F(EvaluateTest, NoColourWithThreeBallsEndsTimedAndScoreGames) {
    for (GameMode mode : {GameMode::Timed, GameMode::Score}) {
        gameMode = mode;
        gameOver = 0;
        timeLeft = 50;
        // Two each of a, b and black: no colour can form a line of three any more, however the
        // board is turned or slid.
        SetGrid({"ab.ab..kk"});
        EvaluateBoard();
        EXPECT_EQ(gameOver, 1);
    }
    gameMode = GameMode::Puzzle;
    gameOver = 0;
    movesLeft = 1;
    // Evaluates the same board that the loop left behind, so only the mode and the move left make
    // the difference.
    EvaluateBoard();
    EXPECT_EQ(gameOver, 0) << "a puzzle with moves left goes on";
}

TEST_F(EvaluateTest, WellDoneComesOncePerGame) {
    gameMode = GameMode::Score;
    ballsLeft = 0;
    // Three balls of each colour, no line.
    SetGrid({"abcdefgk.", "bcdefgka.", "cdefgkab."});
    ArmSounds();
    EvaluateBoard();
    EXPECT_EQ(wellDone, 1);
    EXPECT_TRUE(Played(levelupSound));
    ArmSounds();
    // The same board and the same conditions again: wellDone is already 1, and that alone keeps
    // the sound from playing twice.
    EvaluateBoard();
    EXPECT_FALSE(Played(levelupSound));
    EXPECT_EQ(gameOver, 0);
    // Balls still to drop hold it back, and so do the puzzle mode and a game that is over.
    struct Case {
        GameMode mode;
        int16_t balls;
        uint8_t over;
    };
    const Case cases[] = {
        {GameMode::Score, 1, 0}, {GameMode::Puzzle, 0, 0}, {GameMode::Timed, 0, 1}};
    for (const Case& c : cases) {
        gameMode = c.mode;
        ballsLeft = c.balls;
        gameOver = c.over;
        movesLeft = 5;
        timeLeft = 100;
        // Cleared for each case, since a mark left at 1 would suppress the sound by itself and
        // hide the condition being tested. The moves and time set above likewise keep other end
        // rules out of the way.
        wellDone = 0;
        ArmSounds();
        EvaluateBoard();
        EXPECT_EQ(wellDone, 0) << static_cast<int>(c.mode);
        EXPECT_FALSE(Played(levelupSound)) << static_cast<int>(c.mode);
    }
}

TEST_F(EvaluateTest, AnEmptiedPuzzleLoadsTheNextLevelEvenWhenOutOfMoves) {
    WriteLevel(2, "0 2 0 2 1 1 1 1 1\n2 0 2 0");
    gameMode = GameMode::Puzzle;
    puzzleLevel = 1;
    movesLeft = 0;
    gameOver = 1;
    // The grid is still empty from SetUp, which in puzzle mode counts as solved. That has to be
    // decided before the out-of-moves rule, or a puzzle solved with its last move would be lost.
    ArmSounds();
    EvaluateBoard();
    EXPECT_EQ(puzzleLevel, 2);
    EXPECT_TRUE(Played(levelupSound));
    EXPECT_EQ(movesLeft, 2);
    EXPECT_EQ(gameOver, 0);
    EXPECT_EQ(grid[0][0], 1);
    EXPECT_EQ(grid[1][0], 2);
    EXPECT_EQ(grid[3][1], 1);
    // The file holds 13 values for 81 cells. Its eight even values become balls, and the cells
    // past the end of the file stay empty, as do those given as 1.
    EXPECT_EQ(CountColour(CELL_EMPTY), 81 - 8);
}

// The board with `bottom` as its bottom row, everything above it empty.
void SetBottomRow(const std::string& bottom) {
    // Eight empty rows push the text down to row 8, where nothing lies beneath the balls and they
    // count as settled. Rows passed straight to SetGrid start at the top and would still have to
    // fall.
    std::vector<std::string> rows(8, ".........");
    rows.push_back(bottom);
    SetGrid(rows);
}

// One board after another gives a single reason to wait, and the last has none. Ending too early
// would rob the player of a line that the last move is still bringing about.
TEST_F(EvaluateTest, OutOfMovesEndsASettledPuzzleOnly) {
    gameMode = GameMode::Puzzle;
    movesLeft = 0;
    SetBottomRow("ab.a");
    slideLeftRow = 2;
    EvaluateBoard();
    EXPECT_EQ(gameOver, 0) << "a row still slides";
    slideLeftRow = -1;
    dropOffset = 3;
    EvaluateBoard();
    EXPECT_EQ(gameOver, 0) << "a fall runs";
    dropOffset = 0;
    SetGrid({"b", "a"});
    EvaluateBoard();
    EXPECT_EQ(gameOver, 0) << "a ball is about to fall";
    SetBottomRow("aaab");
    EvaluateBoard();
    EXPECT_EQ(gameOver, 0) << "the last move made a line that now clears";
    // The line found above started a clear, and no animation step runs here to finish it, so it is
    // ended by hand before the final check.
    clearing = 0;
    SetBottomRow("ab.a");
    EvaluateBoard();
    EXPECT_EQ(gameOver, 1);
}

using MovesTest = BoardTest;

// The left button is down when a click is handled and comes up once the game has read it three
// times; Reads() tells how often it was read, so 0 means the click did not wait for the release.
class HeldButton {
  public:
    // The poll callback holds a pointer to this object. Releasing the button on the third read is
    // what ends a loop that waits for the release; with the button held for good, such a loop
    // would never return.
    HeldButton() {
        host::script::SetLeftButton(true);
        host::script::SetKeyPoll([this] {
            if (++reads_ == 3)
                host::script::SetLeftButton(false);
        });
    }
    ~HeldButton() {
        // The callback is unhooked first, as it must not be called once the object is gone. The
        // button is then put up, because a click that did not wait leaves it down.
        host::script::SetKeyPoll(nullptr);
        host::script::SetLeftButton(false);
    }
    int Reads() const { return reads_; }

  private:
    int reads_ = 0;
};

struct TurnCase {
    GameMode mode;
    int16_t score;
    int16_t timeLeft;
    int16_t moves;
    bool turns;
};

TEST_F(MovesTest, TurnsStartOnlyWhenTheModeCanPay) {
    // The pairs sit on either side of each limit. A timed game needs more than 25 seconds, so 25
    // is refused and 26 turns; a score game needs at least 10 points; a puzzle needs one move.
    const TurnCase cases[] = {
        {GameMode::Timed, 0, 25, 0, false},  {GameMode::Timed, 0, 26, 0, true},
        {GameMode::Score, 9, 100, 0, false}, {GameMode::Score, 10, 100, 0, true},
        {GameMode::Puzzle, 0, 0, 0, false},  {GameMode::Puzzle, 0, 0, 1, true},
    };
    for (const TurnCase& turn : cases) {
        gameMode = turn.mode;
        score = turn.score;
        timeLeft = turn.timeLeft;
        movesLeft = turn.moves;
        turnState = TurnState::Rest;
        // A value no turn starts from, so that the check for 1.0 below proves the click itself
        // resets the zoom.
        boardZoom = 0.5f;
        clearing = 1; // a running clear holds no turn back
        ArmSounds();
        const HeldButton button;
        ClickTurn(TurnState::Clockwise);
        const std::string name = "mode " + std::to_string(static_cast<int>(turn.mode));
        EXPECT_GE(button.Reads(), 3) << name << ": a turn click, refused or not, waits";
        EXPECT_EQ(turnState == TurnState::Clockwise, turn.turns) << name;
        EXPECT_EQ(Played(turnSound), turn.turns) << name;
        if (turn.turns) {
            EXPECT_EQ(boardZoom, 1.0f);
            EXPECT_EQ(boardAngle, 0.0f);
        }
        if (turn.mode == GameMode::Puzzle) {
            // Holds for both puzzle rows: the refused click leaves 0 at 0, and the accepted one
            // takes 1 to 0. Time and score are not taken here but drained while the board turns.
            EXPECT_EQ(movesLeft, 0) << "the move is taken at the click";
        }
    }
}

TEST_F(MovesTest, NoTurnAfterTheGameOrWhileAFallRuns) {
    gameMode = GameMode::Timed;
    timeLeft = 500;
    gameOver = 1;
    ArmSounds();
    {
        const HeldButton button;
        ClickTurn(TurnState::CounterClockwise);
        // This differs from a turn the player cannot pay for, which is refused but still waits for
        // the button to come up.
        EXPECT_EQ(button.Reads(), 0) << "after the game a turn click does not wait";
    }
    EXPECT_EQ(turnState, TurnState::Rest);
    EXPECT_FALSE(Played(turnSound));
    gameOver = 0;
    dropOffset = 5;
    ClickTurn(TurnState::CounterClockwise);
    EXPECT_EQ(turnState, TurnState::Rest);
}

// Runs a whole quarter turn at 30 ms a frame; returns the zoom of every frame.
std::vector<float> RunTurn(uint32_t& now) {
    std::vector<float> zooms;
    // The turn ends by itself when turnState returns to Rest; the cap of 200 frames only keeps a
    // turn that never ends from hanging the test. `now` is the fixture's own clock, passed by
    // reference so that the game sees it move.
    while (turnState != TurnState::Rest && zooms.size() < 200) {
        now += 30;
        StepRotation();
        zooms.push_back(boardZoom);
    }
    return zooms;
}

TEST_F(MovesTest, TheTurnDrainsTheClockButNeverBelowItsFloor) {
    gameMode = GameMode::Timed;
    gameSpeed = 3;
    timeLeft = 26;
    ClickTurn(TurnState::Clockwise);
    ASSERT_EQ(turnState, TurnState::Clockwise);
    // The floor is fixed at the click as 26 - 25 = 1. At speed 3 a tick needs more than 75 ms, so
    // it comes on every third 30 ms frame, about 30 times in 90 frames. Without the floor the
    // clock would run below zero.
    EXPECT_EQ(timeFloor, 1);
    const std::vector<float> zooms = RunTurn(now);
    ASSERT_EQ(zooms.size(), 90u);
    EXPECT_EQ(timeLeft, 1);
    // The zoom shrinks by 0.03 a frame: after 13 frames it is 1 - 0.39 = 0.61, and the 14th is
    // held at 0.6 instead of 0.58. It grows again over the last 14 frames, from 0.63 to 0.99, and
    // the final step is held at 1 instead of 1.02.
    EXPECT_NEAR(zooms[0], 0.97f, 1e-4);
    EXPECT_NEAR(zooms[12], 0.61f, 1e-4);
    EXPECT_NEAR(zooms[13], 0.6f, 1e-4);
    EXPECT_NEAR(zooms[75], 0.6f, 1e-4);
    EXPECT_NEAR(zooms[76], 0.63f, 1e-4);
    EXPECT_NEAR(zooms[88], 0.99f, 1e-4);
    EXPECT_EQ(zooms[89], 1.0f);
    EXPECT_EQ(boardAngle, 0.0f);
}

TEST_F(MovesTest, TheTurnDrainsTheScoreToItsFloorAtOneUnitPerTick) {
    gameMode = GameMode::Score;
    gameSpeed = 5; // a tick when more than 25 ms have passed
    score = 30;
    ClickTurn(TurnState::CounterClockwise);
    ASSERT_EQ(turnState, TurnState::CounterClockwise);
    // A turn costs at most 10 points, so the floor is 30 - 10 = 20. At this speed each 30 ms frame
    // is a tick, and the 90 frames would take far more than that.
    EXPECT_EQ(scoreFloor, 20);
    now += 30;
    StepRotation();
    EXPECT_EQ(score, 29);
    StepRotation(); // no time has passed: no tick
    EXPECT_EQ(score, 29);
    RunTurn(now);
    EXPECT_EQ(score, 20);
    // A score of 10 may drain to 0 and no lower.
    score = 10;
    ClickTurn(TurnState::Clockwise);
    RunTurn(now);
    EXPECT_EQ(score, 0);
}

TEST_F(MovesTest, TheTurnsCostTicksOnlyOnceMoreThanItsIntervalHasPassed) {
    gameMode = GameMode::Score;
    gameSpeed = 3; // (6 - 3) x 25 = 75 ms a tick
    score = 30;
    ClickTurn(TurnState::Clockwise);
    ASSERT_EQ(turnState, TurnState::Clockwise);
    // Long enough to force a tick wherever the timer stood before. The long gap costs one unit and
    // not one for each 75 ms in it, and the interval then starts afresh from this moment.
    now += 1000;
    StepRotation(); // a tick, which restarts the interval
    ASSERT_EQ(score, 29);
    now += 75;
    StepRotation();
    EXPECT_EQ(score, 29) << "75 ms is not more than the interval";
    now += 1;
    StepRotation();
    EXPECT_EQ(score, 28);
}

TEST_F(MovesTest, QuarterTurnsRearrangeTheBoardWhenTheyEnd) {
    gameMode = GameMode::Puzzle;
    // One move for each of the two turns, both taken at the click.
    movesLeft = 2;
    SetGrid({"........c", ".........", ".........", ".........", ".........", ".........",
             ".........", ".........", "a........"});
    ClickTurn(TurnState::Clockwise);
    RunTurn(now);
    EXPECT_EQ(grid[0][0], 1) << "bottom left goes to top left";
    EXPECT_EQ(grid[8][8], 3) << "top right goes to bottom right";
    ClickTurn(TurnState::CounterClockwise);
    std::vector<float> zooms = RunTurn(now);
    EXPECT_EQ(zooms.size(), 90u);
    // The counter-clockwise turn undoes the first one, so both balls are back in the corners they
    // started from.
    EXPECT_EQ(grid[0][8], 1);
    EXPECT_EQ(grid[8][0], 3);
    EXPECT_EQ(movesLeft, 0);
}

// The board's state before the click and whether the slide should happen. `otherRow` goes into
// slideRightRow, where -1 means that no row slides. `clear` has a default, so only the case that
// needs a running clear names it.
struct SlideCase {
    const char* what;
    GameMode mode;
    int16_t moves;
    int16_t drop;
    int16_t otherRow;
    uint8_t over;
    bool slides;
    uint8_t clear = 0;
};

TEST_F(MovesTest, SlidesHappenOnlyOnAFreeBoard) {
    const SlideCase cases[] = {
        {"free", GameMode::Timed, 0, 0, -1, 0, true},
        {"puzzle with a move", GameMode::Puzzle, 1, 0, -1, 0, true},
        {"puzzle without moves", GameMode::Puzzle, 0, 0, -1, 0, false},
        {"a fall runs", GameMode::Timed, 0, 1, -1, 0, false},
        {"another row slides", GameMode::Timed, 0, 0, 3, 0, false},
        {"game over", GameMode::Score, 0, 0, -1, 1, false},
        {"a clear runs", GameMode::Timed, 0, 0, -1, 0, true, 1},
    };
    for (const SlideCase& slide : cases) {
        gameMode = slide.mode;
        movesLeft = slide.moves;
        dropOffset = slide.drop;
        slideLeftRow = -1;
        slideRightRow = slide.otherRow;
        gameOver = slide.over;
        clearing = slide.clear;
        // A leftover step count, and the clock is moved on below, so that the restarted animation
        // and the new timer stamp can be told from old values.
        animStep = 20;
        SetGrid({".........", ".........", ".........", ".........", "abcdefgk."});
        if (slide.clear != 0)
            grid[1][4] = CELL_CLEARING;
        ArmSounds();
        now += 100;
        const HeldButton button;
        ClickSlide(4, true);
        // A refused slide returns at once, whereas a refused turn during the game waits for the
        // release.
        EXPECT_EQ(button.Reads() > 0, slide.slides) << slide.what << ": only a slide waits";
        EXPECT_EQ(slideLeftRow == 4, slide.slides) << slide.what;
        const int16_t second = slide.clear != 0 ? CELL_CLEARING : 2; // a marked cell moves too
        EXPECT_EQ(grid[0][4] == second, slide.slides) << slide.what;
        EXPECT_EQ(Played(moveSound), slide.slides) << slide.what;
        if (slide.slides) {
            EXPECT_EQ(animStep, 0);
            EXPECT_EQ(slideTimer, now);
            // The row wraps around: the a pushed out at column 0 comes back in at column 8, and b
            // takes column 0. The grid already holds the final order at the click, while
            // slideLeftRow marks the row as still moving.
            EXPECT_EQ(grid[8][4], 1);
        }
        if (slide.mode == GameMode::Puzzle && slide.slides) {
            EXPECT_EQ(movesLeft, 0);
        }
    }
}

TEST_F(MovesTest, ScoreModeSlidesCostAUnitButNeverGoBelowZero) {
    gameMode = GameMode::Score;
    score = 0;
    SetGrid({".........", "abcdefgk."});
    // At zero points the slide still happens and is free, unlike a turn, which is refused below
    // 10. Sliding right brings the empty last cell around to column 0 and moves a to column 1.
    ClickSlide(1, false);
    EXPECT_EQ(slideRightRow, 1);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(grid[0][1], CELL_EMPTY);
    EXPECT_EQ(grid[1][1], 1);
    // Ends the first slide by hand, since a row still sliding would block the next click.
    slideRightRow = -1;
    score = 7;
    ClickSlide(1, false);
    EXPECT_EQ(score, 6);
    // After the first slide black stands in column 8, so the second one wraps it around to column
    // 0.
    EXPECT_EQ(grid[0][1], BALL_BLACK);
}

TEST_F(MovesTest, WhileTheBoardTurnsEveryPlayButtonIsDead) {
    gameMode = GameMode::Timed;
    timeLeft = 100;
    mouseClicked = 1;
    SetGrid({".........", "abcdefgk."});
    turnState = TurnState::Clockwise;
    boardReady = 1;
    // Buttons 2 and 18 are used again below with the board at rest, where they do act. That shows
    // it is the turn, and not the setup, that makes them dead here.
    for (int16_t button : {2, 3, 6, 7, 9, 18}) {
        hoveredButton = button;
        HandlePlayClicks();
    }
    EXPECT_EQ(boardReady, 1);
    EXPECT_EQ(screenState == ScreenState::Menu, false);
    EXPECT_EQ(slideLeftRow, -1);
    EXPECT_EQ(slideRightRow, -1);
    EXPECT_EQ(grid[0][1], 1);
    turnState = TurnState::Rest;
    now = 4242;
    hoveredButton = 2;
    ArmSounds();
    HandlePlayClicks();
    // Button 2 clears boardReady, asking for a new board, and stamps blinkTimer from the clock.
    EXPECT_EQ(boardReady, 0);
    EXPECT_EQ(blinkTimer, 4242u);
    EXPECT_TRUE(Played(swirlSound));
    hoveredButton = 10; // row 2 left
    HandlePlayClicks();
    EXPECT_EQ(slideLeftRow, 2);
    // Without this the left slide would still count as running and the right slide below would be
    // refused.
    slideLeftRow = -1;
    hoveredButton = 18; // row 1 right
    HandlePlayClicks();
    EXPECT_EQ(slideRightRow, 1);
    EXPECT_EQ(grid[0][1], CELL_EMPTY);
}

} // namespace
} // namespace board_test
