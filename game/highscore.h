// The online high-score client: asks the service whether a finished game's result belongs in
// its table, and sends the result with the player's name.
#pragma once

// The service's tables by mode (timed, score) and difficulty (easy, average, hard).
extern const char* const highScoreGameNames[2][3];

// The table for the current `gameMode` and `difficulty`; "" for the puzzle mode (which has
// no table) and for values outside the table.
const char* HighScoreGameName();

// True when the service says that the result of the finished game is a high score. In the
// puzzle mode nothing is asked and the answer is false.
bool QueryHighScore(const char* gameName);
// Sends the result with the player's name ("chicken" when the name is empty); the answer is
// not looked at. In the puzzle mode nothing is sent.
void SubmitHighScore(const char* name, const char* gameName);
