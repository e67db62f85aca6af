/*
 * Holds the display's texts as constant arrays of numbered lines and hands them out as HintSet
 * views. A button's hint is made of two sets drawn in the same frame: GeneralButtonHint supplies
 * the upper lines, which hold in every mode, and a set for the current mode continues below them.
 * The line numbers of such a pair must not meet, because texts with the same number are painted at
 * the same height. Nothing here changes at run time.
 */
#include "game/hud_texts.h"

#include "game/screens.h"

namespace {

// The count is deduced from the array, so adding or removing a line needs no second edit. The set
// stores a pointer and does not own the lines: the array must have static storage, as the ones
// below do, or the pointer would dangle.
template <int N> constexpr HintSet Set(const HintLine (&lines)[N]) {
    return {lines, N};
}

constexpr HintLine kPage1[] = {
    {1, "Use the left and right arrow to move the entire"},
    {2, "row of balls on the board."},
    {3, "As you clear them, new one will drop from the top,"},
    {4, "and the counter BALLS LEFT will decrease!"},
};
constexpr HintLine kPage2[] = {
    {1, "Use the top left and top right arrows to"},
    {2, "rotate the whole board clockwise or counter"},
    {3, "clockwise. This is expecially useful when you"},
    {4, "have only a few balls left on the board!"},
};
constexpr HintLine kPage3[] = {
    {1, "The game ends when you run out of moves:"},
    {2, "that means that there aren't anymore 3 balls of"},
    {3, "the same color on the board."},
};

constexpr HintLine kTutorialButtonText[] = {
    {1, "Click this button to view a quick tutorial."},
    {2, "Remember that there's also a detailed help HTML"},
    {3, "page that you can find in the installation folder."},
};
constexpr HintLine kRestartButtonText[] = {
    {1, "Click this button to restart the current game type."},
};
constexpr HintLine kMenuButtonText[] = {
    {1, "Click this button to quit the current game and go"},
    {2, "back to the main menu"},
};
constexpr HintLine kTurnButtonsText[] = {
    {1, "Use the spin buttons to rotate the whole board"},
    {2, "clockwise or counterclockwise. But be careful, each time"},
};
constexpr HintLine kSlideButtonsText[] = {
    {1, "Use the left and right button to slide the balls"},
    {2, "along the selected row."},
};

constexpr HintLine kRestartTimed[] = {
    {2, "Your time will be reset to zero and the board will"},
    {3, "be filled with random balls again."},
};
constexpr HintLine kRestartScore[] = {
    {2, "Your score will be reset to zero and the board will"},
    {3, "be filled with random balls again."},
};
constexpr HintLine kRestartPuzzle[] = {
    {2, "Your moves left will be reset to default"},
    {3, "and you can start the puzzle again."},
};
// The 25 seconds are the amount that ClickTurn subtracts to get timeFloor; both must change
// together.
constexpr HintLine kTurnTimed[] = {
    {3, "you use it, you lose 25 seconds from your time."},
    {4, "If you don't have 25 seconds left you can't use it."},
};
// 100 points are 10 units of score, the distance from score to scoreFloor in ClickTurn.
constexpr HintLine kTurnScore[] = {
    {3, "you use it, you lose 100 points."},
    {4, "If you don't have enough point you can't use it."},
};
constexpr HintLine kTurnPuzzle[] = {
    {3, "you use it, it counts as a move."},
};
// 10 points are the single unit of score that ClickSlide takes.
constexpr HintLine kSlideScore[] = {
    {3, "For every click, your score is decreased by 10 points."},
};
constexpr HintLine kSlidePuzzle[] = {
    {3, "Every moves is counted in puzzle mode."},
};

// The area and board texts may use all four lines, as they are not continued by another set.
constexpr HintLine kOptionsArea[] = {
    {1, "Click on the Sound Effects or Music volume bar to"},
    {2, "adjust the sound volume."},
    {3, "Click on the Game Speed bar to make the game run"},
    {4, "faster or slower."},
};
constexpr HintLine kCounterAreaPuzzle[] = {
    {1, "This is the number of moves left."},
    {2, "If you don't clear the board within this number"},
    {3, "you've to restart the level again using the "},
    {4, "restart button on the left."},
};
constexpr HintLine kCounterArea[] = {
    {1, "This is the number of balls left that will popup"},
    {2, "and fall down from the top line each time you "},
    {3, "clear 3 balls. They will require that you clear"},
    {4, "the board a bit before they appear."},
};
constexpr HintLine kBoardTimed[] = {
    {1, "Align 3 or more balls of same color to clear them."},
    {2, "As you clear the table, you earn more time to play."},
    {3, "Try to make the best time using all the balls left."},
    {4, "New balls will come down from the top regularly."},
};
constexpr HintLine kBoardScore[] = {
    {1, "Align 3 or more balls of same color to clear them."},
    {2, "Clearing balls gives you points: if you clear more than"},
    {3, "3 at time you get awarded some extra points."},
    {4, "Black ones give you triple points!"},
};
// Takes the place of the timed or score board text once wellDone is 1; puzzle mode does not use
// it.
constexpr HintLine kBoardWellDone[] = {
    {1, "WELL DONE!!"},
    {2, "Now get rid of the remaining matching balls."},
    {3, "The game will end when there are no more 3 balls"},
    {4, "of the same color to align."},
};
constexpr HintLine kBoardPuzzle[] = {
    {1, "Align 3 or more balls of same color to clear them."},
    {2, "In the puzzle mode, you have to clear all the board"},
    {3, "within the maximum number of moves allowed."},
    {4, "Think carefully before you click!"},
};

} // namespace

