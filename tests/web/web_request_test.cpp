// The web request against a loopback peer: bodies of every shape, the buffer's growth, the
// request line and agent string, time-outs, failures and what the request holds afterwards.

#include "engine/platform/web_request.h"
#include "host/inet.h"
#include "host/system.h"
#include "tests/web/buffer_watch.h"
#include "tests/web/loopback_peer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

constexpr long kTestConnectMs = 2000;
// Peers in tests that keep this value must pause for less than it between sends. The slow drip
// waits 60 ms and the trickling peers 100 ms, so both stay alive at 300 ms. Lowering it towards
// 100 would turn those cases into idle time-outs.
constexpr long kTestIdleMs = 300;

class WebRequestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // This runs before each test, so a test that needs other limits sets them in its own body,
        // after this call and before its Get.
        BeginLoopbackSession(kTestConnectMs, kTestIdleMs);
        buffer_watch::Reset();
    }
    void TearDown() override {
        EndLoopbackSession();
        buffer_watch::Reset();
    }
};

// Every byte from the data's end to the end of the buffer is zero.
bool TailIsZero(const ZWebRequest& r, size_t capacity) {
    // The scan starts at the first byte after the data. A 3-byte body in a 16384-byte buffer has
    // 16381 bytes checked, and an empty body has all 16384 checked. The caller must pass the size
    // of the buffer that body points to now, or the loop reads past its end.
    for (size_t i = static_cast<size_t>(r.bodyLength); i < capacity; ++i)
        if (r.body[i] != 0)
            return false;
    return true;
}

// The letters repeat every 26 bytes, and 26 does not divide the buffer sizes. Byte 16384 is 'e'
// (16384 % 26 = 4), not 'a', so data copied to the wrong offset when the buffer grows shows up in
// the comparison.
std::string Pattern(size_t n) {
    std::string s(n, ' ');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>('a' + i % 26);
    return s;
}

struct BodyCase {
    const char* name;
    LoopbackPeer::Responder responder;
    std::string expected;            // the body the request must hand back
    // The last entry is taken as the final buffer's capacity, so the list must hold at least one
    // size, even for an empty body.
    std::vector<size_t> allocations; // body buffer sizes, in the order they were made
};

TEST_F(WebRequestTest, HandsBackTheWholeBodyAndGrowsOnlyWhenTheBufferIsNearlyFull) {
    // The explicit length of 16 (6 + 1 + 9) keeps the NUL and what follows it. Built from the
    // literal alone, the string would stop at "before".
    std::string withNul("before\0yes after", 16);
    std::string cut = Pattern(600);
    std::string largest = Pattern(65536);
    // The two sizes around 16128 pin the growth rule: the buffer doubles once 256 bytes or fewer
    // are free. 16384 - 16127 = 257 keeps one buffer, while 16384 - 16128 = 256 brings the second.
    // For the same reason 65536 bytes end in a 131072-byte buffer, as they would fill the
    // 65536-byte one. The 404, cut-off and stalled cases show that neither the status nor an early
    // end turns received bytes into a failure.
    std::vector<BodyCase> cases = {
        {"plain", LoopbackPeer::Reply("yes"), "yes", {16384}},
        {"empty", LoopbackPeer::Reply(""), "", {16384}},
        {"error page",
         LoopbackPeer::Reply("<h1>yes, not found</h1>", 404),
         "<h1>yes, not found</h1>",
         {16384}},
        {"16127 bytes", LoopbackPeer::Reply(Pattern(16127)), Pattern(16127), {16384}},
        {"16128 bytes", LoopbackPeer::Reply(Pattern(16128)), Pattern(16128), {16384, 32768}},
        {"NUL inside", LoopbackPeer::Reply(withNul), withNul, {16384}},
        {"cut off mid-way", LoopbackPeer::CutOff(cut, 5000), cut, {16384}},
        {"slow drip", LoopbackPeer::Drip({"y", "e", "s", "!"}, 60), "yes!", {16384}},
        {"stalls after a part", LoopbackPeer::StallAfter("partial", 100), "partial", {16384}},
        {"chunked",
         LoopbackPeer::Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                           "3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n"),
         "abcde",
         {16384}},
        {"64 KiB, the longest body",
         LoopbackPeer::Reply(largest),
         largest,
         {16384, 32768, 65536, 131072}},
    };
    for (BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackPeer peer(c.responder);
        // Sizes() is compared with this case's list alone, so the record must start empty before
        // the request makes its first buffer.
        buffer_watch::Reset();
        ZWebRequest request;
        // The temporary address string lives until the end of this full expression, so its c_str()
        // is valid throughout the call but not after it.
        char* text = request.Get((peer.BaseAddress() + "/body").c_str(), false);
        ASSERT_NE(text, nullptr);
        // The result is the request's own body pointer, not a copy, so the caller does not free it
        // and a later Get can make it stale.
        EXPECT_EQ(text, request.body);
        // This has to be an ASSERT: with a shorter body than expected, the memcmp below would
        // compare bytes that were never received.
        ASSERT_EQ(request.bodyLength, static_cast<int32_t>(c.expected.size()));
        // memcmp is used instead of a string comparison because one of the bodies holds a NUL,
        // where a string comparison would stop.
        EXPECT_EQ(std::memcmp(text, c.expected.data(), c.expected.size()), 0);
        EXPECT_EQ(buffer_watch::Sizes(), c.allocations);
        EXPECT_TRUE(TailIsZero(request, c.allocations.back()));
        EXPECT_EQ(request.internetHandle, nullptr);
        EXPECT_EQ(request.urlHandle, nullptr);
    }
}

