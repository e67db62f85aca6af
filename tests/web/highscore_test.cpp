// The high-score client against a loopback service: the exact request lines, the answers that
// count as a high score, names in the submission, and the puzzle mode that sends nothing.

#include "game/board.h"
#include "game/entry.h"
#include "game/game_state.h"
#include "game/highscore.h"
#include "host/inet.h"
#include "tests/web/loopback_peer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

// Each test starts from a reset game state and a loopback session, and gives the client's global
// base address back at the end. A test makes its own peer and calls Game before it queries or
// submits.
class HighScoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGameState();
        // 2000 ms to connect and 300 ms of silence: the short second limit keeps the cases with a
        // silent or stalled peer quick.
        BeginLoopbackSession(2000, 300);
        savedBase_ = highScoreBaseAddress;
    }
    void TearDown() override {
        highScoreBaseAddress = savedBase_;
        EndLoopbackSession();
    }
    // Points the client at peer and sets the finished game.
    void Game(const LoopbackPeer& peer, int mode, int level, int seconds, int units) {
        // The global keeps only a pointer to characters, so the text is held in a member that
        // outlives this call. A second call changes base_ and sets the pointer anew.
        base_ = peer.BaseAddress();
        highScoreBaseAddress = base_.c_str();
        gameMode = static_cast<GameMode>(mode);
        difficulty = static_cast<int16_t>(level);
        timeLeft = static_cast<int16_t>(seconds);
        score = static_cast<int16_t>(units);
    }

    std::string base_;
    const char* savedBase_ = nullptr;
};

TEST_F(HighScoreTest, TheGameNameTableByModeAndDifficulty) {
    struct Case {
        int mode, level;
        const char* name;
    };
    // Mode 3 has no table at any level tried, and in modes 1 and 2 the levels 0 and 4, just
    // outside 1 to 3, give an empty name too.
    const Case cases[] = {{1, 1, "taeasy"}, {1, 2, "taaverage"}, {1, 3, "tahard"},
                          {2, 1, "tseasy"}, {2, 2, "tsaverage"}, {2, 3, "tshard"},
                          {3, 1, ""},       {3, 3, ""},          {1, 0, ""},
                          {2, 4, ""}};
    for (const Case& c : cases) {
        gameMode = static_cast<GameMode>(c.mode);
        difficulty = static_cast<int16_t>(c.level);
        EXPECT_STREQ(HighScoreGameName(), c.name) << "mode " << c.mode << " level " << c.level;
    }
}

