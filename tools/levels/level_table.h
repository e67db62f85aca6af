// The fifteen puzzle levels as rows of text, top row first: '.' is an empty cell, 'a' to 'g'
// the colours 1 to 7 and 'k' the black ball.
#pragma once

namespace levels {

constexpr int kLevelCount = 15;
extern const char* const kLevelRows[kLevelCount][9];

} // namespace levels