TEST_F(WebRequestTest, ATextFunctionSeesOnlyWhatComesBeforeANul) {
    LoopbackPeer peer(LoopbackPeer::Reply(std::string("no\0yes", 6)));
    ZWebRequest request;
    char* text = request.Get((peer.BaseAddress() + "/x").c_str(), false);
    ASSERT_NE(text, nullptr);
    // The length counts all 6 bytes, NUL included, though the text reads as 2 characters. Code
    // that needs the whole body must go by bodyLength and not by strlen.
    EXPECT_EQ(request.bodyLength, 6);
    EXPECT_STREQ(text, "no");
}

TEST_F(WebRequestTest, SendsOneGetWithTheQueryAsWrittenAndTheAgentString) {
    LoopbackPeer peer(LoopbackPeer::Reply("ok"));
    ZWebRequest request;
    // In the path, "." is dropped, ".." takes "b" away with it and the blank is escaped, which
    // leaves /a/c%20d. In the query, %41 must stay as it is and not become "A".
    std::string address = peer.BaseAddress() + "/a/./b/../c d?k=v w&x=%41#frag";
    ASSERT_NE(request.Get(address.c_str(), false), nullptr);
    ASSERT_EQ(peer.Requests().size(), 1u);
    // The path is canonical; the query keeps its bytes (the blank only carried as %20 on the
    // request line) and the fragment never leaves the computer.
    EXPECT_EQ(peer.RequestLines()[0], "GET /a/c%20d?k=v%20w&x=%41 HTTP/1.1");
    // The line breaks at both ends make the match cover a whole header line, so extra text after
    // the agent string would fail the test.
    EXPECT_NE(peer.Requests()[0].find("\r\nUser-Agent: Pelmora - http://pelmora.tumbalo.net\r\n"),
              std::string::npos);
}

TEST_F(WebRequestTest, AnAddressTooLongForTheCanonicalFormIsCutTo519Characters) {
    LoopbackPeer peer(LoopbackPeer::Reply("ok"));
    std::string prefix = peer.BaseAddress() + "/long?q=";
    // 600 characters of query exceed the limit whatever the port's length is, so the cut always
    // falls within the run of q's.
    std::string address = prefix + std::string(600, 'q');
    ZWebRequest request;
    ASSERT_NE(request.Get(address.c_str(), false), nullptr);
    ASSERT_EQ(peer.RequestLines().size(), 1u);
    // The 519 characters cover the whole address, scheme and host included. With a 22-character
    // base and the 8 characters of "/long?q=", 489 q's remain. The request is still sent, so an
    // overlong address loses its end instead of failing.
    std::string query(519 - prefix.size(), 'q');
    EXPECT_EQ(peer.RequestLines()[0], "GET /long?q=" + query + " HTTP/1.1");
}

