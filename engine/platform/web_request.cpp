#include "engine/platform/web_request.h"

#include "host/inet.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace {
// The agent string every server sees: the engine's name and its web address.
const char kAgent[] = "Pelmora - http://pelmora.tumbalo.net";
constexpr int kCanonicalBufferBytes = 520;
constexpr uint32_t kCanonicalLength = 519;
constexpr int32_t kFirstCapacity = 16384;
constexpr uint32_t kReadBytes = 256;
// The longest body a request hands back. The game's answers are a word or a short page (it
// only looks for "yes" in them); a longer answer is a peer that never stops, and fails the
// request instead of growing the buffer without end.
constexpr int32_t kMaxBodyBytes = 64 * 1024;

// A zeroed buffer of the given size; null when it cannot be had.
char* NewZeroedBuffer(int32_t bytes) {
    return new (std::nothrow) char[bytes]();
}
} // namespace

ZWebRequest::ZWebRequest()
    : internetHandle(nullptr), urlHandle(nullptr), body(nullptr), bodyLength(0) {}

ZWebRequest::~ZWebRequest() {
    CloseHandles();
    FreeBody();
}

char* ZWebRequest::Get(const char* url, bool direct) {
    if (host::InternetAttemptConnect(0) != host::kInetSuccess)
        return nullptr;
    uint32_t flags = 0;
    if (!host::InternetGetConnectedState(&flags, 0))
        return nullptr;
    return FetchBody(url, direct);
}

char* ZWebRequest::FetchBody(const char* url, bool direct) {
    CloseHandles();
    FreeBody();
    uint32_t options = direct ? host::kInetFlagDirect : host::kInetFlagPreconfigNoAutoProxy;
    internetHandle =
        host::InternetOpenA(kAgent, host::kInetOpenTypePreconfig, nullptr, nullptr, options);
    if (!internetHandle)
        return nullptr;

    char canonical[kCanonicalBufferBytes] = {};
    uint32_t length = kCanonicalLength;
    if (!host::InternetCanonicalizeUrlA(url, canonical, &length, host::kInetBrowserMode)) {
        std::memset(canonical, 0, sizeof canonical);
        std::strncpy(canonical, url, kCanonicalLength);
    }

    urlHandle = host::InternetOpenUrlA(internetHandle, canonical, nullptr, 0, 0, 0);
    if (!urlHandle)
        return nullptr;

    // Without a buffer there is nothing to hand back: the request returns to idle.
    int32_t capacity = kFirstCapacity;
    body = NewZeroedBuffer(capacity);
    if (!body) {
        CloseHandles();
        return nullptr;
    }
    int32_t received = 0;
    uint32_t count = 0;
    while (host::InternetReadFile(urlHandle, body + received, kReadBytes, &count) && count != 0) {
        received += static_cast<int32_t>(count);
        if (received > kMaxBodyBytes)
            return FailFetch();
        if (received + static_cast<int32_t>(kReadBytes) >= capacity) {
            char* larger = capacity <= INT32_MAX / 2 ? NewZeroedBuffer(capacity * 2) : nullptr;
            if (!larger) {
                CloseHandles();
                FreeBody();
                return nullptr;
            }
            std::memcpy(larger, body, static_cast<size_t>(received));
            delete[] body;
            body = larger;
            capacity *= 2;
        }
    }
    // A request ended by its deadline is no answer, whatever part of it arrived.
    if (host::InternetRequestAborted(urlHandle))
        return FailFetch();
    bodyLength = received;
    body[received] = 0;
    CloseHandles();
    return body;
}

char* ZWebRequest::FailFetch() {
    host::InternetCloseHandle(urlHandle);
    urlHandle = nullptr;
    FreeBody();
    return nullptr;
}

void ZWebRequest::FreeBody() {
    if (!body)
        return;
    delete[] body;
    body = nullptr;
    bodyLength = 0;
}

void ZWebRequest::CloseHandles() {
    if (urlHandle) {
        host::InternetCloseHandle(urlHandle);
        urlHandle = nullptr;
    }
    if (internetHandle) {
        host::InternetCloseHandle(internetHandle);
        internetHandle = nullptr;
    }
}
