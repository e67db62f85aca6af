#pragma once
// A small HTTP peer for the tests: listens on 127.0.0.1 at a free port, records the head of
// every request it receives and answers each one as its responder says. Connections are
// served one after the other on a thread of its own.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackPeer {
  public:
    // Answers one request: fd is the connection, request the head as received.
    using Responder = std::function<void(LoopbackPeer& peer, int fd, const std::string& request)>;

    explicit LoopbackPeer(Responder responder);
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string BaseAddress() const;
    // The request heads received so far, and their first lines.
    std::vector<std::string> Requests() const;
    std::vector<std::string> RequestLines() const;
    // True once the peer is being shut down (a responder that waits should stop then).
    bool Stopping() const { return stopping_.load(); }

    // Writes all of bytes; false when the other side has gone.
    static bool Send(int fd, const std::string& bytes);
    // A whole HTTP/1.1 answer with Content-Length and Connection: close.
    static std::string Answer(const std::string& body, int status = 200);

    // Ready-made responders.
    static Responder Reply(const std::string& body, int status = 200);
    static Responder Raw(const std::string& bytes);
    // Announces declaredLength body bytes, sends only body, then closes.
    static Responder CutOff(const std::string& body, size_t declaredLength);
    // Accepts and reads the request, then sends nothing until the client gives up.
    static Responder Silent();
    // Sends the head, then the body in pieces with a pause before each piece.
    static Responder Drip(const std::vector<std::string>& pieces, int pauseMs);
    // Sends the head and the first part of the body, then stays silent until the client goes.
    static Responder StallAfter(const std::string& firstPart, size_t declaredLength);

    // Sends head, then piece again and again with a pause before each (none when pauseMs is
    // 0) until the client goes or the peer stops: an answer that never ends.
    static Responder Trickle(const std::string& head, const std::string& piece, int pauseMs);

    // Waits until the client closes fd or the peer stops.
    void WaitForClientToLeave(int fd) const;

  private:
    void Serve();
    void HandleConnection(int fd);

    Responder responder_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// A port on 127.0.0.1 on which nothing listens.
int ClosedLoopbackPort();

// Sends the host's internet layer straight to the loopback for one test: no proxy from the
// environment, the connection reported as up, the given time-outs. EndLoopbackSession puts the
// real connection state and the default time-outs back.
void BeginLoopbackSession(long connectMs, long idleMs);
void EndLoopbackSession();
