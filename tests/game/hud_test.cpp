// The heads-up display: clock, counters, option bars, hints, praise, mode panels and tutorial,
// drawn by the real engine and checked against a reference composed from the pictures.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/graphics/font.h"
#include "engine/graphics/graphic.h"
#include "game/board.h"
#include "game/entry.h"
#include "game/glyph_tables.h"
#include "game/hud.h"
#include "game/moves.h"
#include "game/options.h"
#include "game/screens.h"
#include "game/sound_set.h"
#include "host/script.h"
#include "tests/game/reference_screen.h"
#include "tests/game/shell_fixture.h"

using shell_test::Canvas;
using shell_test::Picture;
using shell_test::ReadPicture;
using shell_test::ShellTest;

namespace {

// Two allowances work together: this one goes into each CountDifferences call, and the checks then
// still accept a few differing pixels in the count that comes back.
constexpr int kTolerance = 4;
constexpr int kHintY[4] = {415, 430, 445, 460};

using Lines = std::vector<std::pair<int, std::string>>;

struct Region {
    int x1;
    int y1;
    int x2;
    int y2;
};
// DrawHud draws the whole display, while most tests compose only the part they are about. These
// rectangles keep a comparison to that part; anything else on the screen would count as a
// difference.
constexpr Region kHintArea = {150, 410, 640, 480};
constexpr Region kModePanel = {0, 0, 150, 105};
constexpr Region kCounter = {270, 20, 520, 55};
constexpr Region kSfxBar = {20, 145, 150, 172};
constexpr Region kMusicBar = {20, 195, 150, 222};
constexpr Region kSpeedBar = {20, 245, 150, 270};

// Brings the real game to the play screen, then sets the game's globals by hand. A test changes
// the globals it cares about, renders one frame, composes the same area on an empty Canvas and
// compares the two.
class HudTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The settings file has to be there before the game starts.
        WriteFile("prefs", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        ASSERT_TRUE(StartGameToMenu());
        screenState = ScreenState::Play;
        // Runs before the values below are set, so that whatever entering the screen does to them
        // is overwritten.
        EnterState();
        frozen = true;
        gameMode = GameMode::Timed;
        gameOver = 0;
        wellDone = 0;
        ballsLeft = 50;
        movesLeft = 3;
        score = 0;
        puzzleLevel = 1;
        timeLeft = 600;
        // A tick needs more than 1000 ms since clockTimer, so with this stamp a frame leaves
        // timeLeft alone until a test moves now or the timer.
        clockTimer = now;
        hoveredButton = 0;
        // x = 640 lies right of the options, counter and board areas, so no area hint shows unless
        // a test moves the pointer.
        Point(640, 0);
        // The references are composed from the pictures the game itself has loaded. This must come
        // after EnterState, because image slot 6 belongs to the play screen.
        font_ = ReadPicture(bigFont->GetPicture());
        small_ = ReadPicture(smallFont->GetPicture());
        play_ = ReadPicture(imageSlots[6].picture);
    }
    // One display frame on a cleared screen.
    Canvas RenderHud() {
        ZGraphic::SetCamera(0, 0, 0, 1.0f, true);
        // Drawing also changes state: it ticks the timed clock, flips the tutorial's blink phase,
        // ends the tutorial and samples the pointer. Each call therefore counts as one frame, and
        // calling it twice is not the same as looking twice.
        DrawHud();
        return Canvas::BackBuffer();
    }
    // Lines that are not listed leave their row bare, so an empty list gives an empty area, and
    // the comparison then demands that no hint is drawn.
    void Hints(Canvas& canvas, const Lines& lines) {
        for (const auto& [line, text] : lines)
            canvas.TextCentred(small_, smallFontGlyphs, text, 150, 640, kHintY[line - 1]);
    }
    int Differences(const Canvas& shown, const Canvas& expected, Region r) {
        return shell_test::CountDifferences(shown, expected, kTolerance, r.x1, r.y1, r.x2, r.y2);
    }
    void ExpectRegion(const Canvas& shown, const Canvas& expected, Region r,
                      const std::string& what) {
        // Up to 10 differing pixels pass. Beyond that the test fails but goes on, and both
        // pictures are saved for a look; what becomes part of their file names, so it has to be
        // usable there.
        int differences = Differences(shown, expected, r);
        EXPECT_LE(differences, 10) << what;
        if (differences > 10) {
            shown.SavePpm("hud_" + what + "_shown.ppm");
            expected.SavePpm("hud_" + what + "_expected.ppm");
        }
    }
    // The panel's text centred between 0 and 150 starts at x.
    void ModePanel(Canvas& canvas, GameMode mode, const std::string& text, int x) {
        // The modes count from 1, hence the - 1: Timed takes its panel at x = 1, Score at 152 and
        // Puzzle at 303 of the font picture. Each piece is 150 x 105, which is the size of
        // kModePanel.
        const int left[] = {1, 152, 303};
        int l = left[static_cast<int>(mode) - 1];
        canvas.Opaque(font_, l, 87, l + 150, 192, 0, 0);
        canvas.Text(font_, bigFontGlyphs, text, x, 74);
    }
    Picture font_;
    Picture small_;
    Picture play_;
};

// ---- Hints -------------------------------------------------------------------------------

const Lines kTutorialHint = {{1, "Click this button to view a quick tutorial."},
                             {2, "Remember that there's also a detailed help HTML"},
                             {3, "page that you can find in the installation folder."}};
// What button 2 resets depends on the mode, so there is one text for each. The comparison is by
// pixels, so all the texts here have to match the game's letter for letter, blanks included.
const Lines kRestartTimed = {{1, "Click this button to restart the current game type."},
                             {2, "Your time will be reset to zero and the board will"},
                             {3, "be filled with random balls again."}};
