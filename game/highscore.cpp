#include "game/highscore.h"

#include "engine/platform/web_request.h"
#include "game/board.h"
#include "game/entry.h"

#include <cstdio>
#include <cstring>

const char* const highScoreGameNames[2][3] = {
    {"taeasy", "taaverage", "tahard"},
    {"tseasy", "tsaverage", "tshard"},
};

namespace {
constexpr int kAddressChars = 260;
// Room for a name of 31 characters with every one of them percent-encoded.
constexpr int kNameChars = 31;
constexpr int kEncodedNameChars = kNameChars * 3 + 1;

const char kQueryFormat[] = "%s/highscores/tumbalo/ishighscore.php?gamename=%s&submtdscore=%d";
const char kSubmitFormat[] =
    "%s/highscores/tumbalo/scoresubmitter.php?name=%s&score=%d&computer=M&gamename=%s";

// The seconds left in the timed mode, the score as shown in every other mode.
int ResultValue() {
    return gameMode == GameMode::Timed ? static_cast<int>(timeLeft) : static_cast<int>(score) * 10;
}

// The name as it goes into the address: letters and digits as they are, every other byte
// (a blank as %20) percent-encoded, so no character of a name can reach beyond its field.
// Cut after 31 characters of the name.
void EncodeName(const char* name, char* out) {
    static const char kHex[] = "0123456789ABCDEF";
    int n = 0;
    for (int i = 0; name[i] && i < kNameChars; ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out[n++] = static_cast<char>(c);
        } else {
            out[n++] = '%';
            out[n++] = kHex[c >> 4];
            out[n++] = kHex[c & 15];
        }
    }
    out[n] = 0;
}
// The service's scheme and host ("" when the setting is missing).
const char* BaseAddress() {
    return highScoreBaseAddress ? highScoreBaseAddress : "";
}
} // namespace

const char* HighScoreGameName() {
    int level = static_cast<int>(difficulty);
    if ((gameMode != GameMode::Timed && gameMode != GameMode::Score) || level < 1 || level > 3)
        return "";
    return highScoreGameNames[gameMode == GameMode::Timed ? 0 : 1][level - 1];
}

bool QueryHighScore(const char* gameName) {
    if (gameMode == GameMode::Puzzle)
        return false;
    char address[kAddressChars];
    std::snprintf(address, sizeof address, kQueryFormat, BaseAddress(), gameName ? gameName : "",
                  ResultValue());
    ZWebRequest* request = new ZWebRequest;
    char* answer = request->Get(address, false);
    bool high = answer && std::strstr(answer, "yes") != nullptr;
    delete request;
    return high;
}

void SubmitHighScore(const char* name, const char* gameName) {
    if (gameMode == GameMode::Puzzle)
        return;
    char encoded[kEncodedNameChars];
    EncodeName(!name || name[0] == 0 ? "chicken" : name, encoded);
    char address[kAddressChars];
    std::snprintf(address, sizeof address, kSubmitFormat, BaseAddress(), encoded, ResultValue(),
                  gameName ? gameName : "");
    ZWebRequest* request = new ZWebRequest;
    request->Get(address, false);
    delete request;
}
