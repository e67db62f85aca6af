// The rules applied to the board at rest: colour counts, the end and well-done tests, the
// puzzle's completion and out-of-moves tests, and the lines that score and clear.
#pragma once

void EvaluateBoard();
