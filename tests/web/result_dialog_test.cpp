// The result dialog on the scripted host, with a real hidden window and a loopback service:
// what the player types is what the submission carries, which variant ends how, and the game
// that goes on afterwards.

#include "engine/graphics/font.h"
#include "engine/graphics/graphic.h"
#include "engine/platform/game_window.h"
#include "engine/platform/platform.h"
#include "game/board.h"
#include "game/board_rules.h"
#include "game/entry.h"
#include "game/evaluate.h"
#include "game/game_state.h"
#include "game/result_dialog.h"
#include "game/screens.h"
#include "host/inet.h"
#include "host/input.h"
#include "host/script.h"
#include "host/window.h"
#include "tests/web/loopback_peer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kVkBackspace = 0x08;
constexpr int kVkReturn = 0x0D;
constexpr int kVkShift = 0x10;
constexpr int kVkSpace = 0x20;
constexpr int kVkDigit1 = 0x31;
constexpr int kVkCapital = 0x14;
constexpr int kLeftButton = -1; // stands for the mouse button in a press
// A dialog still open after this much virtual time is stuck: Return and the button end it.
constexpr int64_t kGiveUpMs = 120000;

int Letter(char c) {
    return c;
} // the virtual key of a capital letter is its code

// The player: keys and the button held over spans of a virtual clock that moves 1 ms on every
// clock reading and 10 microseconds on every key test, so a key held while the game waits
// for it to come up is let go in time.
class Player {
  public:
    struct Press {
        int64_t fromMs;
        int64_t toMs;
        std::vector<int> keys;
    };

    // Holds keys together for holdMs, then leaves a gap before the next press.
    void Hold(std::initializer_list<int> keys, int64_t holdMs = 30, int64_t gapMs = 40) {
        presses_.push_back({nextMs_, nextMs_ + holdMs, keys});
        for (int k : keys)
            used_.insert(k);
        nextMs_ += holdMs + gapMs;
    }
    void Type(const std::string& letters) {
        for (char c : letters)
            Hold({c == ' ' ? kVkSpace : Letter(c)});
    }

    void Attach() {
        host::script::SetClockMs([this] {
            nowUs_ += 1000;
            Apply();
            return static_cast<uint32_t>(nowUs_ / 1000);
        });
        host::script::SetKeyPoll([this] {
            nowUs_ += 10;
            Apply();
        });
        host::script::SetLeftButton(false);
        for (int k : {Letter('A'), kVkSpace, kVkReturn, kVkBackspace})
            host::script::SetKeyDown(k, false);
    }

    // Forgets the presses; the next one starts a little after the current time.
    void Restart() {
        presses_.clear();
        nextMs_ = NowMs() + 100;
    }
    bool GaveUp() const { return gaveUp_; }
    int64_t NowMs() const { return nowUs_ / 1000; }
    // Called on every clock reading and key test, for checks of order.
    std::function<void()> onTick;

  private:
    void Apply() {
        int64_t now = nowUs_ / 1000;
        std::set<int> down;
        for (const Press& p : presses_)
            if (now >= p.fromMs && now < p.toMs)
                down.insert(p.keys.begin(), p.keys.end());
        if (now > kGiveUpMs) {
            gaveUp_ = true;
            down = {kVkReturn, kLeftButton};
        }
        for (int k : used_)
            if (k != kLeftButton)
                host::script::SetKeyDown(k, down.count(k) != 0);
        host::script::SetKeyDown(kVkReturn, down.count(kVkReturn) != 0);
        host::script::SetLeftButton(down.count(kLeftButton) != 0);
        if (onTick)
            onTick();
    }

    int64_t nowUs_ = 1000000;
    int64_t nextMs_ = 1100; // the first press starts a little after the dialog opens
    std::vector<Press> presses_;
    std::set<int> used_;
    bool gaveUp_ = false;
};

class ResultDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGameState();
        BeginLoopbackSession(2000, 300);
        host::script::Reset();
        host::script::SetHiddenWindows(true);
        host::script::SetForeground([] { return true; });
        host::script::RecordMessageBoxes();
        player_.Attach();
        ZPlatform::InitClock();
        gameWindow = new ZGameWindow;
        ASSERT_TRUE(gameWindow->Create(640, 480, 16, true, "Tumbalo"));
        panel_ = new ZGraphic;
        imageSlots[6].picture = panel_;
        smallFont = new ZFont("gfx\\font.tga", emptyGlyphs_);
        savedBase_ = highScoreBaseAddress;
        gameMode = GameMode::Timed;
        difficulty = 2;
        timeLeft = 125;
        score = 0;
    }
    void TearDown() override {
        highScoreBaseAddress = savedBase_;
        delete smallFont;
        smallFont = nullptr;
        imageSlots[6].picture = nullptr;
        delete panel_;
        if (gameWindow) {
            gameWindow->RequestClose();
            delete gameWindow;
            gameWindow = nullptr;
        }
        host::script::Reset();
        EndLoopbackSession();
    }

    // Runs the dialog against a service that answers the query with `answer`; returns the
    // request lines it received.
    std::vector<std::string> Run(const std::string& answer) {
        LoopbackPeer peer(LoopbackPeer::Reply(answer));
        base_ = peer.BaseAddress();
        highScoreBaseAddress = base_.c_str();
        framesBefore_ = host::script::SwapCount();
        RunResultDialog();
        frames_ = host::script::SwapCount() - framesBefore_;
        EXPECT_FALSE(player_.GaveUp()) << "the dialog did not end by itself";
        return peer.RequestLines();
    }

    static std::string Query() {
        return "GET /highscores/tumbalo/ishighscore.php?gamename=taaverage&submtdscore=125 "
               "HTTP/1.1";
    }
    static std::string Submission(const std::string& field) {
        return "GET /highscores/tumbalo/scoresubmitter.php?name=" + field +
               "&score=125&computer=M&gamename=taaverage HTTP/1.1";
    }

    Player player_;
    int frames_ = 0;
    int framesBefore_ = 0;

  private:
    ZGlyph emptyGlyphs_[1] = {};
    ZGraphic* panel_ = nullptr;
    std::string base_;
    const char* savedBase_ = nullptr;
};

TEST_F(ResultDialogTest, TypingMoreThan31LettersKeepsTheFirst30AndTheLastTyped) {
    std::string letters;
    for (int i = 0; i < 35; ++i)
        letters += static_cast<char>('A' + i % 26);
    player_.Type(letters);
    player_.Hold({kVkReturn});
    auto lines = Run("yes");
    std::string expected = letters.substr(0, 30) + letters[34];
    EXPECT_EQ(lines, (std::vector<std::string>{Query(), Submission(expected)}));
}

TEST_F(ResultDialogTest, KeysHeldTogetherActByTheirOrder) {
    player_.Type("ABC");
    player_.Hold({Letter('X'), kVkBackspace}); // Backspace wins over a letter: "AB"
    player_.Hold({kVkReturn, kVkBackspace});   // and over Return, which does not end it: "A"
    player_.Hold({Letter('Z'), Letter('D')});  // the later letter wins: "AZ"
    player_.Hold({kVkSpace, Letter('E')});     // Space wins over a letter: "AZ "
    player_.Type("F");
    player_.Hold({kVkReturn, kVkSpace}); // Return wins over Space and confirms
    auto lines = Run("yes");
    EXPECT_EQ(lines, (std::vector<std::string>{Query(), Submission("AZ%20F")}));
}

