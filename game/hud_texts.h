// The texts of the heads-up display: tutorial pages, button hints and area hints. Each text
// names its hint line (1 to 4, top to bottom).
#pragma once

#include <cstdint>

struct HintLine {
    int line;
    const char* text;
};

struct HintSet {
    const HintLine* lines;
    int count;
};

extern const HintSet kTutorialPage1;
extern const HintSet kTutorialPage2;
extern const HintSet kTutorialPage3;
extern const HintLine kTutorialPage3TimedLine;

// The lines of the hovered button that hold in every mode (none for other buttons).
HintSet GeneralButtonHint(int16_t button);

extern const HintSet kRestartTimedHint;
extern const HintSet kRestartScoreHint;
extern const HintSet kRestartPuzzleHint;
extern const HintSet kTurnTimedHint;
extern const HintSet kTurnScoreHint;
extern const HintSet kTurnPuzzleHint;
extern const HintSet kSlideScoreHint;
extern const HintSet kSlidePuzzleHint;

extern const HintSet kOptionsAreaHint;
extern const HintSet kCounterAreaPuzzleHint;
extern const HintSet kCounterAreaHint;
extern const HintSet kBoardTimedHint;
extern const HintSet kBoardScoreHint;
extern const HintSet kBoardWellDoneHint;
extern const HintSet kBoardPuzzleHint;