TEST_F(HighScoreTest, TheQueryNamesTheTableAndTheResultAsShown) {
    struct Case {
        int mode, level, seconds, units;
        const char* line;
    };
    // Clock and score both hold a value in each case, so a query that took the wrong one would
    // show a different number. The last case checks that a zero is still sent.
    const Case cases[] = {
        // A timed game that ends with 2:05 on the clock sends 125 (the score plays no part).
        {1, 1, 125, 999,
         "GET /highscores/tumbalo/ishighscore.php?gamename=taeasy&submtdscore=125 HTTP/1.1"},
        // A score game with 37 units (shown as 370) sends 370 (the clock plays no part).
        {2, 3, 77, 37,
         "GET /highscores/tumbalo/ishighscore.php?gamename=tshard&submtdscore=370 HTTP/1.1"},
        {1, 2, 0, 5,
         "GET /highscores/tumbalo/ishighscore.php?gamename=taaverage&submtdscore=0 HTTP/1.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        LoopbackPeer peer(LoopbackPeer::Reply("no"));
        Game(peer, c.mode, c.level, c.seconds, c.units);
        EXPECT_FALSE(QueryHighScore(HighScoreGameName()));
        // ASSERT and not EXPECT, because the lines below index the first request and need it to
        // exist.
        ASSERT_EQ(peer.RequestLines().size(), 1u);
        EXPECT_EQ(peer.RequestLines()[0], c.line);
        EXPECT_NE(peer.Requests()[0].find("\r\nUser-Agent: Pelmora - "), std::string::npos);
    }
}

// Runs the same query against many answers and checks only whether "yes" was found. The search is
// for the bare letters, so "eyesight" counts, while case, a NUL and the length of the answer can
// each rule a match out.
TEST_F(HighScoreTest, OnlyALowerCaseYesBeforeTheFirstNulMeansAHighScore) {
    std::string big(20 * 1024 * 1024, 'x');
    struct Case {
        const char* name;
        LoopbackPeer::Responder responder;
        bool high;
    };
    // The length limit is tested on both sides: 65533 + 3 bytes make exactly 65536 and still
    // count, 65534 + 3 make 65537 and do not. The NUL case passes its length of 6, since a string
    // built from the bare literal would end at the NUL.
    std::vector<Case> cases = {
        {"yes", LoopbackPeer::Reply("yes"), true},
        {"no", LoopbackPeer::Reply("no"), false},
        {"capitals", LoopbackPeer::Reply("YES"), false},
        {"inside a sentence", LoopbackPeer::Reply("not yes at all"), true},
        {"inside a word", LoopbackPeer::Reply("eyesight"), true},
        {"empty", LoopbackPeer::Reply(""), false},
        {"error page without it", LoopbackPeer::Reply("<h1>Not Found</h1>", 404), false},
        {"error page with it (only the body counts)",
         LoopbackPeer::Reply("<p>yes, this page is missing</p>", 404), true},
        {"after a NUL", LoopbackPeer::Reply(std::string("no\0yes", 6)), false},
        {"at the end of 16128 bytes", LoopbackPeer::Reply(std::string(16125, 'n') + "yes"), true},
        {"20 MB of garbage", LoopbackPeer::Reply(big), false},
        {"at the end of 64 KiB", LoopbackPeer::Reply(std::string(65533, 'n') + "yes"), true},
        {"just past 64 KiB (too long an answer)",
         LoopbackPeer::Reply(std::string(65534, 'n') + "yes"), false},
        {"at the end of 20 MB (too long an answer)", LoopbackPeer::Reply(big + "yes"), false},
        {"cut off after it", LoopbackPeer::CutOff("yes", 100), true},
        {"cut off before it", LoopbackPeer::CutOff("y", 100), false},
        {"not HTTP", LoopbackPeer::Raw("yes yes yes\r\n\r\n"), false},
        {"never answers", LoopbackPeer::Silent(), false},
        {"stalls before it", LoopbackPeer::StallAfter("ye", 10), false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new peer for each case starts with no requests, so the count of 1 below also shows
        // that a silent, stalled or broken answer is not asked for again.
        LoopbackPeer peer(c.responder);
        Game(peer, 2, 1, 0, 10);
        EXPECT_EQ(QueryHighScore("tseasy"), c.high);
        EXPECT_EQ(peer.Requests().size(), 1u);
    }
}

TEST_F(HighScoreTest, NoServiceMeansNoHighScore) {
    // Must stay alive while the client may read the address, as the global points into this
    // string.
    std::string closed = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort());
    highScoreBaseAddress = closed.c_str();
    gameMode = static_cast<GameMode>(1);
    EXPECT_FALSE(QueryHighScore("taeasy"));

    LoopbackPeer peer(LoopbackPeer::Reply("yes"));
    Game(peer, 1, 1, 60, 0);
    // The peer is up and would answer "yes", so the false below can come only from the connection
    // being reported as down. TearDown ends the override.
    host::SetConnectedStateOverride(0);
    EXPECT_FALSE(QueryHighScore("taeasy"));
    SubmitHighScore("ANN", "taeasy");
    EXPECT_TRUE(peer.Requests().empty()) << "nothing is sent while offline";
}

// Compares the whole request line, so a character of the name that got through unescaped, or a
// field out of place, fails the test.
TEST_F(HighScoreTest, TheSubmissionCarriesTheNameInItsOwnFieldOnly) {
    struct Case {
        const char* name;
        const char* field; // what stands after "name=" up to "&score="
    };
    // An empty name is sent as "chicken", but three blanks are a name and stay. Each reserved
    // character turns into a percent sign and two hex digits, the percent sign itself included:
    // "100%" gives "100%25".
    const Case cases[] = {
        {"JOHN DOE", "JOHN%20DOE"},
        {"", "chicken"},
        {"   ", "%20%20%20"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCD", "ABCDEFGHIJKLMNOPQRSTUVWXYZ%20ABCD"},
        // Whatever a caller hands over, it cannot add fields or end the address.
        {"A&score=99999&computer=X#", "A%26score%3D99999%26computer%3DX%23"},
        {"EVE\r\nHost: elsewhere", "EVE%0D%0AHost%3A%20elsewhere"},
        {"100%", "100%25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackPeer peer(LoopbackPeer::Reply("thanks"));
        // A timed game with 300 seconds and 12 units: the 300 expected below is the clock, where
        // the score would give 120.
        Game(peer, 1, 3, 300, 12);
        SubmitHighScore(c.name, "tahard");
        ASSERT_EQ(peer.RequestLines().size(), 1u);
        EXPECT_EQ(peer.RequestLines()[0],
                  std::string("GET /highscores/tumbalo/scoresubmitter.php?name=") + c.field +
                      "&score=300&computer=M&gamename=tahard HTTP/1.1");
    }
}

// The 250 units go out as 2500, ten times the stored value, as in the query.
TEST_F(HighScoreTest, TheScoreModeSubmitsTheScoreAsShownAndIgnoresTheAnswer) {
    // One service answers with an error and the other not at all; the same single request is
    // expected from both.
    for (auto responder : {LoopbackPeer::Reply("error", 500), LoopbackPeer::Silent()}) {
        LoopbackPeer peer(responder);
        Game(peer, 2, 2, 45, 250);
        auto start = std::chrono::steady_clock::now();
        SubmitHighScore("ANN", "tsaverage");
        // The silent peer holds the connection until the client leaves, so the call returns
        // through the 300 ms time-out. Five seconds leaves room for a slow machine.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(peer.RequestLines(),
                  std::vector<std::string>{"GET /highscores/tumbalo/scoresubmitter.php?name=ANN"
                                           "&score=2500&computer=M&gamename=tsaverage HTTP/1.1"});
    }
}

// The peer would say "yes" and the table names passed belong to other modes, so the false results
// and the empty request list show that the mode itself stops both calls.
TEST_F(HighScoreTest, ThePuzzleModeSendsNothingWhateverTheCallerPasses) {
    LoopbackPeer peer(LoopbackPeer::Reply("yes"));
    Game(peer, 3, 1, 100, 100);
    EXPECT_FALSE(QueryHighScore("taeasy"));
    EXPECT_FALSE(QueryHighScore(HighScoreGameName()));
    SubmitHighScore("JOHN", "tseasy");
    SubmitHighScore("", "");
    EXPECT_TRUE(peer.Requests().empty());
}

TEST_F(HighScoreTest, AnAddressLongerThan259CharactersIsCut) {
    LoopbackPeer peer(LoopbackPeer::Reply("yes"));
    Game(peer, 1, 1, 125, 0);
    // With a five-digit port the address has 22 characters, and the slash and the 200 letters
    // bring it to 223. That leaves 36 of the 259, so the cut falls just behind the question mark
    // and all fields are lost.
    std::string base = peer.BaseAddress() + "/" + std::string(200, 'p');
    highScoreBaseAddress = base.c_str();
    EXPECT_TRUE(QueryHighScore("taeasy")) << "the cut query still reaches the service";
    std::string full = base + "/highscores/tumbalo/ishighscore.php?gamename=taeasy&submtdscore=125";
    std::string cut = full.substr(0, 259);
    ASSERT_EQ(peer.RequestLines().size(), 1u);
    // The request line carries only the path, so the scheme, host and port are taken off the cut
    // address before comparing.
    EXPECT_EQ(peer.RequestLines()[0], "GET " + cut.substr(peer.BaseAddress().size()) + " HTTP/1.1");
}

} // namespace
