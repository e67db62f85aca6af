// The online high-score client against a loopback service. Input: the player's name up to the
// first newline, then the service's answer body.
// - The query says "high score" exactly when the answer's text (up to its first NUL) holds
//   "yes".
// - The submission's request line carries the name so that it decodes back to the name's
//   first 31 bytes ("chicken" for an empty name) and no byte of it can end the field: no
//   blank, control byte, '&', '#' or '?' reaches the line unencoded.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/board.h"
#include "game/entry.h"
#include "game/highscore.h"
#include "host/inet.h"
#include "tests/fuzz/loopback_answer.h"

namespace {

std::string gBase;
constexpr size_t kNameChars = 31;

std::string Answer(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The name field of the submission's request line, percent-decoded; aborts on a byte that
// should never stand there.
std::string DecodedName(const std::string& requestLine) {
    size_t start = requestLine.find("?name=");
    size_t end = requestLine.find("&score=");
    if (start == std::string::npos || end == std::string::npos || end < start)
        std::abort();
    std::string out;
    for (size_t i = start + 6; i < end; ++i) {
        char c = requestLine[i];
        if (c == '%') {
            if (i + 2 >= end || HexValue(requestLine[i + 1]) < 0 ||
                HexValue(requestLine[i + 2]) < 0)
                std::abort();
            out +=
                static_cast<char>(HexValue(requestLine[i + 1]) * 16 + HexValue(requestLine[i + 2]));
            i += 2;
        } else if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F ||
                   std::strchr("&#?+", c) != nullptr) {
            std::abort();
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gBase = fuzz::StartAnswerServer();
    highScoreBaseAddress = gBase.c_str();
    host::SetConnectedStateOverride(1);
    host::SetInternetTimeouts(2000, 2000);
    gameMode = GameMode::Score;
    difficulty = 2;
    score = 123;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t newline = input.find('\n');
    std::string name = newline == std::string::npos ? "" : input.substr(0, newline);
    std::string body = newline == std::string::npos ? input : input.substr(newline + 1);

    fuzz::SetAnswer(Answer(body));
    bool high = QueryHighScore(HighScoreGameName());
    bool saysYes = std::strstr(body.c_str(), "yes") != nullptr;
    if (high != saysYes)
        std::abort();

    fuzz::SetAnswer(Answer("ok"));
    SubmitHighScore(name.c_str(), HighScoreGameName());
    // The name as the game holds it: a C text, so it ends at its first NUL.
    std::string held = name.substr(0, name.find('\0'));
    std::string expected = held.empty() ? "chicken" : held.substr(0, kNameChars);
    if (DecodedName(fuzz::LastRequestLine()) != expected)
        std::abort();
    return 0;
}
