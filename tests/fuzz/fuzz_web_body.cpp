// The web request's body handling: a loopback server on 127.0.0.1 answers every GET with an
// answer built from the input, and the request must hand back exactly the bytes of the body
// that arrived, NUL-terminated, whatever their size, content and framing.
//
// Input: byte 0 chooses the framing (low two bits) and the chunk size (the rest); the other
// bytes are the body, or for framing 3 the whole raw answer, head included.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/platform/web_request.h"
#include "host/inet.h"
#include "tests/fuzz/loopback_answer.h"

namespace {

enum Framing { kLength = 0, kChunked = 1, kCutOff = 2, kRaw = 3 };

std::string gBase;

std::string BuildAnswer(Framing framing, size_t chunk, const std::string& body) {
    std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    switch (framing) {
    case kLength:
        return head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    case kCutOff:
        return head + "Content-Length: " + std::to_string(body.size() + 1 + chunk) + "\r\n\r\n" +
               body;
    case kChunked: {
        std::string out = head + "Transfer-Encoding: chunked\r\n\r\n";
        char size[32];
        for (size_t at = 0; at < body.size(); at += chunk) {
            std::string piece = body.substr(at, chunk);
            std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
            out += size + piece + "\r\n";
        }
        return out + "0\r\n\r\n";
    }
    case kRaw:
        break;
    }
    return body;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gBase = fuzz::StartAnswerServer();
    host::SetConnectedStateOverride(1);
    host::SetInternetTimeouts(2000, 2000);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    Framing framing = static_cast<Framing>(data[0] & 3);
    size_t chunk = (data[0] >> 2) + 1;
    std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    fuzz::SetAnswer(BuildAnswer(framing, chunk, body));
    std::string url = gBase + "/fuzz";
    ZWebRequest request;
    char* text = request.Get(url.c_str(), true);
    if (framing == kRaw) {
        // Any answer, or none: what comes back is a terminated text of the length it claims.
        if (text && (request.bodyLength < 0 || text[request.bodyLength] != 0))
            std::abort();
        return 0;
    }
    if (!text)
        std::abort(); // the head is well formed: an answer must come back
    size_t got = static_cast<size_t>(request.bodyLength);
    bool whole = framing != kCutOff;
    if ((whole && got != body.size()) || got > body.size() ||
        std::memcmp(text, body.data(), got) != 0 || text[got] != 0)
        std::abort();
    return 0;
}
