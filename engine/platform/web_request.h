// One HTTP GET whose response body comes back as a NUL-terminated text owned by the request.
#pragma once

#include <cstdint>

namespace host {
struct InetHandle;
}

class ZWebRequest {
  public:
    ZWebRequest();
    ~ZWebRequest();
    ZWebRequest(const ZWebRequest&) = delete;
    ZWebRequest& operator=(const ZWebRequest&) = delete;

    // Checks that the computer is online, then fetches. The text stays valid until the next
    // fetch on this request or its destruction; null when nothing could be fetched.
    char* Get(const char* url, bool direct);
    // The fetch itself. direct true connects without the system's proxy settings.
    char* FetchBody(const char* url, bool direct);
    void FreeBody();
    // Ends a fetch whose answer does not count as one, as a failed address open ends: null,
    // no body, the internet handle kept.
    char* FailFetch();
    void CloseHandles();

    host::InetHandle* internetHandle; // null when closed
    host::InetHandle* urlHandle;      // null when closed
    char* body;                       // the body followed by a NUL; null when there is none
    int32_t bodyLength;               // body bytes received, the NUL not counted
};