TEST_F(WebRequestTest, FailuresGiveNullAndKeepOnlyTheInternetHandle) {
    struct FailCase {
        const char* name;
        LoopbackPeer::Responder responder; // null: a port where nothing listens
    };
    std::vector<FailCase> cases = {
        {"closed port", nullptr},
        {"never answers", LoopbackPeer::Silent()},
        {"not HTTP", LoopbackPeer::Raw("garbage\r\nthat is no answer\r\n\r\nyes")},
        {"closes at once", LoopbackPeer::Raw("")},
    };
    for (FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the if so that the peer is still listening when Get runs. Destroyed in
        // the inner block, it would turn the other cases into closed ports.
        std::unique_ptr<LoopbackPeer> peer;
        std::string base = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort());
        if (c.responder) {
            peer = std::make_unique<LoopbackPeer>(c.responder);
            base = peer->BaseAddress();
        }
        ZWebRequest request;
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(request.Get((base + "/x").c_str(), false), nullptr);
        auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::seconds(5)) << "far below the 30 s of the defaults";
        // The internet handle outlives a failed fetch, while the address handle and body do not. A
        // null result therefore does not mean that the request is back in its initial state.
        EXPECT_NE(request.internetHandle, nullptr);
        EXPECT_EQ(request.urlHandle, nullptr);
        EXPECT_EQ(request.body, nullptr);
        EXPECT_EQ(request.bodyLength, 0);
    }
}

TEST_F(WebRequestTest, RedirectsAreFollowedOverHttpOnly) {
    // Searching with rfind from position 0 tests for a prefix. The blank after the path is part of
    // it, so "/moved" does not match a longer path that merely begins the same way.
    LoopbackPeer peer([](LoopbackPeer&, int fd, const std::string& request) {
        if (request.rfind("GET /moved ", 0) == 0)
            LoopbackPeer::Send(fd, "HTTP/1.1 302 Found\r\nLocation: /landed\r\n"
                                   "Content-Length: 5\r\nConnection: close\r\n\r\nmoved");
        else if (request.rfind("GET /to-file ", 0) == 0)
            LoopbackPeer::Send(fd, "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\n"
                                   "Content-Length: 5\r\nConnection: close\r\n\r\nmoved");
        else
            LoopbackPeer::Send(fd, LoopbackPeer::Answer("landed"));
    });
    ZWebRequest request;
    ASSERT_NE(request.Get((peer.BaseAddress() + "/moved").c_str(), false), nullptr);
    EXPECT_STREQ(request.body, "landed");
    // Both paths reach the peer in this order, and the body comes from the second answer: "moved",
    // the redirect's own text, must not end up in it.
    EXPECT_EQ(peer.RequestLines(),
              (std::vector<std::string>{"GET /moved HTTP/1.1", "GET /landed HTTP/1.1"}));

    // A redirect to a local file is not followed: no usable answer.
    EXPECT_EQ(request.Get((peer.BaseAddress() + "/to-file").c_str(), false), nullptr);
    EXPECT_EQ(request.body, nullptr);
    // The three are /moved, /landed and /to-file. The refused redirect adds no request of its own,
    // and the body of the earlier fetch is gone by then.
    EXPECT_EQ(peer.Requests().size(), 3u);
}

TEST_F(WebRequestTest, APeerThatNeverAnswersIsGivenUpAfterTheIdleTime) {
    LoopbackPeer peer(LoopbackPeer::Silent());
    // 600 ms differs from the fixture's 300 ms on purpose of the check below: giving up at 300 ms
    // would miss the lower bound, so the test proves that the new value is in force.
    host::SetInternetTimeouts(kTestConnectMs, 600);
    ZWebRequest request;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(request.Get((peer.BaseAddress() + "/x").c_str(), false), nullptr);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(600));
    EXPECT_LT(took, std::chrono::seconds(5));
    // One request means that a time-out does not lead to a second try.
    EXPECT_EQ(peer.Requests().size(), 1u);
}

// A loopback port whose queue of waiting connections is full: a new connection is never
// taken up, so connecting hangs until the client gives up.
class FullBacklog {
  public:
    FullBacklog() {
        listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port is left at 0, so bind picks a free one, and getsockname then writes the chosen
        // port back into addr. The fillers connect through that same addr.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
            listen(listenFd_, 0) != 0 ||
            getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        port_ = ntohs(addr.sin_port);
        // Nothing here calls accept, so finished connections stay queued. On Linux a backlog of 0
        // still admits one, and three attempts are more than enough to fill it. The sockets are
        // non-blocking because a blocking connect to the full queue would hang the constructor.
        for (int& fd : fillers_) {
            fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            connect(fd, reinterpret_cast<sockaddr*>(&addr), len);
        }
        // The non-blocking connects return before their handshakes are done. Without this wait,
        // the request under test could take the free place in the queue and connect.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ~FullBacklog() {
        for (int fd : fillers_)
            close(fd);
        // The object must outlive the request: once the listening socket is closed, a connection
        // is refused at once instead of hanging.
        close(listenFd_);
    }
    int Port() const { return port_; }