TEST_F(ResultDialogTest, AHeldKeyAddsOneCharacterAndOtherKeysAreIgnored) {
    player_.Hold({Letter('Q')}, 3000);     // held for about 200 frames' time
    player_.Hold({kVkShift, Letter('R')}); // Shift changes nothing
    player_.Hold({kVkCapital});            // neither does Caps Lock
    player_.Hold({kVkDigit1});             // digits are not taken
    player_.Type("ST");
    player_.Hold({kVkBackspace}, 3000); // a held Backspace deletes one character
    player_.Hold({kVkSpace}, 3000);     // and a held Space gives one blank
    player_.Type("U");
    player_.Hold({kVkReturn});
    auto lines = Run("yes");
    EXPECT_EQ(lines, (std::vector<std::string>{Query(), Submission("QRS%20U")}));
}

TEST_F(ResultDialogTest, EscapeAndAClosingWindowDoNotEndIt) {
    bool closed = false;
    player_.onTick = [&] {
        if (!closed && player_.NowMs() > 1300) {
            closed = true;
            gameWindow->RequestClose();
        }
    };
    player_.Hold({host::kVkEscape}, 500);
    player_.Hold({kLeftButton}); // about 45 frames after the dialog opened
    auto lines = Run("no");
    EXPECT_TRUE(closed);
    EXPECT_EQ(lines, std::vector<std::string>{Query()});
    EXPECT_GE(frames_, 30) << "the dialog ran on until the click";
}

TEST_F(ResultDialogTest, BackspaceRemovesTheLastCharacterEvenOfAFullName) {
    std::string full(31, 'K');
    full[30] = 'L';
    player_.Type(full);
    player_.Hold({kVkBackspace}); // the 31st character goes
    player_.Type("M");
    player_.Hold({kVkBackspace});
    player_.Hold({kVkBackspace});
    player_.Type("N");
    player_.Hold({kVkReturn});
    auto lines = Run("yes");
    EXPECT_EQ(lines, (std::vector<std::string>{Query(), Submission(std::string(29, 'K') + "N")}));
}

TEST_F(ResultDialogTest, ConfirmingAtOnceSubmitsAsChicken) {
    player_.Hold({kVkBackspace}); // on an empty name: nothing
    player_.Hold({kVkReturn});
    auto lines = Run("well yes indeed");
    EXPECT_EQ(lines, (std::vector<std::string>{Query(), Submission("chicken")}));
}

TEST_F(ResultDialogTest, AClickDoesNothingWhileANameIsEntered) {
    player_.Hold({kLeftButton}, 200);
    player_.Type("Z");
    player_.Hold({kLeftButton}, 200);
    player_.Hold({kVkReturn});
    auto lines = Run("yes");
    EXPECT_EQ(lines, (std::vector<std::string>{Query(), Submission("Z")}));
}

TEST_F(ResultDialogTest, WithoutAHighScoreAClickOrReturnEndsItAndNothingIsSent) {
    for (const char* answer : {"no", "YES", "", "<h1>500</h1>"}) {
        SCOPED_TRACE(answer);
        player_.Restart();
        player_.Type("AB");
        player_.Hold({kLeftButton}, 30);
        auto lines = Run(answer);
        EXPECT_EQ(lines, std::vector<std::string>{Query()});
        EXPECT_GE(frames_, 2) << "the dialog shows frames until the click";
    }
    player_.Restart();
    player_.Type("C");
    player_.Hold({kVkReturn});
    EXPECT_EQ(Run("no"), std::vector<std::string>{Query()});
}

TEST_F(ResultDialogTest, TheQueryIsAnsweredBeforeTheFirstFrameAndTheClickEndsThatPass) {
    bool firstFrameSeen = false;
    bool queryBeforeFirstFrame = false;
    int start = host::script::SwapCount();
    LoopbackPeer* service = nullptr;
    player_.onTick = [&] {
        if (!firstFrameSeen && service && host::script::SwapCount() > start) {
            firstFrameSeen = true;
            queryBeforeFirstFrame = service->Requests().size() == 1;
        }
    };
    player_.Restart();
    player_.Hold({kLeftButton}, 5000);
    LoopbackPeer peer(LoopbackPeer::Reply("no"));
    service = &peer;
    std::string base = peer.BaseAddress();
    highScoreBaseAddress = base.c_str();
    RunResultDialog();
    EXPECT_TRUE(firstFrameSeen);
    EXPECT_TRUE(queryBeforeFirstFrame);
    // The button goes down 100 ms after the dialog opens, about seven frames in: the pass that
    // sees it still ends its frame, and no further frame follows.
    int frames = host::script::SwapCount() - start;
    EXPECT_GE(frames, 3);
    EXPECT_LE(frames, 12);
    EXPECT_FALSE(player_.GaveUp());
}

