// Pixel checks of the logo, menu and mode-select screens: the frame the engine showed against a
// reference composed in software from the loaded pictures and the screen layout.
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/graphics/font.h"
#include "engine/graphics/graphic.h"
#include "game/board.h"
#include "game/entry.h"
#include "game/glyph_tables.h"
#include "game/menu.h"
#include "game/mode_select.h"
#include "game/moves.h"
#include "game/play_frame.h"
#include "game/screens.h"
#include "host/script.h"
#include "tests/game/reference_screen.h"
#include "tests/game/shell_fixture.h"

using shell_test::Canvas;
using shell_test::Picture;
using shell_test::ReadPicture;
using shell_test::ShellTest;

namespace {

// Channels may differ by blending's rounding; a handful of pixels may differ at all.
constexpr int kTolerance = 4;
// The limit applies to the count of one whole comparison, whatever the size of the region; the
// fade-out test allows four times as many.
constexpr int kAllowedPixels = 40;

// A button's highlight piece as the screens' button tables give it.
struct Highlight {
    // Index into imageSlots, which supplies the picture the piece is cut from.
    int slot;
    int srcX;
    int srcY;
    int width;
    int height;
    // Screen position of the piece's top-left corner; it is drawn at its source size, without
    // scaling.
    int dstX;
    int dstY;
};

// Menu buttons 1, 3 and 4 (index 0 and 2 unused: button 2 goes by the difficulty).
constexpr Highlight kMenuHighlights[] = {{},
                                         {3, 0, 128, 256, 32, 198, 302},
                                         {},
                                         {3, 0, 192, 256, 32, 198, 366},
                                         {3, 0, 224, 256, 32, 198, 398}};
// Menu button 2 for difficulty 1, 2 and 3.
constexpr Highlight kDifficultyHighlights[] = {
    {3, 0, 162, 256, 32, 198, 336}, {7, 256, 48, 256, 16, 198, 346}, {7, 0, 48, 256, 16, 198, 346}};
// Mode-select buttons 1 to 4.
constexpr Highlight kSelectHighlights[] = {{},
                                           {5, 158, 69, 354, 42, 220, 64},
                                           {5, 158, 179, 354, 42, 220, 183},
                                           {5, 158, 292, 354, 38, 220, 305},
                                           {5, 0, 471, 512, 31, 70, 435}};

// Common base of the screen tests. A test brings the engine to a known state, composes the same
// picture on a Canvas in drawing order, back to front, and compares the two. The pointer helper
// comes last because the pointer lies over everything else.
class PixelTest : public ShellTest {
  protected:
    // The prefs file is written after the base fixture is set up and before any test body starts
    // the game, so the game starts with it in place.
    void SetUp() override {
        ShellTest::SetUp();
        WriteFile("prefs", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    }
    // The shadow goes first, two pixels right and down at half opacity, so that the pointer covers
    // the part of it they share.
    void AddPointer(Canvas& canvas, int x, int y, bool hovered) {
        canvas.Blend(ReadPicture(pointerShadowPicture), 0, 0, 32, 32, x + 2, y + 2, 0.5f);
        canvas.Blend(ReadPicture(hovered ? hoverPointerPicture : pointerPicture), 0, 0, 32, 32, x,
                     y);
    }
    // The table holds a size while Opaque takes two source corners, so the far corner is computed
    // here: menu button 1, {3, 0, 128, 256, 32, 198, 302}, copies source (0, 128)-(256, 160) to
    // (198, 302).
    void AddHighlight(Canvas& canvas, const Highlight& h) {
        canvas.Opaque(ReadPicture(imageSlots[h.slot].picture), h.srcX, h.srcY, h.srcX + h.width,
                      h.srcY + h.height, h.dstX, h.dstY);
    }
    void BigText(Canvas& canvas, const char* text, int xLeft, int xRight, int y) {
        canvas.TextCentred(ReadPicture(bigFont->GetPicture()), bigFontGlyphs, text, xLeft, xRight,
                           y);
    }
    // Two passes with the pointer at rest: the second draws the hover the first one found.
    void ShowWithPointerAt(int x, int y) {
        // A failed assertion here leaves this helper, not the calling test, which goes on to its
        // own checks.
        Point(x, y);
        ASSERT_TRUE(RunMainLoopPass());
        ASSERT_TRUE(RunMainLoopPass());
    }
    // Compares the frame now shown with the reference over the full canvas. Both pictures are
    // saved when the count exceeds the allowance, with the name as file prefix, so names must
    // differ between cases or one failure overwrites another's pictures.
    void ExpectShown(const Canvas& expected, const std::string& name) {
        Canvas shown = Canvas::Shown();
        int differences = shell_test::CountDifferences(shown, expected, kTolerance);
        EXPECT_LE(differences, kAllowedPixels) << name;
        if (differences > kAllowedPixels) {
            shown.SavePpm(name + "_shown.ppm");
            expected.SavePpm(name + "_expected.ppm");
        }
    }
};

// The whole logo sequence runs inside one main loop pass, so the test cannot look at frames
// between passes. It copies them from the clock hook instead and compares the copies once the pass
// has returned.
TEST_F(PixelTest, LogoFadesInHoldsAndFadesOutOverWhite) {
    ASSERT_TRUE(StartGame());
    Picture logo = ReadPicture(imageSlots[10].picture);
    ASSERT_EQ(logo.width, 640);
    // The frame shown after that many frame ends and the logo's opacity in it: fade-in frame k
    // has alpha 0.025 k, the hold keeps frame 40, fade-out frame j has 1.025 - 0.025 j.
    struct Shot {
        const char* name;
        // Counted from the start of the pass. Fade-in frame k is on screen after k + 1 swaps, so
        // 21 swaps give k = 20 and alpha 0.5. In the fade-out entries the count is 42 + j: 41 + 22
        // = 63 gives j = 21 and alpha 1.025 - 0.525 = 0.5.
        int swaps;
        float alpha;
    };
    const Shot shots[] = {{"fade_in_first", 1, 0.0f},
                          {"fade_in_middle", 21, 0.5f},
                          {"hold", 41, 1.0f},
                          {"fade_out_middle", 41 + 22, 0.5f},
                          {"fade_out_late", 41 + 34, 0.2f}};
    // Frames swapped while the game started are subtracted, so the counts in the table begin at
    // this pass.
    int start = host::script::SwapCount();
    std::vector<Canvas> shown;
    // The number of copies taken so far picks the next entry to wait for. The entries must
    // therefore stay in ascending order of swaps. Once a copy is stored the index moves on, so
    // further clock reads in the same frame add no duplicate, and the size test stops the lookup
    // after the last entry.
    onClockRead = [&] {
        if (shown.size() < std::size(shots) &&
            host::script::SwapCount() - start == shots[shown.size()].swaps)
            shown.push_back(Canvas::Shown());
    };
    ASSERT_TRUE(RunMainLoopPass());
    // The hook refers to local variables of this test, so it is removed before they go out of
    // scope.
    onClockRead = nullptr;
    // A swap count that was never met leaves the list short; stopping here keeps the loop below
    // from indexing past its end.
    ASSERT_EQ(shown.size(), std::size(shots));
    for (size_t i = 0; i < std::size(shots); ++i) {
        // The reference starts white, so at alpha 0 it stays plain white and at 0.5 a black logo
        // pixel ends up near 128.
        Canvas expected(255, 255, 255);
        expected.Blend(logo, 0, 0, 640, 480, 0, 0, shots[i].alpha);
        int differences = shell_test::CountDifferences(shown[i], expected, kTolerance);
        EXPECT_LE(differences, kAllowedPixels) << shots[i].name;
        if (differences > kAllowedPixels) {
            shown[i].SavePpm(std::string("logo_") + shots[i].name + "_shown.ppm");
            expected.SavePpm(std::string("logo_") + shots[i].name + "_expected.ppm");
        }
    }
}

struct MenuCase {
    const char* name;
    int x;
    int y;
    // Button expected under the pointer, 0 for none. It also picks the help text and the highlight
    // of the reference.
    int16_t hovered;
    // 1 to 3; the difficulty highlight table is indexed with this value less one.
    int16_t difficulty;
};

// Cases print as their names in test listings.
void PrintTo(const MenuCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuPixelTest : public PixelTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuPixelTest, MatchesTheLayout) {
    const MenuCase& c = GetParam();
    ASSERT_TRUE(StartGameToMenu());
    // The value is assigned before the button is registered again, so that the registration runs
    // with this case's difficulty already set.
    difficulty = c.difficulty;
    RegisterMenuDifficultyButton();
    ShowWithPointerAt(c.x, c.y);
    // Guards the comparison: the reference below assumes this hover state and a credit step of 0,
    // at which the logo is drawn and no credit line.
    ASSERT_EQ(hoveredButton, c.hovered);
    ASSERT_EQ(creditStep, 0);

    // Composed back to front. The background starts at y -10, so its first ten rows fall above the
    // screen.
    Canvas expected;
    const Picture back = ReadPicture(imageSlots[0].picture);
    expected.Opaque(back, 0, 0, back.width, back.height, 30, -10);
    expected.Opaque(ReadPicture(imageSlots[3].picture), 0, 0, 256, 128, 198, 302);
    const Picture font = ReadPicture(imageSlots[7].picture);
    // Difficulty 1 needs no extra piece over the button picture. Levels 2 and 3 cover the second
    // button's label with the right and left half of one strip in slot 7.
    if (c.difficulty == 2)
        expected.Opaque(font, 256, 64, 512, 82, 198, 345);
    if (c.difficulty == 3)
        expected.Opaque(font, 0, 64, 256, 82, 198, 345);
    const char* texts[] = {"START A NEW GAME", "CHANGE DIFFICULTY LEVEL",
                           "QUIT THE GAME AND VIEW THE ONLINE HIGHSCORES", "QUIT THE GAME"};
    if (c.hovered > 0)
        BigText(expected, texts[c.hovered - 1], 0, 640, 455);
    const Picture logo = ReadPicture(imageSlots[1].picture);
    expected.Opaque(logo, 0, 0, logo.width, logo.height, 295, 20);
    // Button 2 has a different highlight for each difficulty, so it bypasses the menu table, whose
    // entry 2 is empty. With difficulty 3 it takes entry 2 of the difficulty table, the piece at
    // (0, 48) in slot 7.
    if (c.hovered == 2)
        AddHighlight(expected, kDifficultyHighlights[c.difficulty - 1]);
    else if (c.hovered > 0)
        AddHighlight(expected, kMenuHighlights[c.hovered]);
    AddPointer(expected, c.x, c.y, c.hovered > 0);
    ExpectShown(expected, std::string("menu_") + c.name);
}

// Pointer positions lie inside the highlight rectangle of the expected button: (300, 318) is
// within (198, 302)-(454, 334). Button 2 appears once per difficulty. The case names become test
// name suffixes, so they must be unique and keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Screens, MenuPixelTest,
                         ::testing::Values(MenuCase{"none", 600, 200, 0, 1},
                                           MenuCase{"start", 300, 318, 1, 1},
                                           MenuCase{"difficulty_easy", 300, 350, 2, 1},
                                           MenuCase{"difficulty_average", 300, 350, 2, 2},
                                           MenuCase{"difficulty_hard", 300, 350, 2, 3},
                                           MenuCase{"scores", 300, 380, 3, 1},
                                           MenuCase{"quit", 300, 414, 4, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a credit step from 1 to 4 the reference leaves out the logo of slot 1. Steps 1 to 3 show a
// text line in its place, while step 4 shows neither, which is why the text lookup stops at 3.
TEST_F(PixelTest, MenuShowsEachCreditLine) {
    ASSERT_TRUE(StartGameToMenu());
    for (int16_t step = 1; step <= 4; ++step) {
        // Set afresh before the two passes of each round, so a round does not depend on where the
        // previous one left the step.
        creditStep = step;
        ShowWithPointerAt(600, 200);
        Canvas expected;
        const Picture back = ReadPicture(imageSlots[0].picture);
        expected.Opaque(back, 0, 0, back.width, back.height, 30, -10);
        expected.Opaque(ReadPicture(imageSlots[3].picture), 0, 0, 256, 128, 198, 302);
        if (step <= 3)
            BigText(expected, kCreditLines[step - 1], 0, 640, 25);
        AddPointer(expected, 600, 200, false);
        ExpectShown(expected, "menu_credit_" + std::to_string(step));
    }
}

struct SelectCase {
    const char* name;
    int x;
    int y;
    // Button expected under the pointer: 1 to 3 for the modes, 4 for the bottom button, 0 for
    // none.
    int16_t hovered;
};

// Cases print as their names in test listings.
void PrintTo(const SelectCase& c, std::ostream* os) {
    *os << c.name;
}

class SelectPixelTest : public PixelTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(SelectPixelTest, MatchesTheLayout) {
    const SelectCase& c = GetParam();
    ASSERT_TRUE(StartGameToMenu());
    // The screen is entered directly instead of by a click, which skips the transition. The
    // animation variables are assigned after EnterState so that nothing it sets can replace them.
    screenState = ScreenState::ModeSelect;
    EnterState();
    // Title A at full size, resting.
    selectPulseAlt = 0;
    animStep = 100;
    pulseInterval = 750;
    // Both timers start at the current time, so no waiting time has built up before the first
    // pass.
    slideTimer = now;
    menuTimer = now;
    ShowWithPointerAt(c.x, c.y);
    ASSERT_EQ(hoveredButton, c.hovered);
    // The title must still be at step 100 after two passes; at another step it would have a
    // different size and opacity from the reference.
    ASSERT_EQ(animStep, 100);

    Canvas expected;
    const Picture select = ReadPicture(imageSlots[5].picture);
    // The bottom button comes first, then the blended title, then for the three modes a left piece
    // and a heading piece, with rows 120 pixels apart at y 65, 185 and 305.
    expected.Opaque(select, 0, 442, 512, 470, 70, 435);
    expected.Blend(select, 70, 384, 445, 434, 140, 6);
    expected.Opaque(select, 0, 0, 158, 111, 20, 65);
    expected.Opaque(select, 0, 111, 158, 221, 20, 185);
    expected.Opaque(select, 0, 221, 158, 330, 20, 305);
    expected.Opaque(select, 158, 0, 512, 41, 220, 65);
    expected.Opaque(select, 158, 111, 512, 151, 220, 185);
    expected.Opaque(select, 158, 221, 512, 261, 220, 305);
    const char* lines[3][2] = {
        {"PLAY AGAINST THE TIME IN THIS MODE", "10 MINUTES TO BEAT THE HIGHSCORE"},
        {"TRY TO MAKE MORE POINTS POSSIBLE", "AND BEAT THE ONLINE HIGHSCORES!"},
        {"GO THROUGH SEVERAL PUZZLE LEVELS", "WITH INCREASING DIFFICULTY"},
    };
    // Button 4 has a highlight but no description. For the modes the two lines follow the row
    // spacing: button 2 puts them at y 240 and 260, centred between x 160 and 640.
    if (c.hovered >= 1 && c.hovered <= 3) {
        BigText(expected, lines[c.hovered - 1][0], 160, 640, 120 * c.hovered);
        BigText(expected, lines[c.hovered - 1][1], 160, 640, 120 * c.hovered + 20);
    }
    if (c.hovered > 0)
        AddHighlight(expected, kSelectHighlights[c.hovered]);
    AddPointer(expected, c.x, c.y, c.hovered > 0);
    ExpectShown(expected, std::string("select_") + c.name);
}

// The first position, (600, 150), lies outside the four highlight rectangles; the others fall
// inside the rectangle of the button they expect, such as (400, 450) within (70, 435)-(582, 466).
INSTANTIATE_TEST_SUITE_P(Screens, SelectPixelTest,
                         ::testing::Values(SelectCase{"none", 600, 150, 0},
                                           SelectCase{"timed", 400, 80, 1},
                                           SelectCase{"score", 400, 200, 2},
                                           SelectCase{"puzzle", 400, 320, 3},
                                           SelectCase{"back", 400, 450, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PixelTest, ModeSelectTitleBAtFullSize) {
    ASSERT_TRUE(StartGameToMenu());
    screenState = ScreenState::ModeSelect;
    EnterState();
    // Selects the other title, which is cut from source rows 330 to 384 instead of 384 to 434.
    selectPulseAlt = 1;
    animStep = 100;
    pulseInterval = 750;
    slideTimer = now;
    menuTimer = now;
    ShowWithPointerAt(600, 150);
    Canvas shown = Canvas::Shown();
    Canvas expected;
    const Picture select = ReadPicture(imageSlots[5].picture);
    expected.Blend(select, 70, 330, 445, 384, 145, 2);
    // The comparison is limited to the strip around the title, which covers (145, 2)-(520, 56).
    // The reference can therefore omit the mode pictures and the pointer, which lie outside it.
    EXPECT_LE(shell_test::CountDifferences(shown, expected, kTolerance, 140, 0, 530, 60),
              kAllowedPixels);
}

// Halfway up the pulse (step 50 of 100) title A is drawn at half size about its middle, at
// half opacity, over the black clear colour; nothing else lies above the mode pictures.
TEST_F(PixelTest, ModeSelectTitleHalfwayUpIsHalfSizeAndHalfOpaque) {
    ASSERT_TRUE(StartGameToMenu());
    screenState = ScreenState::ModeSelect;
    EnterState();
    selectPulseAlt = 0;
    animStep = 50;
    pulseInterval = 750;
    slideTimer = now;
    menuTimer = now;
    ShowWithPointerAt(600, 150);
    // The geometry below holds for step 50 alone, so the passes must not have advanced the pulse.
    ASSERT_EQ(animStep, 50);
    const Canvas shown = Canvas::Shown();
    const Picture select = ReadPicture(imageSlots[5].picture);
    // Title A, source (70, 384)-(445, 434) at (140, 6): its middle is (327.5, 31), so at zoom
    // 0.5 it covers (233.75, 18.5)-(421.25, 43.5).
    int wrong = 0;
    // The scaled title is checked pixel by pixel instead of against a composed canvas, because the
    // texel sampled for a pixel may vary by one in either direction.
    for (int y = 0; y < 60; ++y)
        for (int x = 140; x < 530; ++x) {
            const uint8_t* p = shown.At(x, y);
            const bool inside = x >= 234 && x < 421 && y >= 19 && y < 43;
            // A ring about two pixels wide around the title is skipped, since its border falls on
            // fractions of a pixel and coverage there is not clear-cut.
            const bool edge = !inside && x >= 232 && x < 423 && y >= 17 && y < 45;
            if (edge)
                continue;
            // Outside the title a pixel passes when it is black within the tolerance. Inside it
            // starts as a mismatch and has to find a fitting texel below.
            bool match = !inside && p[0] <= kTolerance && p[1] <= kTolerance && p[2] <= kTolerance;
            // Undoes the zoom: one screen pixel spans two source pixels, measured from the title's
            // left edge. For x = 234 this is 2 * 0.75 = 1.5, cut to 1, so column 71. Outside
            // pixels get values too, but the loop below does not use them.
            const int baseX = 70 + static_cast<int>(2 * (x + 0.5 - 233.75));
            const int baseY = 384 + static_cast<int>(2 * (y + 0.5 - 18.5));
            // Any texel next to the one under the pixel's centre may be sampled.
            for (int d = 0; inside && d < 9 && !match; ++d) {
                // The nine values of d walk a 3 by 3 block: 0 is up and left, 4 the texel itself,
                // 8 down and right. Even at the title's last pixels the block stays within its
                // source rectangle.
                const int sx = baseX + d % 3 - 1;
                const int sy = baseY + d / 3 - 1;
                const uint8_t* texel =
                    &select.rgba[4 * (static_cast<size_t>(sy) * select.width + sx)];
                match = true;
                // Half opacity over black halves the channel, rounded up: 255 becomes 128. All
                // three channels must fit the same texel.
                for (int c = 0; c < 3; ++c)
                    if (std::abs(p[c] - (texel[c] + 1) / 2) > kTolerance)
                        match = false;
            }
            if (!match)
                ++wrong;
        }
    EXPECT_LE(wrong, kAllowedPixels);
}

// The transition's frame 20 of 41: the last frame shown, shrunk to half size about the middle
// of the screen and drawn at half opacity over the black clear colour.
TEST_F(PixelTest, FadeOutShowsTheLastFrameAtHalfSizeAndOpacityHalfwayThrough) {
    ASSERT_TRUE(StartGameToMenu());
    Point(300, 318);
    ASSERT_TRUE(RunMainLoopPass());
    // Copied before the click, because this is the frame the transition shrinks and the later
    // passes replace it on screen.
    const Canvas before = Canvas::Shown();
    const int start = host::script::SwapCount();
    bool captured = false;
    Canvas shown;
    onClockRead = [&] {
        // The clock may be read more than once while the count stands at 21; the flag keeps the
        // first copy.
        if (!captured && host::script::SwapCount() - start == 21) {
            captured = true;
            shown = Canvas::Shown();
        }
    };
    ASSERT_TRUE(PassWithClick(300, 318));
    onClockRead = nullptr;
    // Without this a missed frame would compare a blank canvas.
    ASSERT_TRUE(captured);
    ASSERT_EQ(screenState, ScreenState::ModeSelect);
    int wrong = 0;
    for (int y = 0; y < Canvas::kHeight; ++y)
        for (int x = 0; x < Canvas::kWidth; ++x) {
            const uint8_t* p = shown.At(x, y);
            // Half of 640 by 480 centred on (320, 240) covers x 160 to 479 and y 120 to 359.
            const bool inside = x >= 160 && x < 480 && y >= 120 && y < 360;
            bool match = false;
            // Either texel of the two that meet under a pixel's centre may be sampled.
            for (int d = 0; d < 4 && !match; ++d) {
                // Maps back to the full-size frame: x = 160 tries columns 0 and 1, x = 479 tries
                // 638 and 639, so the lookup stays in range. Outside the shrunken frame the
                // pointer is null and is not read, as the wanted value there is 0.
                int sx = 2 * (x - 160) + d % 2;
                int sy = 2 * (y - 120) + d / 2;
                const uint8_t* q = inside ? before.At(sx, sy) : nullptr;
                match = true;
                for (int c = 0; c < 3; ++c) {
                    int want = inside ? (q[c] + 1) / 2 : 0;
                    if (std::abs(p[c] - want) > kTolerance)
                        match = false;
                }
            }
            if (!match)
                ++wrong;
        }
    // No border ring is skipped here, so pixels along the edge of the shrunken frame count against
    // this larger allowance.
    EXPECT_LE(wrong, 4 * kAllowedPixels);
}

// The play screen's fixed pieces around an empty board at rest, from the real pictures: the
// left panel, the background strips, the slide arrows and turn buttons at 0.7, the board
// background, the board frame and the bottom bar.
TEST_F(PixelTest, PlayScreenPiecesAroundAnEmptyBoard) {
    ASSERT_TRUE(StartGameToMenu());
    screenState = ScreenState::Play;
    EnterState();
    gameMode = GameMode::Puzzle;
    puzzleLevel = 16; // an empty board then completes no level
    gameOver = 1;
    boardReady = 1;
    for (auto& column : grid)
        for (int16_t& cell : column)
            cell = CELL_EMPTY;
    // Row -1 matches no board row, so neither direction has a row in motion. Together with the
    // assignments that follow, it holds the board still, upright and at full size.
    slideLeftRow = slideRightRow = -1;
    clearing = 0;
    dropOffset = 0;
    turnState = TurnState::Rest;
    boardAngle = 0.0f;
    boardZoom = 1.0f;
    hoveredButton = 0;
    // The frame is drawn by a direct call instead of a main loop pass, so the test sets the camera
    // itself and reads the picture from the back buffer.
    ZGraphic::SetCamera(0, 0, 0, 1.0f, true);
    DrawPlayFrame();
    const Canvas shown = Canvas::BackBuffer();

    const Picture play = ReadPicture(imageSlots[6].picture);
    const Picture font = ReadPicture(imageSlots[7].picture);
    Canvas expected;
    expected.Opaque(font, 1, 198, 151, 404, 0, 105);
    expected.Opaque(play, 2, 324, 152, 495, 0, 310);
    // Sixteen strips of 32 pixels start at x 151; the last one, at 631, runs past the right edge
    // of the screen.
    for (int i = 0; i < 16; ++i)
        expected.Opaque(play, 479, 1, 511, 481, 151 + 32 * i, 0);
    // The nine rows are 34 pixels apart in the picture as well as on screen, so row 8 goes from
    // source y 280 to screen y 359. At opacity 0.7 the strips show through and must already be
    // there.
    for (int r = 0; r < 9; ++r) {
        expected.Blend(play, 320, 8 + 34 * r, 352, 41 + 34 * r, 190, 87 + 34 * r, 0.7f);
        expected.Blend(play, 350, 8 + 34 * r, 382, 41 + 34 * r, 560, 87 + 34 * r, 0.7f);
    }
    expected.Blend(play, 302, 323, 388, 390, 170, 20, 0.7f);
    expected.Blend(play, 388, 323, 474, 390, 535, 20, 0.7f);
    expected.Opaque(font, 191, 192, 511, 512, 235, 80);
    expected.Blend(play, 7, 7, 315, 315, 242, 87);
    // The six middle pieces span x 214 to 610. The two end pieces overlap them, at 170 to 236 and
    // 556 to 622, so they have to be drawn afterwards.
    for (int i = 0; i < 6; ++i)
        expected.Blend(play, 220, 410, 286, 476, 214 + 66 * i, 410);
    expected.Blend(play, 154, 410, 220, 476, 170, 410);
    expected.Blend(play, 285, 410, 351, 476, 556, 410);
    // Below the counter frame, and on the left panel below the options, the heads-up display
    // draws nothing here.
    int differences = shell_test::CountDifferences(shown, expected, kTolerance, 151, 60, 640, 480) +
                      shell_test::CountDifferences(shown, expected, kTolerance, 0, 290, 151, 480);
    // The two regions share a single allowance.
    EXPECT_LE(differences, kAllowedPixels);
    if (differences > kAllowedPixels) {
        shown.SavePpm("play_pieces_shown.ppm");
        expected.SavePpm("play_pieces_expected.ppm");
    }
}

// The closing screen of the puzzle mode, over the last frame shown: the panel from the play
// picture and its three lines, centred by hand from the small font's advances.
TEST_F(PixelTest, ClosingScreenShowsItsPanelAndLinesOverTheLastFrame) {
    ASSERT_TRUE(StartGameToMenu());
    screenState = ScreenState::Play;
    EnterState();
    gameMode = GameMode::Puzzle;
    puzzleLevel = 16;
    const Canvas before = Canvas::Shown();
    const int start = host::script::SwapCount();
    bool captured = false;
    Canvas shown;
    // SetupBoard shows the closing screen before it returns, so the test can act during it just
    // through this hook. At the second swap it copies the frame once and presses the button from
    // here.
    onClockRead = [&] {
        if (captured || host::script::SwapCount() - start != 2)
            return;
        captured = true;
        shown = Canvas::Shown();
        Press(true);
    };
    SetupBoard();
    onClockRead = nullptr;
    // Releases the button that the hook pressed.
    Press(false);
    ASSERT_TRUE(captured);
    EXPECT_EQ(gameOver, 1);

    // The reference begins as a copy of the earlier frame, so anything changed outside the panel
    // counts as a difference.
    Canvas expected = before;
    const Picture play = ReadPicture(imageSlots[6].picture);
    // Five pieces 60 pixels wide fill x 240 to 540. The end pieces, 28 and 27 pixels wide, meet
    // them exactly at 240 and 540, so nothing is blended twice.
    for (int x = 240; x <= 480; x += 60)
        expected.Blend(play, 386, 395, 446, 495, x, 192);
    expected.Blend(play, 358, 395, 386, 495, 212, 192);
    expected.Blend(play, 446, 395, 473, 495, 540, 192);
    const Picture small = ReadPicture(smallFont->GetPicture());
    expected.Text(small, smallFontGlyphs, "WELL DONE", 351, 198);
    expected.Text(small, smallFontGlyphs, "You've finished all the 15 puzzle levels!", 249, 230);
    expected.Text(small, smallFontGlyphs, "You're truly a master of Tumbalo.", 265, 250);
    // The bounds stop at 639 and 479, leaving the last column and row out of the comparison.
    int differences = shell_test::CountDifferences(shown, expected, kTolerance, 0, 0, 639, 479);
    EXPECT_LE(differences, kAllowedPixels);
    if (differences > kAllowedPixels) {
        shown.SavePpm("closing_shown.ppm");
        expected.SavePpm("closing_expected.ppm");
    }
}

} // namespace
