/*
 * Answers HTTP requests from a detached thread while the fuzz target runs its client on another.
 * The two sides share the prepared answer and the last request line, both guarded by one mutex. An
 * answer must be set before the request it is meant for, and connections are served one at a time.
 */
#include "tests/fuzz/loopback_answer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <thread>

namespace fuzz {
namespace {

std::mutex gMutex;
std::string gAnswer;
std::string gLastRequestLine;

void SendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that
        // has hung up into an error return instead of a SIGPIPE that would end the process.
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<size_t>(n);
    }
}

std::string ReadRequestHead(int fd) {
    std::string head;
    char buffer[1024];
    // The whole head is searched each time because the blank line may be split between two
    // receives.
    while (head.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        head.append(buffer, static_cast<size_t>(n));
    }
    return head;
}

void Serve(int listenFd) {
    for (;;) {
        int fd = ::accept(listenFd, nullptr, nullptr);
        if (fd < 0)
            continue;
        std::string head = ReadRequestHead(fd);
        std::string answer;
        {
            // The answer is copied under the lock and sent after it is released, so a slow client
            // does not block SetAnswer.
            std::lock_guard<std::mutex> lock(gMutex);
            gLastRequestLine = head.substr(0, head.find("\r\n"));
            answer = gAnswer;
        }
        SendAll(fd, answer);
        ::shutdown(fd, SHUT_WR);
        ::close(fd);
    }
}

int Listen() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port was left at 0, so the system picks a free one and getsockname reads it back.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        std::abort();
    std::thread(Serve, fd).detach();
    return ntohs(address.sin_port);
}

} // namespace

std::string StartAnswerServer() {
    // Requests go straight to the loopback server, whatever proxy the environment names.
    for (const char* name :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        unsetenv(name);
    // The static starts the server on the first call only; later calls return the same port.
    static const int port = Listen();
    return "http://127.0.0.1:" + std::to_string(port);
}

void SetAnswer(const std::string& bytes) {
    std::lock_guard<std::mutex> lock(gMutex);
    gAnswer = bytes;
    gLastRequestLine.clear();
}

std::string LastRequestLine() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gLastRequestLine;
}

} // namespace fuzz