  private:
    int listenFd_ = -1;
    // Stays 0 when bind, listen or getsockname fails, since the constructor cannot report it
    // otherwise. Users check for 0 before they connect.
    int port_ = 0;
    int fillers_[3] = {-1, -1, -1};
};

TEST_F(WebRequestTest, AConnectionThatIsNeverTakenUpIsGivenUpAfterTheConnectTime) {
    FullBacklog full;
    ASSERT_NE(full.Port(), 0);
    // The idle time is set far above the 5 s bound, so only the 700 ms connect limit can end the
    // request in time.
    host::SetInternetTimeouts(700, 30000);
    ZWebRequest request;
    std::string address = "http://127.0.0.1:" + std::to_string(full.Port()) + "/x";
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(request.Get(address.c_str(), false), nullptr);
    auto took = std::chrono::steady_clock::now() - start;
    // The bound lies 50 ms under the limit to leave room for timer rounding.
    EXPECT_GE(took, std::chrono::milliseconds(650));
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_EQ(request.urlHandle, nullptr);
}

TEST_F(WebRequestTest, ADripSlowerThanTheIdleTimeIsCutShort) {
    LoopbackPeer peer(LoopbackPeer::Drip({"ab", "cd", "ef"}, 100));
    // 800 ms lies between the two peers' pauses: 100 ms passes and 1200 ms does not. The limit
    // applies to each wait, not to the whole transfer.
    host::SetInternetTimeouts(kTestConnectMs, 800);
    ZWebRequest fast;
    ASSERT_NE(fast.Get((peer.BaseAddress() + "/x").c_str(), false), nullptr);
    EXPECT_STREQ(fast.body, "abcdef");

    LoopbackPeer slow(LoopbackPeer::Drip({"ab", "cd"}, 1200));
    ZWebRequest request;
    ASSERT_NE(request.Get((slow.BaseAddress() + "/x").c_str(), false), nullptr);
    // A time-out after part of the body has arrived gives a short body and not null, so a non-null
    // result is no proof of completeness.
    EXPECT_LT(request.bodyLength, 4);
}

// The process's peak resident size in KiB, after the kernel was told to start it afresh.
long PeakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The label "VmHWM:" is 6 characters long, hence the offset. atol skips the blanks before the
    // number and stops at the unit after it.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    // No such line was found. The caller demands a value above 0, so this cannot pass for a
    // measurement.
    return -1;
}