TEST_F(ResultDialogTest, AnUnreachableServiceShowsTheNoHighScoreVariant) {
    std::string closed = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort());
    highScoreBaseAddress = closed.c_str();
    player_.Hold({kLeftButton});
    RunResultDialog();
    EXPECT_FALSE(player_.GaveUp()) << "a click ended it";
}

TEST_F(ResultDialogTest, TheGameGoesOnOverAfterTheDialog) {
    LoopbackPeer peer(LoopbackPeer::Reply("no"));
    std::string base = peer.BaseAddress();
    highScoreBaseAddress = base.c_str();
    // A score game whose board holds no colour with three balls.
    for (auto& column : grid)
        for (int16_t& cell : column)
            cell = CELL_EMPTY;
    grid[0][8] = 1;
    grid[1][8] = 2;
    gameMode = GameMode::Score;
    difficulty = 3;
    score = 12;
    gameOver = 0;
    wellDone = 0;
    ballsLeft = 0;
    prefOnlineScores = 1;
    player_.Hold({kLeftButton});
    EvaluateBoard();
    EXPECT_EQ(gameOver, 1);
    EXPECT_EQ(peer.RequestLines(),
              std::vector<std::string>{"GET /highscores/tumbalo/ishighscore.php?gamename=tshard"
                                       "&submtdscore=120 HTTP/1.1"});
    EvaluateBoard(); // the next still frame: the game stays over, no second dialog
    EXPECT_EQ(gameOver, 1);
    EXPECT_EQ(peer.Requests().size(), 1u);
    prefOnlineScores = 0;
}

TEST_F(ResultDialogTest, WithOnlineScoresOffTheGameEndsSilently) {
    LoopbackPeer peer(LoopbackPeer::Reply("yes"));
    std::string base = peer.BaseAddress();
    highScoreBaseAddress = base.c_str();
    for (auto& column : grid)
        for (int16_t& cell : column)
            cell = CELL_EMPTY;
    gameMode = GameMode::Timed;
    timeLeft = 30;
    gameOver = 0;
    prefOnlineScores = 0;
    int start = host::script::SwapCount();
    EvaluateBoard();
    EXPECT_EQ(gameOver, 1);
    EXPECT_TRUE(peer.Requests().empty());
    EXPECT_EQ(host::script::SwapCount(), start);
}

// A panel picture whose pieces each have a colour of their own, written as a TGA file.
struct Colour {
    uint8_t r, g, b;
};
constexpr Colour kBody{255, 0, 0};
constexpr Colour kLeftEnd{0, 0, 255};
constexpr Colour kRightEnd{255, 255, 0};
constexpr Colour kField{0, 255, 0};
constexpr Colour kFieldLeftEnd{0, 255, 255};
constexpr Colour kFieldRightEnd{255, 0, 255};

Colour PanelTexel(int x, int y) {
    if (y >= 395 && y < 495 && x >= 358 && x < 386)
        return kLeftEnd;
    if (y >= 395 && y < 495 && x >= 386 && x < 446)
        return kBody;
    if (y >= 395 && y < 495 && x >= 446 && x < 473)
        return kRightEnd;
    if (y >= 478 && y < 504 && x >= 285 && x < 295)
        return kFieldLeftEnd;
    if (y >= 478 && y < 504 && x >= 295 && x < 340)
        return kField;
    if (y >= 478 && y < 504 && x >= 340 && x < 352)
        return kFieldRightEnd;
    return {10, 10, 10};
}