// These constants are visible to other sources because the included header declares them extern; a
// const at namespace scope would otherwise be private to this one. Set is constexpr and its
// arguments are constants, so the sets are ready before any run-time initialisation.
const HintSet kTutorialPage1 = Set(kPage1);
const HintSet kTutorialPage2 = Set(kPage2);
const HintSet kTutorialPage3 = Set(kPage3);
// A single line and not a set, since it is added to the third page by DrawHint under a condition.
const HintLine kTutorialPage3TimedLine = {4, "You lose also if you run out of time!"};

// Both turn buttons share one text, and so do all row arrows. The result is a small view that can
// be copied freely.
HintSet GeneralButtonHint(int16_t button) {
    switch (button) {
    case kTutorialButton:
        return Set(kTutorialButtonText);
    case kRestartButton:
        return Set(kRestartButtonText);
    case kMenuButton:
        return Set(kMenuButtonText);
    case kTurnLeftButton:
    case kTurnRightButton:
        return Set(kTurnButtonsText);
    default:
        // The row arrows have consecutive numbers up to kPlayButtonCount, so a range test stands
        // in for one case per arrow.
        if (button >= kFirstLeftArrow && button < kPlayButtonCount)
            return Set(kSlideButtonsText);
        // The count of 0 keeps DrawHints from entering its loop, so the null pointer is never
        // read.
        return {nullptr, 0};
    }
}

const HintSet kRestartTimedHint = Set(kRestartTimed);
const HintSet kRestartScoreHint = Set(kRestartScore);
const HintSet kRestartPuzzleHint = Set(kRestartPuzzle);
const HintSet kTurnTimedHint = Set(kTurnTimed);
const HintSet kTurnScoreHint = Set(kTurnScore);
const HintSet kTurnPuzzleHint = Set(kTurnPuzzle);
const HintSet kSlideScoreHint = Set(kSlideScore);
const HintSet kSlidePuzzleHint = Set(kSlidePuzzle);

const HintSet kOptionsAreaHint = Set(kOptionsArea);
const HintSet kCounterAreaPuzzleHint = Set(kCounterAreaPuzzle);
const HintSet kCounterAreaHint = Set(kCounterArea);
const HintSet kBoardTimedHint = Set(kBoardTimed);
const HintSet kBoardScoreHint = Set(kBoardScore);
const HintSet kBoardWellDoneHint = Set(kBoardWellDone);
const HintSet kBoardPuzzleHint = Set(kBoardPuzzle);
