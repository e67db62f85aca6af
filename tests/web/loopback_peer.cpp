#include "tests/web/loopback_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "host/inet.h"

namespace {

int ListenOnLoopback(int& port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket");
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname below reads back which one.
    addr.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 8) != 0) {
        close(fd);
        throw std::runtime_error("bind/listen");
    }
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// Reads up to the blank line that ends the head (or until the client stops sending).
std::string ReadHead(int fd) {
    std::string head;
    char buf[1024];
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls in 50 ms slices, so a client that sends nothing is given up after about five seconds.
    // The whole text is searched each time, since the blank line can be split between two reads.
    while (head.find("\r\n\r\n") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0)
            continue;
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        head.append(buf, static_cast<size_t>(n));
    }
    return head;
}

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string Head(size_t contentLength) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
           std::to_string(contentLength) + "\r\nConnection: close\r\n\r\n";
}

} // namespace

LoopbackPeer::LoopbackPeer(Responder responder) : responder_(std::move(responder)) {
    listenFd_ = ListenOnLoopback(port_);
    // Started last, because Serve uses the listening socket at once. If ListenOnLoopback throws,
    // there is no thread to join.
    thread_ = std::thread([this] { Serve(); });
}

LoopbackPeer::~LoopbackPeer() {
    stopping_ = true;
    thread_.join();
    close(listenFd_);
}

std::string LoopbackPeer::BaseAddress() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> LoopbackPeer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<std::string> LoopbackPeer::RequestLines() const {
    std::vector<std::string> lines;
    for (const std::string& r : Requests())
        lines.push_back(r.substr(0, r.find("\r\n")));
    return lines;
}

void LoopbackPeer::Serve() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 20 ms limit lets the loop notice stopping_ even when no client comes.
        if (poll(&p, 1, 20) <= 0)
            continue;
        int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0)
            HandleConnection(fd);
    }
}

void LoopbackPeer::HandleConnection(int fd) {
    std::string head = ReadHead(fd);
    {
        // Stored before the responder runs, so a client that has its answer finds its request in
        // Requests. The lock covers only this step, as a responder may wait for long.
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(head);
    }
    responder_(*this, fd, head);
    shutdown(fd, SHUT_WR);
    close(fd);
}

bool LoopbackPeer::Send(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, so the loop goes on from there. MSG_NOSIGNAL makes
        // a vanished client a failed send instead of a SIGPIPE, which by default ends the process.
        ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

std::string LoopbackPeer::Answer(const std::string& body, int status) {
    std::string reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Status";
    std::string head = Head(body.size());
    // Head writes a 200 status line, which is replaced here; status 500 gives "HTTP/1.1 500
    // Status".
    head.replace(0, head.find("\r\n"), "HTTP/1.1 " + std::to_string(status) + " " + reason);
    return head + body;
}

void LoopbackPeer::WaitForClientToLeave(int fd) const {
    char buf[256];
    while (!stopping_) {
        pollfd p{fd, POLLIN, 0};
        // Further bytes from the client are read and dropped; only a close (0) or an error (below
        // 0) ends the wait.
        if (poll(&p, 1, 20) > 0 && recv(fd, buf, sizeof buf, 0) <= 0)
            return;
    }
}

LoopbackPeer::Responder LoopbackPeer::Reply(const std::string& body, int status) {
    return [body, status](LoopbackPeer&, int fd, const std::string&) {
        Send(fd, Answer(body, status));
    };
}

LoopbackPeer::Responder LoopbackPeer::Raw(const std::string& bytes) {
    return [bytes](LoopbackPeer&, int fd, const std::string&) { Send(fd, bytes); };
}

LoopbackPeer::Responder LoopbackPeer::CutOff(const std::string& body, size_t declaredLength) {
    return [body, declaredLength](LoopbackPeer&, int fd, const std::string&) {
        // With the body "yes" and a declared length of 100, the connection closes 97 bytes short.
        Send(fd, Head(declaredLength) + body);
    };
}

LoopbackPeer::Responder LoopbackPeer::Silent() {
    return [](LoopbackPeer& peer, int fd, const std::string&) { peer.WaitForClientToLeave(fd); };
}

LoopbackPeer::Responder LoopbackPeer::Drip(const std::vector<std::string>& pieces, int pauseMs) {
    return [pieces, pauseMs](LoopbackPeer&, int fd, const std::string&) {
        size_t total = 0;
        for (const std::string& piece : pieces)
            total += piece.size();
        // The full length is announced first, so pieces of 2 and 3 bytes are promised as 5.
        Send(fd, Head(total));
        for (const std::string& piece : pieces) {
            Pause(pauseMs);
            if (!Send(fd, piece))
                return;
        }
    };
}

LoopbackPeer::Responder LoopbackPeer::StallAfter(const std::string& firstPart,
                                                 size_t declaredLength) {
    return [firstPart, declaredLength](LoopbackPeer& peer, int fd, const std::string&) {
        Send(fd, Head(declaredLength) + firstPart);
        peer.WaitForClientToLeave(fd);
    };
}

LoopbackPeer::Responder LoopbackPeer::Trickle(const std::string& head, const std::string& piece,
                                              int pauseMs) {
    return [head, piece, pauseMs](LoopbackPeer& peer, int fd, const std::string&) {
        if (!Send(fd, head))
            return;
        // Checked every round, because the destructor joins this thread and a client that keeps
        // reading would otherwise hold it up forever.
        while (!peer.Stopping()) {
            if (pauseMs > 0)
                Pause(pauseMs);
            if (!Send(fd, piece))
                return;
        }
    };
}

int ClosedLoopbackPort() {
    int port = 0;
    int fd = ListenOnLoopback(port);
    // The listener was opened only to learn a free port number.
    close(fd);
    return port;
}

void BeginLoopbackSession(long connectMs, long idleMs) {
    // Removed for the whole process; EndLoopbackSession does not bring these variables back.
    for (const char* v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
                          "ALL_PROXY", "no_proxy", "NO_PROXY"})
        unsetenv(v);
    host::SetConnectedStateOverride(1);
    host::SetInternetTimeouts(connectMs, idleMs);
}

void EndLoopbackSession() {
    host::SetConnectedStateOverride(-1);
    host::SetInternetTimeouts(0, 0);
}