std::string WritePanelPicture() {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("tumbalo_panel_" + std::to_string(::getpid()) + ".tga"))
                           .string();
    const int size = 512;
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2; // uncompressed true colour
    bytes[12] = size & 255;
    bytes[13] = size >> 8;
    bytes[14] = size & 255;
    bytes[15] = size >> 8;
    bytes[16] = 32;
    bytes[17] = 0x28; // 8 alpha bits, first row at the top
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Colour c = PanelTexel(x, y);
            bytes.insert(bytes.end(), {c.b, c.g, c.r, 255});
        }
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return "";
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

// The pixel at (x, y) of the last frame shown, y counted from the top.
Colour ShownPixel(int x, int y) {
    uint8_t rgba[4] = {};
    host::ReadFrontBuffer(x, 479 - y, 1, 1, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

::testing::AssertionResult Near(Colour got, Colour want) {
    auto close = [](int a, int b) { return a - b <= 8 && b - a <= 8; };
    if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), want ("
           << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ")";
}

TEST_F(ResultDialogTest, ThePanelLiesOverTheLastFrameWithTheNameFieldOnlyForAHighScore) {
    std::string file = WritePanelPicture();
    ASSERT_FALSE(file.empty());
    ZGraphic* picture = imageSlots[6].picture;
    std::vector<char> name(file.begin(), file.end());
    name.push_back(0);
    ASSERT_TRUE(picture->LoadImageFile(name.data(), true, true));
    ASSERT_EQ(picture->imageWidth, 512);

    struct Probe {
        const char* where;
        int x, y;
        Colour high, none;
    };
    const Colour background{51, 102, 153};
    const Probe probes[] = {
        {"outside the panel", 100, 100, background, background},
        {"body piece 0", 270, 200, kBody, kBody},
        {"body piece 4", 510, 290, kBody, kBody},
        {"name field piece 0 over body piece 0", 270, 265, kField, kBody},
        {"name field piece 4 over body piece 4", 500, 270, kField, kBody},
        {"left end", 220, 200, kLeftEnd, kLeftEnd},
        {"right end", 560, 200, kRightEnd, kRightEnd},
        {"name field's left end over the left end", 235, 265, kFieldLeftEnd, kLeftEnd},
        {"name field's right end over the right end", 545, 265, kFieldRightEnd, kRightEnd},
        {"below the panel", 400, 300, background, background},
    };
    for (const char* answer : {"yes", "no"}) {
        SCOPED_TRACE(answer);
        bool high = std::string(answer) == "yes";
        ZGraphic::SetClearColour(0.2f, 0.4f, 0.6f, 1.0f);
        ZGraphic::SetCamera(0, 0, 0, 1.0f, true);
        ZGameWindow::EndFrame(true);
        player_.Restart();
        player_.Hold({high ? kVkReturn : kLeftButton});
        Run(answer);
        for (const Probe& p : probes)
            EXPECT_TRUE(Near(ShownPixel(p.x, p.y), high ? p.high : p.none)) << p.where;
    }
    std::remove(file.c_str());
}

// A font of our own whose every character is a block of a colour of its own (a blank is
// transparent), so a frame shows which characters were drawn where.
struct ColourFont {
    std::vector<ZGlyph> glyphs;
    std::string file;
};

Colour CharacterColour(int c) {
    return {static_cast<uint8_t>(c * 37 % 200 + 40), static_cast<uint8_t>(c * 91 % 200 + 40),
            static_cast<uint8_t>(c * 53 % 200 + 40)};
}

ColourFont WriteColourFont() {
    ColourFont font;
    font.file = (std::filesystem::temp_directory_path() /
                 ("tumbalo_font_" + std::to_string(::getpid()) + ".tga"))
                    .string();
    const int size = 256;
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = bytes[14] = 0;
    bytes[13] = bytes[15] = size >> 8;
    bytes[16] = 32;
    bytes[17] = 0x28;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int c = (y / 16) * 16 + x / 16;
            bool inGlyph = x % 16 < 7 && y % 16 < 11 && c > ' ' && c < 127;
            Colour colour = CharacterColour(c);
            bytes.insert(bytes.end(),
                         {colour.b, colour.g, colour.r, static_cast<uint8_t>(inGlyph ? 255 : 0)});
        }
    }
    FILE* out = std::fopen(font.file.c_str(), "wb");
    if (out) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    for (int c = ' '; c < 127; ++c) {
        int16_t left = static_cast<int16_t>((c % 16) * 16);
        int16_t top = static_cast<int16_t>((c / 16) * 16);
        font.glyphs.push_back({static_cast<int16_t>(c), left, top, static_cast<int16_t>(left + 6),
                               static_cast<int16_t>(top + 10), 8, 11});
    }
    font.glyphs.push_back({});
    return font;
}

