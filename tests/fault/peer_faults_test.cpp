// The high-score client against every way the service can fail: the query must come back
// (false unless the bytes that did arrive say "yes") within the time-outs, and the submission
// must return as well, whatever the peer does.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/entry.h"
#include "game/game_state.h"
#include "game/highscore.h"
#include "host/inet.h"
#include "tests/web/loopback_peer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kConnectMs = 1000;
constexpr long kIdleMs = 300;
constexpr long kDeadlineMs = 1500;
// Generous: a fault that hangs the client takes for ever, one that is handled takes about one
// idle time-out.
constexpr double kLongestSeconds = 5.0;

struct PeerFault {
    const char* name;
    std::function<LoopbackPeer::Responder()> responder; // null: nothing listens
    bool highScore;                                     // what the query must say
    // Requests the peer must have seen: it serves one connection after the other, so one
    // that keeps dripping after the client left has not read the submission yet.
    size_t requestsSeen = 2;
};

std::string Head(int status, const std::string& extra) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nConnection: close\r\n" + extra + "\r\n";
}

std::vector<PeerFault> Faults() {
    using P = LoopbackPeer;
    return {
        {"refused", nullptr, false},
        {"silent", [] { return P::Silent(); }, false},
        {"empty_body", [] { return P::Reply(""); }, false},
        {"cut_off_before_yes", [] { return P::CutOff("n", 100); }, false},
        {"cut_off_after_yes", [] { return P::CutOff("yes", 100); }, true},
        {"stall_after_part", [] { return P::StallAfter("ye", 50); }, false},
        {"stall_after_yes", [] { return P::StallAfter("yes", 50); }, true},
        {"server_error_page", [] { return P::Reply("<html>error</html>", 500); }, false},
        {"error_page_saying_yes", [] { return P::Reply("yes", 404); }, true},
        {"not_http", [] { return P::Raw("\x01\x02 garbage\r\n\r\nyes"); }, false},
        {"head_only", [] { return P::Raw(Head(200, "Content-Length: 0\r\n")); }, false},
        {"nul_before_yes", [] { return P::Reply(std::string("no\0yes", 6)); }, false},
        {"drip_within_idle",
         [] {
             return P::Drip({"y", "e", "s"}, 50);
         },
         true},
        {"drip_beyond_idle",
         [] {
             return P::Drip({"n", "yes"}, 800);
         },
         false, 1},
        // "yes" arrives, but the answer never ends: the request fails at its deadline.
        {"yes_then_drip_for_ever", [] { return P::Trickle(Head(200, ""), "yes", 100); }, false, 1},
        {"yes_then_endless_flood",
         [] { return P::Trickle(Head(200, "") + "yes", std::string(65536, ' '), 0); }, false, 1},
        {"redirect_loop",
         [] { return P::Raw(Head(302, "Location: /again\r\nContent-Length: 0\r\n")); }, false},
    };
}

class PeerFaultTest : public ::testing::TestWithParam<PeerFault> {
  protected:
    void SetUp() override {
        ResetGameState();
        BeginLoopbackSession(kConnectMs, kIdleMs);
        host::SetInternetDeadline(kDeadlineMs);
        savedBase_ = highScoreBaseAddress;
        gameMode = GameMode::Score;
        difficulty = 1;
        score = 40;
    }
    void TearDown() override {
        highScoreBaseAddress = savedBase_;
        host::SetInternetDeadline(0);
        EndLoopbackSession();
    }
    const char* savedBase_ = nullptr;
};

double SecondsOf(const std::function<void()>& action) {
    Clock::time_point start = Clock::now();
    action();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST_P(PeerFaultTest, QueryAndSubmissionComeBack) {
    const PeerFault& fault = GetParam();
    std::unique_ptr<LoopbackPeer> peer;
    std::string base;
    if (fault.responder) {
        peer = std::make_unique<LoopbackPeer>(fault.responder());
        base = peer->BaseAddress();
    } else {
        base = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort());
    }
    highScoreBaseAddress = base.c_str();

    bool high = !fault.highScore;
    double querySeconds = SecondsOf([&] { high = QueryHighScore(HighScoreGameName()); });
    EXPECT_EQ(high, fault.highScore);
    EXPECT_LT(querySeconds, kLongestSeconds);

    double submitSeconds = SecondsOf([&] { SubmitHighScore("ANN", HighScoreGameName()); });
    EXPECT_LT(submitSeconds, kLongestSeconds);
    if (peer) {
        // The requests reached the peer (a redirect loop makes more of them).
        EXPECT_GE(peer->RequestLines().size(), fault.requestsSeen);
    }
}

INSTANTIATE_TEST_SUITE_P(Peer, PeerFaultTest, ::testing::ValuesIn(Faults()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
