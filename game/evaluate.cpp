#include "game/evaluate.h"

#include "engine/audio/audio_source.h"
#include "engine/platform/platform.h"
#include "game/board.h"
#include "game/entry.h"
#include "game/play_frame.h"
#include "game/result_dialog.h"
#include "game/sound_set.h"

namespace {

constexpr int kColourCount = 8;

bool IsTimedOrScore() {
    return gameMode == GameMode::Timed || gameMode == GameMode::Score;
}

bool EveryCountAtLeast(const int16_t (&counts)[kColourCount], int16_t least) {
    for (int16_t count : counts)
        if (count < least)
            return false;
    return true;
}

bool EveryCountBelow(const int16_t (&counts)[kColourCount], int16_t bound) {
    for (int16_t count : counts)
        if (count >= bound)
            return false;
    return true;
}

// A middle of a line was found: the clear animation will start.
void StartClear() {
    clearing = 1;
    clearSound->Play();
    animStep = 0;
    slideTimer = ZPlatform::NowMilliseconds();
}

} // namespace

void EvaluateBoard() {
    // 1. Count.
    for (auto& column : scratchGrid)
        for (int16_t& cell : column)
            cell = 0;
    int16_t counts[kColourCount];
    for (int colour = 1; colour <= kColourCount; ++colour)
        counts[colour - 1] = CountColour(static_cast<int16_t>(colour));

    // 2. Time out: the game ends without the end-of-game test and its dialog.
    if (gameMode == GameMode::Timed && timeLeft <= 0)
        gameOver = 1;

    // 3. Well done, once per game.
    if (EveryCountAtLeast(counts, 3) && ballsLeft == 0 && gameOver == 0 && IsTimedOrScore() &&
        wellDone == 0) {
        wellDone = 1;
        levelupSound->Play();
    }

    // 4. End of a timed or score game: no colour can form a line any more.
    if (EveryCountBelow(counts, 3) && gameOver == 0 && IsTimedOrScore()) {
        gameOver = 1;
        if (prefOnlineScores != 0)
            RunResultDialog();
        return;
    }

    // 5. Puzzle level complete, whether or not it was declared out of moves.
    if (gameMode == GameMode::Puzzle && EveryCountBelow(counts, 1) &&
        puzzleLevel <= kLastPuzzleLevel) {
        ++puzzleLevel;
        levelupSound->Play();
        SetupBoard();
    }

    // 6. Find and score lines; 7. mark them.
    ScoreLines(grid, scratchGrid, score, timeLeft, StartClear);
    MarkClearing(grid, scratchGrid);

    // 8. Out of moves, on a settled board only. The frame on which the last slide ends is
    // evaluated before a fall that the slide made possible has started, so a ball standing over
    // an empty cell holds the end back too: the level ends once that fall (and whatever it
    // clears) is over.
    if (gameMode == GameMode::Puzzle && movesLeft == 0 && gameOver == 0 && dropOffset == 0 &&
        slideLeftRow < 0 && slideRightRow < 0 && clearing == 0 && !AnyBallOverEmpty(grid))
        gameOver = 1;
}