const Lines kRestartScore = {{1, "Click this button to restart the current game type."},
                             {2, "Your score will be reset to zero and the board will"},
                             {3, "be filled with random balls again."}};
const Lines kRestartPuzzle = {{1, "Click this button to restart the current game type."},
                              {2, "Your moves left will be reset to default"},
                              {3, "and you can start the puzzle again."}};
const Lines kMenuHint = {{1, "Click this button to quit the current game and go"},
                         {2, "back to the main menu"}};
const Lines kTurnTimed = {{1, "Use the spin buttons to rotate the whole board"},
                          {2, "clockwise or counterclockwise. But be careful, each time"},
                          {3, "you use it, you lose 25 seconds from your time."},
                          {4, "If you don't have 25 seconds left you can't use it."}};
const Lines kTurnScore = {{1, "Use the spin buttons to rotate the whole board"},
                          {2, "clockwise or counterclockwise. But be careful, each time"},
                          {3, "you use it, you lose 100 points."},
                          {4, "If you don't have enough point you can't use it."}};
const Lines kTurnPuzzle = {{1, "Use the spin buttons to rotate the whole board"},
                           {2, "clockwise or counterclockwise. But be careful, each time"},
                           {3, "you use it, it counts as a move."}};
// For the arrows beside the rows; the table below tries ids from 8 to 25 for them.
const Lines kSlideTimed = {{1, "Use the left and right button to slide the balls"},
                           {2, "along the selected row."}};
const Lines kSlideScore = {{1, "Use the left and right button to slide the balls"},
                           {2, "along the selected row."},
                           {3, "For every click, your score is decreased by 10 points."}};
const Lines kSlidePuzzle = {{1, "Use the left and right button to slide the balls"},
                            {2, "along the selected row."},
                            {3, "Every moves is counted in puzzle mode."}};
const Lines kOptionsArea = {{1, "Click on the Sound Effects or Music volume bar to"},
                            {2, "adjust the sound volume."},
                            {3, "Click on the Game Speed bar to make the game run"},
                            {4, "faster or slower."}};
const Lines kCounterPuzzle = {{1, "This is the number of moves left."},
                              {2, "If you don't clear the board within this number"},
                              {3, "you've to restart the level again using the "},
                              {4, "restart button on the left."}};
const Lines kCounterBalls = {{1, "This is the number of balls left that will popup"},
                             {2, "and fall down from the top line each time you "},
                             {3, "clear 3 balls. They will require that you clear"},
                             {4, "the board a bit before they appear."}};
const Lines kBoardTimed = {{1, "Align 3 or more balls of same color to clear them."},
                           {2, "As you clear the table, you earn more time to play."},
                           {3, "Try to make the best time using all the balls left."},
                           {4, "New balls will come down from the top regularly."}};
const Lines kBoardScore = {{1, "Align 3 or more balls of same color to clear them."},
                           {2, "Clearing balls gives you points: if you clear more than"},
                           {3, "3 at time you get awarded some extra points."},
                           {4, "Black ones give you triple points!"}};
// Takes the place of kBoardTimed and kBoardScore while wellDone is set and the game is not over.
const Lines kBoardWellDone = {{1, "WELL DONE!!"},
                              {2, "Now get rid of the remaining matching balls."},
                              {3, "The game will end when there are no more 3 balls"},
                              {4, "of the same color to align."}};
const Lines kBoardPuzzle = {{1, "Align 3 or more balls of same color to clear them."},
                            {2, "In the puzzle mode, you have to clear all the board"},
                            {3, "within the maximum number of moves allowed."},
                            {4, "Think carefully before you click!"}};

// With hovered at 0 the position x, y decides which hint shows; with a button id the button
// decides. The pure button cases park the pointer at (640, 0), outside the hint areas. Empty lines
// mean that nothing may show.
struct HintCase {
    const char* name;
    GameMode mode;
    int16_t hovered;
    int x;
    int y;
    uint8_t over;
    uint8_t done;
    Lines lines;
};

// Cases print as their names in test listings.
void PrintTo(const HintCase& c, std::ostream* os) {
    *os << c.name;
}

class HintTest : public HudTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintTest, ShowsExactlyTheTableLines) {
    const HintCase& c = GetParam();
    // The globals are set directly and no input pass runs, so hoveredButton reaches the frame just
    // as the case gives it.
    gameMode = c.mode;
    hoveredButton = c.hovered;
    gameOver = c.over;
    wellDone = c.done;
    Point(c.x, c.y);
    Canvas shown = RenderHud();
    Canvas expected;
    Hints(expected, c.lines);
    // The whole hint area is compared, so a line too many fails as surely as a missing one.
    ExpectRegion(shown, expected, kHintArea, c.name);
}

constexpr GameMode kT = GameMode::Timed;
constexpr GameMode kS = GameMode::Score;
constexpr GameMode kP = GameMode::Puzzle;

