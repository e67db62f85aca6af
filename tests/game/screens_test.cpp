// The logo splash, the menu and the mode-select screen on the scripted host: timing, the
// hover test, the hover sound, the clicks.
#include <chrono>
#include <thread>
#include <vector>

#include "engine/audio/audio_source.h"
#include "game/board.h"
#include "game/entry.h"
#include "game/menu.h"
#include "game/mode_select.h"
#include "game/options.h"
#include "game/play_frame.h"
#include "game/screens.h"
#include "game/sound_set.h"
#include "host/script.h"
#include "tests/game/shell_fixture.h"

using shell_test::ShellTest;

namespace {

class ScreensTest : public ShellTest {
  protected:
    // The base SetUp makes the temporary folder, so it has to run before WriteFile can put
    // anything there.
    void SetUp() override {
        ShellTest::SetUp();
        WriteFile("prefs", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    }
    // EnterState takes no argument and works from screenState, so that is set first. This skips
    // the click and the fade that normally lead to a screen.
    void Enter(ScreenState state) {
        screenState = state;
        EnterState();
    }
    // The input pass alone, the pointer at (x, y), the button up.
    int16_t HoverAt(int x, int y) {
        // The button is not touched here. It is up because ShellTest::SetUp released it, so a test
        // that has pressed it must release it before calling this.
        Point(x, y);
        HandleInput();
        return hoveredButton;
    }
};

// A single main loop pass plays the whole splash, so its frames can only be watched from inside,
// through the clock hook. A change in the swap count at a clock reading marks a finished frame,
// and the gaps between those readings give the pace.
TEST_F(ScreensTest, SplashFadesInFortyOneFramesHoldsASecondAndFadesOutFortyTwo) {
    ASSERT_TRUE(StartGame());
    int start = host::script::SwapCount();
    int seen = start;
    uint32_t begin = now;
    std::vector<uint32_t> frameTimes; // the first clock reading after each frame's end
    onClockRead = [&] {
        int swaps = host::script::SwapCount();
        if (swaps != seen) {
            seen = swaps;
            frameTimes.push_back(now);
        }
    };
    ASSERT_TRUE(RunMainLoopPass());
    // The hook holds references to this test's locals, so it is removed as soon as the pass is
    // over.
    onClockRead = nullptr;
    EXPECT_EQ(screenState, ScreenState::Menu);
    // 83 splash frames, then the pass's own frame, which already shows the menu.
    ASSERT_EQ(frameTimes.size(), 84u);
    EXPECT_GE(frameTimes[0] - begin, 25u);
    // Index 83 is left out because it is the menu's frame, and the time before it also covers
    // entering the menu.
    for (size_t i = 1; i < 83; ++i) {
        uint32_t gap = frameTimes[i] - frameTimes[i - 1];
        // Indices 0 to 40 are the 41 frames of fading in, so the hold shows up as the gap before
        // index 41: 1000 ms plus the usual 25.
        if (i == 41) {
            EXPECT_GE(gap, 1025u) << "the hold comes after 41 frames of fading in";
        } else {
            EXPECT_GE(gap, 25u) << "frame " << i;
            EXPECT_LT(gap, 100u) << "frame " << i;
        }
    }
}

// The button goes down before the splash and is never released. The point lies on menu button 4,
// and the pass that takes this click still returns true, with the request to quit left in
// quitRequested.
TEST_F(ScreensTest, ButtonHeldWhenTheSplashEndsClicksTheMenu) {
    ASSERT_TRUE(StartGame());
    Point(300, 410);
    Press(true);
    ASSERT_TRUE(RunMainLoopPass());
    EXPECT_EQ(quitRequested, 1);
}

// A pointer position and the hoveredButton expected there, 0 meaning none.
struct HoverCase {
    int x;
    int y;
    int16_t button;
};

TEST_F(ScreensTest, MenuHoverTestIsInclusiveAndTheLowerIndexWins) {
    ASSERT_TRUE(StartGameToMenu());
    // Both edges belong to a button: x 198 and 454 hit, 197 and 455 miss, which makes 257 columns.
    // Button 2 keeps row 368 and button 3 is found only from 369 on. The last two points lie off
    // the screen.
    const HoverCase cases[] = {
        {198, 302, 1}, {454, 334, 1}, {455, 334, 0}, {197, 310, 0}, {300, 335, 0},
        {300, 336, 2}, {300, 366, 2}, {300, 368, 2}, {300, 369, 3}, {300, 398, 3},
        {300, 399, 4}, {454, 430, 4}, {300, 431, 0}, {-5, -5, 0},   {700, 500, 0},
    };
    for (const HoverCase& c : cases)
        EXPECT_EQ(HoverAt(c.x, c.y), c.button) << c.x << ", " << c.y;
}

TEST_F(ScreensTest, ModeSelectHoverTestFollowsItsTable) {
    ASSERT_TRUE(StartGameToMenu());
    Enter(ScreenState::ModeSelect);
    // The same inclusive edges hold here: button 1 is hit at its corners (220, 64) and (574, 106)
    // and missed at x 575 or y 107.
    const HoverCase cases[] = {
        {220, 64, 1},  {574, 106, 1}, {575, 80, 0},  {300, 107, 0}, {300, 183, 2},
        {300, 225, 2}, {300, 305, 3}, {300, 343, 3}, {300, 344, 0}, {70, 435, 4},
        {582, 466, 4}, {69, 450, 0},  {300, 467, 0},
    };
    for (const HoverCase& c : cases)
        EXPECT_EQ(HoverAt(c.x, c.y), c.button) << c.x << ", " << c.y;
}

TEST_F(ScreensTest, PlayScreenNeverHoversItsDisabledButtons) {
    ASSERT_TRUE(StartGameToMenu());
    // Mode select comes first so that its button table is the one being replaced. (100, 450) hit
    // its button 4, and index 4 is disabled on the play screen, so an entry left behind would
    // show.
    Enter(ScreenState::ModeSelect);
    Enter(ScreenState::Play);
    // The count includes index 0, which hovering uses for no button: the menu has a count of 5 for
    // buttons 1 to 4, and 26 here means indices up to 25.
    EXPECT_EQ(buttonCount, 26);
    EXPECT_LE(buttons[4].enabled, 0);
    EXPECT_LE(buttons[5].enabled, 0);
    // Where mode select's button 4 lay, and the play buttons' own edges.
    EXPECT_EQ(HoverAt(100, 450), 0);
    // Buttons 1 to 3 repeat every 30 rows: their last rows are 340, 370 and 400, and the next ones
    // start at 345 and 375. The rows between belong to no button.
    EXPECT_EQ(HoverAt(12, 315), 1);
    EXPECT_EQ(HoverAt(132, 340), 1);
    EXPECT_EQ(HoverAt(20, 341), 0);
    EXPECT_EQ(HoverAt(20, 344), 0);
    EXPECT_EQ(HoverAt(12, 345), 2);
    EXPECT_EQ(HoverAt(132, 370), 2);
    EXPECT_EQ(HoverAt(20, 371), 0);
    EXPECT_EQ(HoverAt(12, 375), 3);
    EXPECT_EQ(HoverAt(132, 400), 3);
    EXPECT_EQ(HoverAt(20, 401), 0);
    EXPECT_EQ(HoverAt(170, 20), 6);
    EXPECT_EQ(HoverAt(621, 87), 7);
    // The turn buttons' bottom rows reach the first row arrows' top rows: the lower index wins.
    EXPECT_EQ(HoverAt(190, 87), 6);
    EXPECT_EQ(HoverAt(190, 88), 8);
    // Arrow rows are 34 apart and counted from 0. The last line of row 8 is 87 + 272 + 33 = 392,
    // which gives button 8 + 8 = 16; on the right, row 4 starts at 87 + 136 = 223 and gives 21.
    EXPECT_EQ(HoverAt(222, 87 + 34 * 8 + 33), 16);
    EXPECT_EQ(HoverAt(560, 87 + 34 * 4), 21);
    EXPECT_EQ(HoverAt(400, 240), 0);
}

// The last button is remembered by index alone, through the background and across a change of
// screen. That is why button 3 of mode select is silent right after button 3 of the menu, though
// it is a different button.
TEST_F(ScreensTest, HoverSoundPlaysOnlyForAButtonOtherThanTheLast) {
    ASSERT_TRUE(StartGameToMenu());
    shell_test::PlayProbe& over = Probe(overSound);
    struct Step {
        ScreenState screen; // entered before the step when it differs from the current one
        int x;
        int y;
        bool sound;
    };
    const Step steps[] = {
        {ScreenState::Menu, 300, 318, true},        // button 1
        {ScreenState::Menu, 300, 320, false},       // still button 1
        {ScreenState::Menu, 600, 100, false},       // background
        {ScreenState::Menu, 300, 318, false},       // back to the same button
        {ScreenState::Menu, 300, 380, true},        // button 3
        {ScreenState::ModeSelect, 300, 320, false}, // the new screen's button 3
        {ScreenState::ModeSelect, 300, 80, true},   // button 1
        {ScreenState::ModeSelect, 300, 450, true},  // button 4
    };
    for (const Step& step : steps) {
        if (step.screen != screenState)
            Enter(step.screen);
        // The probe's sound lasts two seconds and may still be playing from an earlier step, so it
        // is stopped before each one.
        over.Arm();
        HoverAt(step.x, step.y);
        EXPECT_EQ(over.Played(), step.sound) << step.x << ", " << step.y;
    }
}

// Difficulty runs 1, 2, 3 and back to 1, and each click replaces entry 2 of the button table with
// another source rectangle and position. The game waits for the release inside the pass, so the
// release has to be scripted beforehand.
TEST_F(ScreensTest, DifficultyButtonCyclesAndRegistersButtonTwoAgain) {
    ASSERT_TRUE(StartGameToMenu());
    struct Expected {
        int16_t difficulty;
        Button button;
    };
    const Expected cycle[] = {
        {2, {256, 48, 256, 16, 198, 346, 1, 1, 7}},
        {3, {0, 48, 256, 16, 198, 346, 1, 1, 7}},
        {1, {0, 162, 256, 32, 198, 336, 1, 1, 3}},
    };
    shell_test::PlayProbe& click = Probe(clickSound);
    // Row 340 lies in the first button 2, which starts at 336, but above the one that replaces it
    // at 346. The next click therefore goes to 346 + 4 = 350, and y follows the button from then
    // on.
    int y = 340;
    for (const Expected& e : cycle) {
        int swaps = host::script::SwapCount();
        click.Arm();
        // The click waits for the release before the difficulty changes.
        const int16_t before = difficulty;
        // Cleared so that the condition below cannot be met by the flag of the previous click.
        mouseClicked = 0;
        bool releasedBeforeTheChange = false;
        // Runs on each key poll until it returns true, which lifts the button. The difficulty is
        // compared at that very moment: had it changed before the wait, the flag would stay false.
        ReleaseButtonWhen([&] {
            if (mouseClicked != 1)
                return false;
            releasedBeforeTheChange = difficulty == before;
            return true;
        });
        ASSERT_TRUE(PassWithClick(300, y));
        EXPECT_TRUE(releasedBeforeTheChange);
        EXPECT_TRUE(click.Played());
        EXPECT_EQ(difficulty, e.difficulty);
        const Button& b = buttons[2];
        EXPECT_EQ(b.srcX, e.button.srcX);
        EXPECT_EQ(b.srcY, e.button.srcY);
        EXPECT_EQ(b.width, e.button.width);
        EXPECT_EQ(b.height, e.button.height);
        EXPECT_EQ(b.dstX, e.button.dstX);
        EXPECT_EQ(b.dstY, e.button.dstY);
        EXPECT_EQ(b.enabled, 1);
        EXPECT_EQ(b.highlight, 1);
        EXPECT_EQ(b.imageSlot, e.button.imageSlot);
        // No fade: only the pass's own frame.
        EXPECT_EQ(host::script::SwapCount() - swaps, 1);
        EXPECT_EQ(screenState, ScreenState::Menu);
        y = e.button.dstY + 4;
    }
}

TEST_F(ScreensTest, CreditsStepAfterMoreThanFiveSecondsAndGoOnAcrossVisits) {
    ASSERT_TRUE(StartGameToMenu());
    // With the clock frozen, reading it no longer adds a millisecond, so 5000 and 5001 can be told
    // apart exactly.
    frozen = true;
    uint32_t stamp = menuTimer;
    // There are five items, so step 4 is followed by 0. Each change stamps menuTimer with the
    // current time, and the next interval is measured from there.
    for (int16_t expected : {1, 2, 3, 4, 0, 1}) {
        now = stamp + 5000;
        DrawFrame();
        EXPECT_EQ(menuTimer, stamp) << "exactly 5000 ms is not enough";
        now = stamp + 5001;
        DrawFrame();
        EXPECT_EQ(creditStep, expected);
        EXPECT_EQ(menuTimer, now);
        stamp = now;
    }
    // Away to mode select and back: the item stays, and lasts a full interval from the entry.
    Enter(ScreenState::ModeSelect);
    now += 3000;
    Enter(ScreenState::Menu);
    EXPECT_EQ(creditStep, 1);
    EXPECT_EQ(menuTimer, now);
    stamp = now;
    now = stamp + 5000;
    DrawFrame();
    EXPECT_EQ(creditStep, 1);
    now = stamp + 5001;
    DrawFrame();
    EXPECT_EQ(creditStep, 2);
}

TEST_F(ScreensTest, ModeSelectTitlePulsesAtOnceThenRestsAtFullSize) {
    ASSERT_TRUE(StartGameToMenu());
    frozen = true;
    Enter(ScreenState::ModeSelect);
    EXPECT_EQ(pulseInterval, 0);
    // The interval is 0 on entry, but a step needs more time than the interval, so one millisecond
    // has to pass.
    now = slideTimer + 1;
    DrawFrame();
    EXPECT_EQ(animStep, 1) << "the first step comes on the first frame";
    EXPECT_EQ(pulseInterval, 10);
    now += 10;
    DrawFrame();
    EXPECT_EQ(animStep, 1);
    now += 500;
    DrawFrame();
    EXPECT_EQ(animStep, 2) << "a slow frame still takes one step only";
    // A step needs more than 10 ms, so 11 is the smallest advance that moves the title on every
    // frame. The loop ends only because each frame takes a step.
    while (animStep < 100) {
        now += 11;
        DrawFrame();
    }
    EXPECT_EQ(pulseInterval, 750);
    now += 750;
    DrawFrame();
    EXPECT_EQ(animStep, 100) << "the rest lasts more than 750 ms";
    now += 1;
    DrawFrame();
    EXPECT_EQ(animStep, 101);
    EXPECT_EQ(pulseInterval, 10);
    // The other title comes 5000 ms after the menu's last stamp, from size 0.
    uint8_t alt = selectPulseAlt;
    now = menuTimer + 5000;
    DrawFrame(); // a title step, no toggle yet
    EXPECT_EQ(selectPulseAlt, alt);
    now += 1;
    DrawFrame();
    EXPECT_NE(selectPulseAlt, alt);
    EXPECT_EQ(menuTimer, now);
    EXPECT_EQ(animStep, 0);
    now += 11;
    DrawFrame();
    EXPECT_EQ(animStep, 1);
}

// (300, 318) lies on button 1 of the menu and on button 3 of mode select, so one long press acts
// on both screens. The first pass ends with the button still down, which shows that the start
// click does not wait for a release.
TEST_F(ScreensTest, StartButtonStillHeldClicksTheModeUnderThePointer) {
    ASSERT_TRUE(StartGameToMenu());
    shell_test::PlayProbe& click = Probe(clickSound);
    click.Arm();
    Point(300, 318);
    Press(true);
    ASSERT_TRUE(RunMainLoopPass());
    EXPECT_EQ(screenState, ScreenState::ModeSelect);
    EXPECT_TRUE(click.Played());
    // The hover is part of the condition so that the button stays down until mode select has found
    // its own button under the pointer.
    ReleaseButtonWhen([] { return screenState == ScreenState::ModeSelect && hoveredButton == 3; });
    ASSERT_TRUE(RunMainLoopPass());
    EXPECT_EQ(screenState, ScreenState::Play);
    EXPECT_EQ(static_cast<int>(gameMode), 3);
    EXPECT_EQ(puzzleLevel, 1);
}

TEST_F(ScreensTest, ModeButtonsChooseTheModeAndButtonFourGoesBack) {
    ASSERT_TRUE(StartGameToMenu());
    shell_test::PlayProbe& click = Probe(clickSound);
    for (int mode = 1; mode <= 3; ++mode) {
        Enter(ScreenState::ModeSelect);
        // Any value but 1 will do: it proves that choosing a mode sets the level back to 1.
        puzzleLevel = 7;
        const int ys[] = {80, 200, 320};
        // The click waits for the release, once its fade is over, before the screen changes.
        mouseClicked = 0;
        bool releasedBeforeTheChange = false;
        ReleaseButtonWhen([&] {
            if (mouseClicked != 1)
                return false;
            // Records whether mode select was still the current screen when the button was lifted.
            releasedBeforeTheChange = screenState == ScreenState::ModeSelect;
            return true;
        });
        int swaps = host::script::SwapCount();
        click.Arm();
        ASSERT_TRUE(PassWithClick(300, ys[mode - 1]));
        EXPECT_TRUE(releasedBeforeTheChange) << mode;
        EXPECT_TRUE(click.Played()) << mode;
        EXPECT_EQ(screenState, ScreenState::Play);
        EXPECT_EQ(static_cast<int>(gameMode), mode);
        EXPECT_EQ(puzzleLevel, 1);
        EXPECT_EQ(host::script::SwapCount() - swaps, 41 + 1) << "fade, then the pass's frame";
        EXPECT_NE(musicSlots[3], nullptr);
        EXPECT_NE(imageSlots[6].picture, nullptr);
        EXPECT_EQ(boardReady, 0);
    }
    Enter(ScreenState::ModeSelect);
    click.Arm();
    // No release is scripted for this click, as the earlier condition was used up when it fired.
    // Going back does not wait for one, so the pass ends with the button down.
    ASSERT_TRUE(PassWithClick(300, 450));
    EXPECT_TRUE(click.Played());
    EXPECT_EQ(screenState, ScreenState::Menu);
    EXPECT_NE(musicSlots[1], nullptr);
    EXPECT_EQ(musicSlots[2], nullptr);
}

TEST_F(ScreensTest, EachScreenWithMusicLoopsItsTrackAndHandsTheOptionsToTheMasterLevels) {
    ASSERT_TRUE(StartGameToMenu());
    sfxVolume = 21;
    musicVolume = 12;
    // The menu is current at the start and comes last, so each entry is a real change of screen.
    for (ScreenState state : {ScreenState::ModeSelect, ScreenState::Play, ScreenState::Menu}) {
        // Overwrites both levels before each entry, so values left by the previous screen cannot
        // satisfy the checks.
        ZAudioSource::SetMasterLevels(1, 2);
        Enter(state);
        // A screen's track sits in the music slot with the same number as its ScreenState.
        const int slot = static_cast<int>(state);
        EXPECT_EQ(gMusicMasterLevel.load(), 12) << slot;
        EXPECT_EQ(gEffectsMasterLevel.load(), 21) << slot;
        ASSERT_NE(musicSlots[slot], nullptr) << slot;
        EXPECT_EQ(musicSlots[slot]->level.load(), 80) << "a new source's level";
        EXPECT_EQ(musicSlots[slot]->loop.load(), 1) << "the track starts again at its end";
        ASSERT_NE(musicSlots[slot]->buffers[0], nullptr) << slot;
        uint32_t status = 0;
        musicSlots[slot]->buffers[0]->GetStatus(&status);
        EXPECT_EQ(status & (host::kStatusPlaying | host::kStatusLooping),
                  host::kStatusPlaying | host::kStatusLooping)
            << slot;
    }
}

TEST_F(ScreensTest, EffectsPlayAtTheEffectsVolumeAndTracksAtEightyPercentOfTheMusicVolume) {
    ASSERT_TRUE(StartGameToMenu());
    // Effective levels and their attenuations: an effect (level 100) at sfxVolume 47 plays at
    // 47, -19.95 dB; the menu's track (level 80) at musicVolume 25 at 20, -37.15 dB; 0 is
    // silence.
    struct Case {
        int16_t sfx;
        int16_t music;
        int32_t effectVolume;
        int32_t musicVolume;
    };
    // Volumes are in hundredths of a decibel, so -1995 is -19.95 dB. The track's level comes from
    // 25 * 80 / 100 = 20.
    for (const Case c : {Case{47, 25, -1995, -3715}, Case{0, 0, -10000, -10000}}) {
        sfxVolume = c.sfx;
        musicVolume = c.music;
        Enter(ScreenState::Menu);
        clickSound->Play();
        int32_t volume = 0;
        clickSound->buffers[0]->GetVolume(&volume);
        EXPECT_EQ(volume, c.effectVolume) << c.sfx;
        clickSound->buffers[0]->Stop();
        // The streaming thread applies the music level.
        ASSERT_NE(musicSlots[1], nullptr);
        // Waits up to about a second, 100 tries of 10 ms. If the level never arrives, volume keeps
        // the last reading and the check below reports it.
        for (int i = 0; i < 100; ++i) {
            musicSlots[1]->buffers[0]->GetVolume(&volume);
            if (volume == c.musicVolume)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(volume, c.musicVolume) << c.music;
    }
}

// Pictures and music of the screen being left must be gone after the next entry, while slot 7 has
// to hold the same font pointer throughout.
TEST_F(ScreensTest, EnteringAScreenRebuildsItsTablesAndKeepsTheFontSlot) {
    ASSERT_TRUE(StartGameToMenu());
    EXPECT_NE(imageSlots[0].picture, nullptr);
    EXPECT_NE(imageSlots[1].picture, nullptr);
    EXPECT_NE(imageSlots[3].picture, nullptr);
    EXPECT_EQ(imageSlots[10].picture, nullptr);
    EXPECT_EQ(buttonCount, 5);
    ASSERT_NE(musicSlots[1], nullptr);
    ZGraphic* font = imageSlots[7].picture;
    Enter(ScreenState::ModeSelect);
    for (int slot : {0, 1, 3, 6, 10})
        EXPECT_EQ(imageSlots[slot].picture, nullptr) << slot;
    EXPECT_NE(imageSlots[5].picture, nullptr);
    EXPECT_EQ(imageSlots[7].picture, font);
    EXPECT_EQ(musicSlots[1], nullptr);
    EXPECT_NE(musicSlots[2], nullptr);
    Enter(ScreenState::Play);
    EXPECT_EQ(imageSlots[5].picture, nullptr);
    EXPECT_NE(imageSlots[6].picture, nullptr);
    EXPECT_EQ(imageSlots[7].picture, font);
    EXPECT_EQ(buttonCount, 26);
    // A slot that holds a picture is not loaded again.
    ZGraphic* play = imageSlots[6].picture;
    EXPECT_FALSE(LoadImageSlot(6, "gfx\\menu.jpg", 0));
    EXPECT_EQ(imageSlots[6].picture, play);
}

} // namespace