std::vector<uint8_t> ShownFrame() {
    std::vector<uint8_t> rgba(640 * 480 * 4);
    host::ReadFrontBuffer(0, 0, 640, 480, rgba.data());
    return rgba;
}

// Where two frames differ first, or "" when they are the same.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return "x " + std::to_string(i / 4 % 640) + ", y " + std::to_string(479 - i / 4 / 640);
    return "";
}

TEST_F(ResultDialogTest, EachVariantShowsItsTextsCentredInThePanel) {
    ColourFont font = WriteColourFont();
    delete smallFont;
    smallFont = new ZFont(font.file.c_str(), font.glyphs.data());
    ZGraphic* panel = imageSlots[6].picture;
    imageSlots[6].picture = nullptr; // no panel: only the texts differ from the background
    // Every glyph of this font advances 8 pixels: each line's start is worked out by hand,
    // left + (right - left - 8 x letters) / 2, halved toward zero.
    struct Line {
        const char* text;
        int x, y;
    };
    struct Case {
        const char* name;
        GameMode mode;
        const char* answer;
        std::string typed;
        std::vector<Line> lines;
    };
    const std::vector<Case> cases = {
        {"timed, high score, a name typed",
         GameMode::Timed,
         "yes",
         "AB C",
         {{"CONGRATULATIONS!!!", 320, 198},
          {"You made a great time!", 304, 214},
          {"Use the keyboard to enter your name", 253, 230},
          {"AB C", 376, 260}}},
        {"score, high score, no name",
         GameMode::Score,
         "yes",
         "",
         {{"CONGRATULATIONS!!!", 320, 198},
          {"You made a top score!", 308, 214},
          {"Use the keyboard to enter your name", 253, 230}}},
        {"no high score: the name stays unseen",
         GameMode::Score,
         "no",
         "XY",
         {{"YOU MADE A GREAT GAME!", 304, 198},
          {"But you can't enter the online scoring", 241, 230},
          {"because couldn't connect to server!", 253, 250},
          {"CLICK MOUSE BUTTON TO CONTINUE", 273, 275}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameMode = c.mode;
        ZGraphic::SetClearColour(0.2f, 0.4f, 0.6f, 1.0f);
        ZGraphic::SetCamera(0, 0, 0, 1.0f, true);
        ZGameWindow::EndFrame(true);
        player_.Restart();
        player_.Type(c.typed);
        player_.Hold({kVkReturn});
        Run(c.answer);
        std::vector<uint8_t> shown = ShownFrame();

        // The same texts drawn by hand over the same background.
        ZGraphic::SetCamera(0, 0, 0, 1.0f, true);
        for (const Line& line : c.lines)
            smallFont->DrawTextAt(line.text, line.x, line.y, 0);
        ZGameWindow::EndFrame(true);
        EXPECT_EQ(FirstDifference(shown, ShownFrame()), "");
    }
    imageSlots[6].picture = panel;
    std::remove(font.file.c_str());
}

} // namespace