void RestartPeak() {
    // Writing 5 to this file makes Linux reset the peak to the current resident size. The
    // temporary stream is closed at the end of the statement, so the reset is done before the
    // function returns.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Peers that keep a request alive for ever, each byte within the idle time, or flood it: each
// fails as a refused connection fails, by its deadline at the latest, in little memory.
TEST_F(WebRequestTest, HostilePeersFailWithinTheDeadlineInLittleMemory) {
    constexpr long kDeadlineMs = 1500;
    const std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    struct HostileCase {
        const char* name;
        LoopbackPeer::Responder responder;
        long shortestMs; // the failure comes no sooner (the deadline, or 0 for a cap)
    };
    // The drips pause 100 ms, below the 300 ms idle time, so each byte renews the wait and only
    // the 1500 ms deadline can stop them. The last two go over the 65536-byte limit instead and
    // may fail early. 65537 bytes is the smallest body that does.
    std::vector<HostileCase> cases = {
        {"drip body", LoopbackPeer::Trickle(head + "\r\nyes", "s", 100), kDeadlineMs},
        {"drip header", LoopbackPeer::Trickle(head, "X-Drip: 1\r\n", 100), kDeadlineMs},
        {"drip 100 Continue", LoopbackPeer::Trickle("", "HTTP/1.1 100 Continue\r\n\r\n", 100),
         kDeadlineMs},
        {"endless body", LoopbackPeer::Trickle(head + "\r\nyes", std::string(65536, 'n'), 0), 0},
        {"one byte too long", LoopbackPeer::Reply(Pattern(65537)), 0},
    };
    host::SetInternetDeadline(kDeadlineMs);
    for (HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackPeer peer(c.responder);
        ZWebRequest request;
        // The restart comes after the peer and request are built and right before the first
        // reading, so their setup and earlier cases' peaks stay out of the difference.
        RestartPeak();
        long before = PeakKiB();
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(request.Get((peer.BaseAddress() + "/x").c_str(), false), nullptr);
        auto tookMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
        EXPECT_GE(tookMs, c.shortestMs);
        EXPECT_LT(tookMs, kDeadlineMs + 1000);
        ASSERT_GT(before, 0);
        // The limit is 8 MiB for the whole process, not just for the request's buffer.
        EXPECT_LT(PeakKiB() - before, 8 * 1024) << "peak grew by KiB";
        EXPECT_NE(request.internetHandle, nullptr);
        EXPECT_EQ(request.urlHandle, nullptr);
        EXPECT_EQ(request.body, nullptr);
        EXPECT_EQ(request.bodyLength, 0);
    }
    // 0 is not "no deadline" but a return to the default, as the next check shows.
    host::SetInternetDeadline(0);
    EXPECT_EQ(host::InternetDeadlineMs(), 30000) << "the real deadline is back";
}

// A quit signal that arrives while a request waits for a dripping peer ends the request at once
// as a failed one, long before its deadline (in a child process: the quit request stays set).
TEST_F(WebRequestTest, AQuitSignalEndsABlockingRequestAtOnce) {
    // In this style the child starts the test binary anew and runs this test up to the statement,
    // instead of going on from a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    // The handlers must be installed before the signal is sent, or SIGTERM would simply kill the
    // child. The peer's drip keeps the idle time from running out and the default deadline is 30
    // s, so only the signal can end Get in time. The verdict travels in the exit code, as the
    // parent sees nothing else of the child's result.
    EXPECT_EXIT(
        {
            host::InstallQuitSignalHandlers();
            LoopbackPeer peer(LoopbackPeer::Trickle(head + "\r\nyes", "s", 100));
            std::thread signaller([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                kill(getpid(), SIGTERM);
            });
            ZWebRequest request;
            auto start = std::chrono::steady_clock::now();
            const char* body = request.Get((peer.BaseAddress() + "/x").c_str(), false);
            auto tookMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - start)
                              .count();
            signaller.join();
            std::exit(body == nullptr && tookMs >= 300 && tookMs < 800 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(WebRequestTest, ASecondFetchFreesTheFirstBodyAndOfflineLeavesItInPlace) {
    LoopbackPeer peer(LoopbackPeer::Reply("first"));
    ZWebRequest request;
    ASSERT_NE(request.Get((peer.BaseAddress() + "/1").c_str(), false), nullptr);
    // Kept to prove that the offline call leaves the very same buffer in place, not an equal copy.
    char* first = request.body;

    host::SetConnectedStateOverride(0);
    // Offline, Get returns null before it touches the old body. Callers must judge a fetch by its
    // return value, because body and bodyLength may still describe the previous one.
    EXPECT_EQ(request.Get((peer.BaseAddress() + "/2").c_str(), false), nullptr);
    EXPECT_EQ(request.body, first);
    EXPECT_STREQ(request.body, "first");
    EXPECT_EQ(request.bodyLength, 5);
    EXPECT_EQ(peer.Requests().size(), 1u) << "nothing is sent while offline";

    host::SetConnectedStateOverride(1);
    std::string closed = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/3";
    // Once online, the old body is dropped even though this fetch fails too, so first must not be
    // read from here on.
    EXPECT_EQ(request.Get(closed.c_str(), false), nullptr);
    EXPECT_EQ(request.body, nullptr);
    EXPECT_EQ(request.bodyLength, 0);
}

TEST_F(WebRequestTest, ABodyBufferThatCannotBeHadLeavesTheRequestIdle) {
    struct AllocCase {
        const char* name;
        size_t failingSize;
        size_t bodyBytes;
    };
    // 10 bytes need only the first buffer. 16128 bytes are the fewest that call for the 32768-byte
    // one, so the second case fails with data already received.
    for (AllocCase c : {AllocCase{"first buffer", 16384, 10}, AllocCase{"growth", 32768, 16128}}) {
        SCOPED_TRACE(c.name);
        LoopbackPeer peer(LoopbackPeer::Reply(Pattern(c.bodyBytes)));
        ZWebRequest request;
        buffer_watch::FailSize(c.failingSize);
        EXPECT_EQ(request.Get((peer.BaseAddress() + "/x").c_str(), false), nullptr);
        buffer_watch::Reset();
        // Unlike a network failure, a failed allocation also gives up the internet handle.
        EXPECT_EQ(request.internetHandle, nullptr);
        EXPECT_EQ(request.urlHandle, nullptr);
        EXPECT_EQ(request.body, nullptr);
        EXPECT_EQ(request.bodyLength, 0);
    }
}

TEST_F(WebRequestTest, TheSystemProxyIsUsedUnlessTheRequestIsDirect) {
    LoopbackPeer proxy(LoopbackPeer::Reply("via proxy"));
    LoopbackPeer target(LoopbackPeer::Reply("direct"));
    setenv("http_proxy", proxy.BaseAddress().c_str(), 1);

    ZWebRequest viaProxy;
    // Names under .test are reserved and have no public address, so an answer can only have come
    // through the proxy.
    ASSERT_NE(viaProxy.Get("http://scores.tumbalo.test/q?a=1", false), nullptr);
    EXPECT_STREQ(viaProxy.body, "via proxy");
    ASSERT_EQ(proxy.RequestLines().size(), 1u);
    // A proxy gets the full address in the request line, where a direct peer gets only the path
    // and query.
    EXPECT_EQ(proxy.RequestLines()[0], "GET http://scores.tumbalo.test/q?a=1 HTTP/1.1");

    ZWebRequest direct;
    ASSERT_NE(direct.Get((target.BaseAddress() + "/q").c_str(), true), nullptr);
    EXPECT_STREQ(direct.body, "direct");
    // http_proxy is still set during the direct fetch, so an unchanged count shows that the flag,
    // not the environment, kept the proxy out.
    EXPECT_EQ(proxy.Requests().size(), 1u);
    unsetenv("http_proxy");
}

TEST(InternetCanonicalize, BrowserModeLeavesTheQueryAndFragmentAsWritten) {
    struct Case {
        const char* in;
        const char* out; // null: the call fails
    };
    // The scheme is lowered but the host keeps its case, and an empty path becomes "/". In
    // /a/../../b/./c/ the first ".." removes "a", the second finds nothing left to remove and is
    // dropped, which gives /b/c/. A blank is escaped in the path, kept after "?" or "#", and
    // refused in the host.
    const Case cases[] = {
        {"HTTP://Host.example/a/b", "http://Host.example/a/b"},
        {"http://h", "http://h/"},
        {"http://h?q", "http://h/?q"},
        {"http://h/a/../../b/./c/", "http://h/b/c/"},
        {"http://h/x/..", "http://h/"},
        {"http://h/a b<c>", "http://h/a%20b%3Cc%3E"},
        {"http://h/p?name=A B&x=%20 ", "http://h/p?name=A B&x=%20 "},
        {"http://h/p#frag ment?x", "http://h/p#frag ment?x"},
        {"https://h:8443/s", "https://h:8443/s"},
        {"ftp://h/file", nullptr},
        {"file:///etc/passwd", nullptr},
        {"no scheme at all", nullptr},
        {"http:///path", nullptr},
        {"http://bad host/", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        char buffer[520] = {};
        // The call reads the room available from length and writes the result's length back, so it
        // must be set again for each case.
        uint32_t length = 519;
        bool ok = host::InternetCanonicalizeUrlA(c.in, buffer, &length, host::kInetBrowserMode);
        if (!c.out) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(buffer[0], 0);
            continue;
        }
        ASSERT_TRUE(ok);
        EXPECT_STREQ(buffer, c.out);
        EXPECT_EQ(length, std::strlen(c.out));
    }
}

TEST(InternetCanonicalize, FailsWhenTheResultDoesNotFit) {
    char buffer[16] = {};
    uint32_t length = 10;
    EXPECT_FALSE(
        host::InternetCanonicalizeUrlA("http://h/abcd", buffer, &length, host::kInetBrowserMode));
    // On failure the length is the room needed with the terminating NUL: 13 characters + 1 = 14.
    // On success, as the table test checks, it leaves the NUL out.
    EXPECT_EQ(length, 14u);
    EXPECT_EQ(buffer[0], 0);
    // Exactly the reported size is enough, so a caller can retry with the value it got back.
    length = 14;
    EXPECT_TRUE(
        host::InternetCanonicalizeUrlA("http://h/abcd", buffer, &length, host::kInetBrowserMode));
    EXPECT_STREQ(buffer, "http://h/abcd");
}

} // namespace