// The area bounds are strict: options 15 < x < 150 and 110 < y < 300, counter 270 < x < 500 and 10
// < y < 50, board 150 < x < 600 and 110 < y < 400. The corner cases sit one pixel inside, such as
// (16, 111), and the edge cases right on a bound, such as x = 150. A hovered button beats the area
// beneath the pointer. Once the game is over the board hint goes in the timed and score modes but
// stays in puzzle mode.
INSTANTIATE_TEST_SUITE_P(
    Table, HintTest,
    ::testing::Values(HintCase{"tutorial_button", kS, 1, 640, 0, 0, 0, kTutorialHint},
                      HintCase{"restart_timed", kT, 2, 640, 0, 0, 0, kRestartTimed},
                      HintCase{"restart_score", kS, 2, 640, 0, 0, 0, kRestartScore},
                      HintCase{"restart_puzzle", kP, 2, 640, 0, 0, 0, kRestartPuzzle},
                      HintCase{"menu_button", kP, 3, 640, 0, 0, 0, kMenuHint},
                      HintCase{"turn_timed", kT, 6, 640, 0, 0, 0, kTurnTimed},
                      HintCase{"turn_score", kS, 7, 640, 0, 0, 0, kTurnScore},
                      HintCase{"turn_puzzle", kP, 6, 640, 0, 0, 0, kTurnPuzzle},
                      HintCase{"slide_timed", kT, 8, 640, 0, 0, 0, kSlideTimed},
                      HintCase{"slide_score", kS, 16, 640, 0, 0, 0, kSlideScore},
                      HintCase{"slide_puzzle", kP, 25, 640, 0, 0, 0, kSlidePuzzle},
                      HintCase{"options_area", kT, 0, 100, 200, 0, 0, kOptionsArea},
                      HintCase{"options_corner", kT, 0, 16, 111, 0, 0, kOptionsArea},
                      HintCase{"options_far_corner", kT, 0, 149, 299, 0, 0, kOptionsArea},
                      HintCase{"options_left_edge", kT, 0, 15, 200, 0, 0, {}},
                      HintCase{"options_edge", kT, 0, 150, 200, 0, 0, {}},
                      HintCase{"options_top_edge", kT, 0, 100, 110, 0, 0, {}},
                      HintCase{"options_bottom_edge", kT, 0, 100, 300, 0, 0, {}},
                      HintCase{"counter_puzzle", kP, 0, 300, 30, 0, 0, kCounterPuzzle},
                      HintCase{"counter_balls", kS, 0, 499, 49, 0, 0, kCounterBalls},
                      HintCase{"counter_corner", kP, 0, 271, 11, 0, 0, kCounterPuzzle},
                      HintCase{"counter_edge", kS, 0, 500, 30, 0, 0, {}},
                      HintCase{"counter_left_edge", kS, 0, 270, 30, 0, 0, {}},
                      HintCase{"counter_top_edge", kP, 0, 300, 10, 0, 0, {}},
                      HintCase{"counter_bottom_edge", kP, 0, 300, 50, 0, 0, {}},
                      HintCase{"board_timed", kT, 0, 400, 240, 0, 0, kBoardTimed},
                      HintCase{"board_score", kS, 0, 151, 111, 0, 0, kBoardScore},
                      HintCase{"board_well_done", kT, 0, 400, 240, 0, 1, kBoardWellDone},
                      HintCase{"board_well_done_score", kS, 0, 400, 240, 0, 1, kBoardWellDone},
                      // A row arrow on the board, hovered after "well done": only its hint.
                      HintCase{"well_done_arrow_timed", kT, 12, 200, 240, 0, 1, kSlideTimed},
                      HintCase{"well_done_arrow_score", kS, 21, 575, 240, 0, 1, kSlideScore},
                      HintCase{"board_timed_over", kT, 0, 400, 240, 1, 0, {}},
                      HintCase{"board_score_over", kS, 0, 400, 240, 1, 1, {}},
                      HintCase{"board_puzzle", kP, 0, 400, 240, 0, 0, kBoardPuzzle},
                      HintCase{"board_puzzle_over", kP, 0, 400, 240, 1, 0, kBoardPuzzle},
                      HintCase{"board_puzzle_hovered", kP, 12, 400, 240, 0, 0, kSlidePuzzle},
                      HintCase{"board_far_corner", kT, 0, 599, 399, 0, 0, kBoardTimed},
                      HintCase{"board_edge", kT, 0, 600, 240, 0, 0, {}},
                      HintCase{"board_left_edge", kS, 0, 150, 240, 0, 0, {}},
                      HintCase{"board_top_edge", kP, 0, 400, 110, 0, 0, {}},
                      HintCase{"board_bottom_edge", kT, 0, 400, 400, 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, PraiseLineShowsWhileWellDoneInTheBallModes) {
    struct Case {
        GameMode mode;
        uint8_t done;
        uint8_t over;
        bool shown;
    };
    // Three conditions must hold: wellDone is set, the game is not over and the mode is not
    // Puzzle. Each case without the line breaks exactly one of them.
    const Case cases[] = {{kT, 1, 0, true},
                          {kS, 1, 0, true},
                          {kP, 1, 0, false},
                          {kT, 1, 1, false},
                          {kS, 0, 0, false}};
    for (const Case& c : cases) {
        gameMode = c.mode;
        wellDone = c.done;
        gameOver = c.over;
        Canvas shown = RenderHud();
        Canvas expected;
        if (c.shown)
            expected.Text(small_, smallFontGlyphs, "Now get rid of the remaining matching balls.",
                          232, 65);
        ExpectRegion(shown, expected, {153, 60, 640, 80}, "praise");
    }
}

// ---- Counter and mode panels --------------------------------------------------------------

struct PanelCase {
    const char* name;
    GameMode mode;
    uint8_t over;
    const char* counterText; // null: "GAME OVER"
    // The x positions are written out as numbers instead of coming from TextCentred, so the game's
    // centring is checked against something independent. If counterText is null, this field and
    // the two number fields below are not used.
    int counterTextX;
    int16_t counterNumber;
    int counterNumberX;
    std::string panelText;
    int panelX;
};

// Cases print as their names in test listings.
void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelTest : public HudTest, public ::testing::WithParamInterface<PanelCase> {};

// The game values are the same in every case, so only the mode and gameOver can choose what shows:
// 47 balls or 5 moves in the counter, and in the panel 61 seconds as "01 : 01", score 123 as
// "1230" (a zero is appended) or level 12 as "12".
TEST_P(PanelTest, CounterFrameTextAndModePanel) {
    const PanelCase& c = GetParam();
    gameMode = c.mode;
    gameOver = c.over;
    ballsLeft = 47;
    movesLeft = 5;
    score = 123;
    puzzleLevel = 12;
    timeLeft = 61;
    Canvas shown = RenderHud();
    Canvas expected;
    // The counter's frame is two long middle pieces and two end pieces. The middle piece is 97
    // wide, so the first runs from 298 to 395 and the second starts at 394. The ends are drawn
    // last and win where they meet the middle.
    expected.Opaque(font_, 26, 199, 123, 224, 298, 25);
    expected.Opaque(font_, 26, 199, 123, 224, 394, 25);
    expected.Opaque(font_, 11, 199, 25, 224, 285, 25);
    expected.Opaque(font_, 123, 199, 139, 224, 490, 25);
    // Centred by hand from the big font's advances: "GAME OVER" measures 122 and starts at
    // 155 + (640 - 122 - 155) / 2 = 336.
    if (c.counterText == nullptr) {
        expected.Text(font_, bigFontGlyphs, "GAME OVER", 336, 29);
    } else {
        expected.Text(font_, bigFontGlyphs, c.counterText, c.counterTextX, 29);
        // The number is a text of its own whose start moves with its width: 47 begins at 448, the
        // narrower 5 at 454.
        expected.Text(font_, bigFontGlyphs, std::to_string(c.counterNumber), c.counterNumberX, 29);
    }
    ModePanel(expected, c.mode, c.panelText, c.panelX);
    ExpectRegion(shown, expected, kCounter, std::string(c.name) + "_counter");
    ExpectRegion(shown, expected, kModePanel, std::string(c.name) + "_panel");
}

// The last two cases show that "GAME OVER" replaces only the counter; the mode panel keeps its
// time or level.
INSTANTIATE_TEST_SUITE_P(
    Modes, PanelTest,
    ::testing::Values(PanelCase{"timed", kT, 0, "BALLS LEFT    ", 300, 47, 448, "01 : 01", 43},
                      PanelCase{"score", kS, 0, "BALLS LEFT    ", 300, 47, 448, "1230", 53},
                      PanelCase{"puzzle", kP, 0, "MOVES LEFT    ", 298, 5, 454, "12", 64},
                      PanelCase{"timed_over", kT, 1, nullptr, 0, 0, 0, "01 : 01", 43},
                      PanelCase{"puzzle_over", kP, 1, nullptr, 0, 0, 0, "12", 64}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The clock ----------------------------------------------------------------------------

TEST_F(HudTest, ClockShowsTenMinutesForOneFrameThenTicks) {
    // With the timer at 0 far more than 1000 ms seem to have passed, so the very first frame
    // ticks.
    clockTimer = 0; // no game start resets it
    timeLeft = 600;
    // The frame draws the time before it ticks: the panel still reads 10 : 00 although timeLeft is
    // 599 afterwards. The lower value shows only in the second frame.
    Canvas first = RenderHud();
    EXPECT_EQ(timeLeft, 599);
    EXPECT_EQ(clockTimer, now);
    Canvas expected;
    ModePanel(expected, kT, "10 : 00", 41);
    ExpectRegion(first, expected, kModePanel, "clock_first");
    Canvas second = RenderHud();
    Canvas expectedSecond;
    ModePanel(expectedSecond, kT, "09 : 59", 40);
    ExpectRegion(second, expectedSecond, kModePanel, "clock_second");
    // The first frame stamped clockTimer with now. At exactly 1000 ms past the stamp nothing
    // happens; the tick comes at 1001.
    now += 1000;
    RenderHud();
    EXPECT_EQ(timeLeft, 599) << "a second lasts more than 1000 ms";
    now += 1;
    RenderHud();
    EXPECT_EQ(timeLeft, 598);
}

TEST_F(HudTest, ClockTextForLargeSmallAndNegativeTimes) {
    struct Case {
        int16_t time;
        const char* text;
        int x;
    };
    // Minutes are time / 60 and seconds time % 60, each filled up to two places. 5999 gives 99 and
    // 59, while 6000 gives 100 and 0, so the minutes grow to three digits. Division truncates
    // towards zero, so -5 gives 0 minutes and -5 seconds, shown as "00 : -5".
    const Case cases[] = {
        {59, "00 : 59", 40}, {5999, "99 : 59", 40}, {6000, "100 : 00", 35},
        {61, "01 : 01", 43}, {-5, "00 : -5", 42},
    };
    for (const auto& [time, text, x] : cases) {
        timeLeft = time;
        // Stamped anew for each case, so the frame doesn't tick and timeLeft must come out
        // unchanged.
        clockTimer = now;
        Canvas shown = RenderHud();
        Canvas expected;
        ModePanel(expected, kT, text, x);
        ExpectRegion(shown, expected, kModePanel, text);
        EXPECT_EQ(timeLeft, time);
    }
}

TEST_F(HudTest, ClockLosesOneSecondAfterALongPauseAndStopsWhenTheGameIsOver) {
    timeLeft = 300;
    // The timer is 60 seconds behind, yet the frame takes one second and not 60. It also stamps
    // the timer with now, so the next frame has nothing to catch up.
    clockTimer = now - 60000;
    RenderHud();
    EXPECT_EQ(timeLeft, 299);
    RenderHud();
    EXPECT_EQ(timeLeft, 299);
    gameOver = 1;
    // 5000 ms would be enough for a tick in a running timed game, so only gameOver can be holding
    // the clock here.
    now += 5000;
    RenderHud();
    EXPECT_EQ(timeLeft, 299);
    gameOver = 0;
    gameMode = kS;
    RenderHud();
    EXPECT_EQ(timeLeft, 299) << "only the timed mode's clock runs";
}

// ---- Option bars --------------------------------------------------------------------------

TEST_F(HudTest, OptionBarsFollowTheirStrictBounds) {
    struct Case {
        int x;
        int y;
        uint8_t clicked;
        int16_t sfx;
        int16_t music;
        int16_t speed;
    };
    // The bars react for 25 < x < 125, and a volume becomes x - 25: x = 26 gives 1, 60 gives 35,
    // 124 gives 99. The effects bar takes y from 151 to 166. The speed values fit 1 + (x - 25) /
    // 21 in whole numbers: x = 45 gives 1 + 20 / 21 = 1, x = 46 gives 1 + 21 / 21 = 2, and x = 124
    // gives 5. A click outside, or no click, changes nothing.
    const Case cases[] = {
        {25, 158, 1, 80, 99, 3},  {26, 158, 1, 1, 99, 3},   {124, 158, 1, 99, 99, 3},
        {125, 158, 1, 80, 99, 3}, {60, 150, 1, 80, 99, 3},  {60, 151, 1, 35, 99, 3},
        {60, 166, 1, 35, 99, 3},  {60, 167, 1, 80, 99, 3},  {60, 158, 0, 80, 99, 3},
        {26, 208, 1, 80, 1, 3},   {124, 208, 1, 80, 99, 3}, {100, 216, 1, 80, 75, 3},
        {26, 258, 1, 80, 99, 1},  {45, 258, 1, 80, 99, 1},  {46, 258, 1, 80, 99, 2},
        {66, 258, 1, 80, 99, 2},  {67, 258, 1, 80, 99, 3},  {87, 258, 1, 80, 99, 3},
        {88, 258, 1, 80, 99, 4},  {108, 258, 1, 80, 99, 4}, {109, 258, 1, 80, 99, 5},
        {124, 258, 1, 80, 99, 5}, {125, 258, 1, 80, 99, 3}, {100, 250, 1, 80, 99, 3},
    };
    for (const Case& c : cases) {
        // Each case starts from the same three values because the one before may have changed
        // them. All three are checked afterwards, so a click on one bar must leave the others
        // alone.
        sfxVolume = 80;
        musicVolume = 99;
        gameSpeed = 3;
        mouseX = static_cast<int16_t>(c.x);
        mouseY = static_cast<int16_t>(c.y);
        mouseClicked = c.clicked;
        HandleHudInput();
        EXPECT_EQ(sfxVolume, c.sfx) << c.x << ", " << c.y;
        EXPECT_EQ(musicVolume, c.music) << c.x << ", " << c.y;
        EXPECT_EQ(gameSpeed, c.speed) << c.x << ", " << c.y;
    }
}

TEST_F(HudTest, MasterLevelsFollowTheOptionsOnEveryFrame) {
    sfxVolume = 33;
    musicVolume = 44;
    mouseClicked = 0;
    // The levels are passed on even without a click, so a volume set by other means takes effect
    // at the next input pass as well.
    HandleHudInput();
    EXPECT_EQ(gEffectsMasterLevel.load(), 33);
    EXPECT_EQ(gMusicMasterLevel.load(), 44);
}

TEST_F(HudTest, VolumeBarsDrawOneGlyphPerStartedTenth) {
    // A volume of 0 draws nothing; otherwise there are volume / 10 + 1 glyphs, so 9 gives 1, 10
    // already gives 2, and 80 and 89 both give 9.
    const std::pair<int16_t, int> cases[] = {{0, 0}, {9, 1}, {10, 2}, {80, 9}, {89, 9}, {99, 10}};
    for (const auto& [volume, glyphs] : cases) {
        sfxVolume = volume;
        musicVolume = volume;
        Canvas shown = RenderHud();
        Canvas expected;
        for (int i = 0; i < glyphs; ++i) {
            expected.Text(font_, bigFontGlyphs, "#", 25 + 10 * i, 150);
            expected.Text(font_, bigFontGlyphs, "@", 25 + 10 * i, 200);
        }
        ExpectRegion(shown, expected, kSfxBar, "sfx_" + std::to_string(volume));
        ExpectRegion(shown, expected, kMusicBar, "music_" + std::to_string(volume));
    }
}

TEST_F(HudTest, SpeedBarGrowsEighteenPixelsPerStep) {
    for (int16_t speed = 1; speed <= 5; ++speed) {
        gameSpeed = speed;
        Canvas shown = RenderHud();
        Canvas expected;
        // The left edge in the font picture stays at 205 and only the right one moves: 228 at
        // speed 1, 300 at speed 5. The bar is thus 23 to 95 wide.
        expected.Opaque(font_, 205, 20, 210 + 18 * speed, 38, 25, 250);
        ExpectRegion(shown, expected, kSpeedBar, "speed_" + std::to_string(speed));
    }
}

struct Label {
    const char* text;
    int x;
    int y;
};

TEST_F(HudTest, OptionsPanelLabels) {
    Canvas shown = RenderHud();
    Canvas expected;
    // Centred between 0 and 148 by hand: "OPTIONS" measures 63 and starts at 42.
    const Label labels[] = {{"OPTIONS", 42, 113},
                            {"SFX VOLUME", 27, 175},
                            {"MUSIC VOLUME", 18, 225},
                            {"GAME SPEED", 28, 275}};
    for (const auto& [text, x, y] : labels)
        expected.Text(small_, smallFontGlyphs, text, x, y);
    // HudTest doesn't set the options, so the bars show what they hold after the start: nine
    // glyphs for the effects, ten for the music and speed 3. A change to those start values has to
    // be followed here.
    for (int i = 0; i < 9; ++i)
        expected.Text(font_, bigFontGlyphs, "#", 25 + 10 * i, 150);
    for (int i = 0; i < 10; ++i)
        expected.Text(font_, bigFontGlyphs, "@", 25 + 10 * i, 200);
    expected.Opaque(font_, 205, 20, 210 + 18 * 3, 38, 25, 250);
    ExpectRegion(shown, expected, {0, 106, 150, 300}, "options");
}

// ---- Tutorial -----------------------------------------------------------------------------

const Lines kPage1 = {{1, "Use the left and right arrow to move the entire"},
                      {2, "row of balls on the board."},
                      {3, "As you clear them, new one will drop from the top,"},
                      {4, "and the counter BALLS LEFT will decrease!"}};
const Lines kPage2 = {{1, "Use the top left and top right arrows to"},
                      {2, "rotate the whole board clockwise or counter"},
                      {3, "clockwise. This is expecially useful when you"},
                      {4, "have only a few balls left on the board!"}};
// These lines serve all modes; the timed mode adds a fourth, which the page test appends.
const Lines kPage3 = {{1, "The game ends when you run out of moves:"},
                      {2, "that means that there aren't anymore 3 balls of"},
                      {3, "the same color on the board."}};

class TutorialTest : public HudTest {
  protected:
    void StartAt(uint32_t elapsed) {
        tutorialActive = 1;
        // Moves the start back instead of moving now forward, so the clock and other timers see no
        // time pass. The subtraction is unsigned and still gives the right elapsed time if it
        // wraps.
        tutorialStart = now - elapsed;
        blinkTimer = now; // no blink toggle in this frame
        // Phase 0 is the one in which the arrows show.
        tutorialBlink = 0;
    }
};

TEST_F(TutorialTest, PagesFollowTheElapsedTime) {
    struct Case {
        uint32_t elapsed;
        GameMode mode;
        Lines lines;
        int arrows; // 0 none, 1 at the row buttons, 2 at the turn buttons
    };
    Lines page3Timed = kPage3;
    page3Timed.push_back({4, "You lose also if you run out of time!"});
    // The page bounds are strict on both sides: page 1 shows below 10000 ms, page 2 from 10001 to
    // 19999 and page 3 from 20001 to 29999. A frame at exactly 10000, 20000 or 30000 shows no
    // page, though the tutorial is still active.
    const Case cases[] = {
        {0, kT, kPage1, 1},         {9999, kS, kPage1, 1},  {10000, kT, {}, 0},
        {10001, kT, kPage2, 2},     {19999, kP, kPage2, 2}, {20000, kT, {}, 0},
        {20001, kT, page3Timed, 0}, {29999, kS, kPage3, 0}, {25000, kP, kPage3, 0},
        {30000, kT, {}, 0},
    };
    for (const Case& c : cases) {
        gameMode = c.mode;
        StartAt(c.elapsed);
        // Left alone, this would bring up the restart hint; the frame has to clear it before it
        // picks a hint.
        hoveredButton = 2;
        Canvas shown = RenderHud();
        EXPECT_EQ(hoveredButton, 0) << "nothing is highlighted during the tutorial";
        EXPECT_EQ(tutorialActive, 1);
        Canvas expected;
        Hints(expected, c.lines);
        std::string name = "page_" + std::to_string(c.elapsed);
        ExpectRegion(shown, expected, kHintArea, name);
        // The arrows are compared on a canvas of their own, in three small regions that leave out
        // the counter between the turn arrows, which isn't composed here. Each region is checked
        // on every page, so an arrow at the wrong place fails too.
        Canvas arrows;
        if (c.arrows == 1) {
            arrows.Blend(play_, 425, 122, 462, 162, 155, 225);
            arrows.Blend(play_, 425, 122, 462, 162, 590, 225);
        } else if (c.arrows == 2) {
            arrows.Blend(play_, 425, 122, 462, 162, 215, 20);
            arrows.Blend(play_, 425, 122, 462, 162, 535, 20);
        }
        ExpectRegion(shown, arrows, {150, 220, 640, 270}, name + "_row_arrows");
        ExpectRegion(shown, arrows, {210, 15, 260, 65}, name + "_left_turn_arrow");
        ExpectRegion(shown, arrows, {530, 15, 580, 65}, name + "_right_turn_arrow");
    }
}

TEST_F(TutorialTest, ArrowsHideInTheOtherBlinkPhase) {
    StartAt(5000);
    // The other phase hides only the arrows; the page's lines must stay.
    tutorialBlink = 1;
    Canvas shown = RenderHud();
    Canvas expected;
    Hints(expected, kPage1);
    ExpectRegion(shown, expected, kHintArea, "blink_lines");
    ExpectRegion(shown, expected, {150, 220, 640, 270}, "blink_no_arrows");
}

TEST_F(TutorialTest, EndsAfterThirtySecondsAndRestampsItsTimers) {
    // 30001 is the first elapsed time that ends the tutorial; at 30000 it is still active.
    StartAt(30001);
    RenderHud();
    EXPECT_EQ(tutorialActive, 0);
    EXPECT_EQ(tutorialStart, now);
    // The blink timer ends up 5000 ms in the future, which decides when the next tutorial first
    // blinks.
    EXPECT_EQ(blinkTimer, now + 5000);
}

TEST_F(TutorialTest, BlinkPhaseCarriesOverAndTheTimerLiesAheadAfterAnEnd) {
    // The first tutorial ends in phase 1.
    StartAt(30001);
    tutorialBlink = 1;
    RenderHud();
    uint32_t end = now;
    ASSERT_EQ(blinkTimer, end + 5000);
    // A second one within 5000 ms: the timer lies ahead, so the first frame flips.
    now = end + 3000;
    tutorialActive = 1;
    tutorialStart = now;
    // now is end + 3000 and the timer end + 5000. In unsigned 32-bit arithmetic the difference of
    // -2000 becomes 4294965296, far over the 2000 ms a flip needs, so the phase goes from 1 to 0
    // at once.
    RenderHud();
    EXPECT_EQ(tutorialBlink, 0);
    EXPECT_EQ(blinkTimer, now);

    // Between 5000 and 7000 ms after an end: the first flip comes 7000 ms after the end.
    tutorialBlink = 1;
    blinkTimer = end + 5000;
    // The timer has been passed by only 1000 ms here, so the phase holds. tutorialActive is still
    // 1 from above, and the new start keeps the elapsed time within page 1.
    now = end + 6000;
    tutorialStart = now;
    RenderHud();
    EXPECT_EQ(tutorialBlink, 1);
    now = end + 7000;
    RenderHud();
    EXPECT_EQ(tutorialBlink, 1) << "exactly 2000 ms is not enough";
    now = end + 7001;
    RenderHud();
    EXPECT_EQ(tutorialBlink, 0);
}

TEST_F(TutorialTest, PageChangeSoundsInItsWindowOnlyWhileTheArrowsShow) {
    shell_test::PlayProbe& clear = Probe(clearSound);
    struct Case {
        uint32_t elapsed;
        uint8_t blink;
        bool sound;
    };
    // The sound belongs to the first 99 ms after a page change: 10001 to 10099 play it, 10000 and
    // 10100 don't, and the window after 20000 works alike. In blink phase 1 it stays silent even
    // inside the window.
    const Case cases[] = {{10000, 0, false}, {10001, 0, true},  {10099, 0, true},
                          {10100, 0, false}, {10050, 1, false}, {20050, 0, true},
                          {20100, 0, false}, {15000, 0, false}};
    for (const Case& c : cases) {
        StartAt(c.elapsed);
        tutorialBlink = c.blink;
        // Armed again for each case, so a sound from the case before isn't counted.
        clear.Arm();
        RenderHud();
        EXPECT_EQ(clear.Played(), c.sound) << c.elapsed << " blink " << int(c.blink);
    }
}

TEST_F(TutorialTest, InputPassAndPointerSampleAreDeadWhileItRuns) {
    StartAt(1000);
    // 11 and 22 are markers that differ from the pointer's real position below, so a sample taken
    // by mistake would show up as 60 and 158. Likewise a click that reached the effects bar would
    // turn the volume of 80 into 60 - 25 = 35.
    mouseX = 11;
    mouseY = 22;
    mouseClicked = 1;
    hoveredButton = 0;
    sfxVolume = 80;
    Point(60, 158); // over the effects bar and the options area, button held
    Press(true);
    HandleInput();
    EXPECT_EQ(mouseX, 11);
    EXPECT_EQ(mouseY, 22);
    EXPECT_EQ(hoveredButton, 0);
    EXPECT_EQ(sfxVolume, 80);
    // The display keeps the sample of the press too, so no area hint shows.
    Canvas shown = RenderHud();
    EXPECT_EQ(mouseX, 11);
    EXPECT_EQ(mouseY, 22);
    Canvas expected;
    Hints(expected, kPage1);
    ExpectRegion(shown, expected, kHintArea, "tutorial_over_options");
    Press(false);
}

TEST_F(TutorialTest, TimedClockRunsWhileItRuns) {
    gameMode = kT;
    // In the middle of page 2, with the clock 1001 ms behind: the tutorial doesn't pause a timed
    // game.
    StartAt(12000);
    timeLeft = 300;
    clockTimer = now - 1001;
    RenderHud();
    EXPECT_EQ(timeLeft, 299);
    EXPECT_EQ(clockTimer, now);
}

TEST_F(TutorialTest, ButtonStartsItWithClickThenClearOnRelease) {
    shell_test::PlayProbe& click = Probe(clickSound);
    shell_test::PlayProbe& clear = Probe(clearSound);
    click.Arm();
    clear.Arm();
    // Both flags start at the value that fails the checks below, so the test can't pass if the
    // callback never sees the tutorial start.
    bool clickBeforeRelease = false;
    bool clearBeforeRelease = true;
    // Set up before HandleInput, which handles the press and the release in one call. The callback
    // holds the button until the tutorial is active and notes at that moment which sounds have
    // played: the click comes with the press, the clear sound only after the release.
    ReleaseButtonWhen([&] {
        if (tutorialActive != 1)
            return false;
        clickBeforeRelease = click.Played();
        clearBeforeRelease = clear.Played();
        return true;
    });
    // The button works only while the board rests, as the next test shows.
    turnState = TurnState::Rest;
    Point(50, 320);
    Press(true);
    HandleInput();
    EXPECT_TRUE(clickBeforeRelease);
    EXPECT_FALSE(clearBeforeRelease);
    EXPECT_TRUE(clear.Played());
    EXPECT_EQ(tutorialActive, 1);
    EXPECT_EQ(tutorialStart, now);
}

TEST_F(TutorialTest, ButtonDoesNothingWhileTheBoardTurns) {
    shell_test::PlayProbe& click = Probe(clickSound);
    click.Arm();
    turnState = TurnState::Clockwise;
    // The sampled state is written directly and only HandleHudInput runs, so neither the real
    // pointer nor the hover search takes part. mouseClicked stays 1 for the later calls in this
    // test.
    mouseX = 50;
    mouseY = 320;
    mouseClicked = 1;
    hoveredButton = 1;
    HandleHudInput();
    EXPECT_EQ(tutorialActive, 0);
    EXPECT_FALSE(click.Played());
    // The bars work whatever the board does, also once the game is over.
    sfxVolume = 80;
    mouseX = 60;
    mouseY = 158;
    hoveredButton = 0;
    HandleHudInput();
    EXPECT_EQ(sfxVolume, 35) << "a bar click during the turn sets the option";
    gameOver = 1;
    mouseX = 100;
    mouseY = 208;
    // x = 100 on the music bar gives 100 - 25 = 75.
    HandleHudInput();
    EXPECT_EQ(musicVolume, 75) << "and after the game is over";
    turnState = TurnState::Rest;
}

// ---- Whole display per mode -------------------------------------------------------------

class HudModeTest : public HudTest, public ::testing::WithParamInterface<GameMode> {};

TEST_P(HudModeTest, WholeDisplayMatchesTheLayout) {
    gameMode = GetParam();
    ballsLeft = 88;
    movesLeft = 7;
    score = 45;
    puzzleLevel = 3;
    timeLeft = 125;
    sfxVolume = 50;
    musicVolume = 20;
    gameSpeed = 4;
    hoveredButton = 2;
    // The pointer is outside the options area, whose y ends below 300, so the hint comes from
    // hoveredButton alone.
    Point(20, 355);
    Canvas shown = RenderHud();
    Canvas expected;
    expected.Opaque(font_, 26, 199, 123, 224, 298, 25);
    expected.Opaque(font_, 26, 199, 123, 224, 394, 25);
    expected.Opaque(font_, 11, 199, 25, 224, 285, 25);
    expected.Opaque(font_, 123, 199, 139, 224, 490, 25);
    bool puzzle = gameMode == kP;
    expected.Text(font_, bigFontGlyphs, puzzle ? "MOVES LEFT    " : "BALLS LEFT    ",
                  puzzle ? 298 : 300, 29);
    // Only the value that belongs to the mode may show: 7 moves in puzzle mode, 88 balls in the
    // others.
    expected.Text(font_, bigFontGlyphs, puzzle ? "7" : "88", puzzle ? 454 : 449, 29);
    const std::pair<const char*, int> labels[] = {
        {"OPTIONS", 113}, {"SFX VOLUME", 175}, {"MUSIC VOLUME", 225}, {"GAME SPEED", 275}};
    for (const auto& [text, y] : labels)
        expected.TextCentred(small_, smallFontGlyphs, text, 0, 148, y);
    // Volume 50 gives 50 / 10 + 1 = 6 glyphs, and volume 20 gives 3 in the loop below.
    for (int i = 0; i < 6; ++i)
        expected.Text(font_, bigFontGlyphs, "#", 25 + 10 * i, 150);
    for (int i = 0; i < 3; ++i)
        expected.Text(font_, bigFontGlyphs, "@", 25 + 10 * i, 200);
    expected.Opaque(font_, 205, 20, 210 + 18 * 4, 38, 25, 250);
    // The three tables here are in mode order and are read with the mode's value less 1. They hold
    // 125 seconds as "02 : 05", score 45 as "450" and level 3, so a new mode would need an entry
    // in each.
    const Lines* restart[] = {&kRestartTimed, &kRestartScore, &kRestartPuzzle};
    Hints(expected, *restart[static_cast<int>(gameMode) - 1]);
    const char* panel[] = {"02 : 05", "450", "3"};
    const int panelX[] = {40, 56, 69};
    ModePanel(expected, gameMode, panel[static_cast<int>(gameMode) - 1],
              panelX[static_cast<int>(gameMode) - 1]);
    // No region is given, so anything drawn outside the composed parts counts as well; the
    // allowance is 20 pixels here instead of 10.
    int differences = shell_test::CountDifferences(shown, expected, kTolerance);
    EXPECT_LE(differences, 20);
    if (differences > 20) {
        shown.SavePpm("hud_mode_shown.ppm");
        expected.SavePpm("hud_mode_expected.ppm");
    }
}

std::string ModeName(const ::testing::TestParamInfo<GameMode>& info) {
    const char* names[] = {"timed", "score", "puzzle"};
    return names[static_cast<int>(info.param) - 1];
}

INSTANTIATE_TEST_SUITE_P(Modes, HudModeTest, ::testing::Values(kT, kS, kP), ModeName);

} // namespace

namespace {

// A timed game on the real play screen, through the main loop.
class HudPauseTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        WriteFile("prefs", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    }
};

TEST_F(HudPauseTest, ClockLosesOneSecondOverABackgroundPause) {
    ASSERT_TRUE(StartGameToMenu());
    ASSERT_TRUE(PassWithClick(300, 318));
    ReleaseButtonWhen();
    ASSERT_TRUE(PassWithClick(300, 80));
    ASSERT_EQ(screenState, ScreenState::Play);
    ASSERT_EQ(gameMode, GameMode::Timed);
    // Below the board, where no area hint applies and no ball is under the pointer.
    Point(400, 460);
    for (int pass = 0; pass < 3; ++pass)
        ASSERT_TRUE(RunMainLoopPass());

    // The window goes to the background for 80 s during this pass's frame end.
    clockTimer = now;
    uint32_t stamp = clockTimer;
    int16_t before = timeLeft;
    int calls = 0;
    host::script::SetForeground([&] {
        // The first four calls each move now on by 20000 ms and report the background, 80000 ms in
        // all; the fifth reports the foreground and lets the pass finish.
        if (++calls < 5) {
            now += 20000;
            return false;
        }
        return true;
    });
    uint32_t pauseStart = now;
    ASSERT_TRUE(RunMainLoopPass());
    // Replaces the callback that refers to the local counter calls, which must not be used after
    // the test has ended.
    host::script::SetForeground([] { return true; });
    ASSERT_GE(now - pauseStart, 80000u) << "the frame end waited in the background";
    // The display was drawn before the wait at the frame end, so the pause can't have touched the
    // timer yet.
    EXPECT_EQ(clockTimer, stamp);

    ASSERT_TRUE(RunMainLoopPass());
    EXPECT_NE(clockTimer, stamp) << "the first frame back ticks once";
    uint32_t tick = clockTimer;
    ASSERT_TRUE(RunMainLoopPass());
    EXPECT_EQ(clockTimer, tick) << "and the next one does not";
    // A clock that caught up would have taken about 80 seconds here. Only the loss is bounded; the
    // check accepts a higher timeLeft.
    EXPECT_GE(timeLeft, before - 1) << "at most one second went";
}

} // namespace
