#include "host/inet.h"
#include "host/system.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <string>
#include <strings.h>

struct host::InetHandle {
    enum class Kind { Internet, Address };
    Kind kind = Kind::Internet;

    // An internet handle: what every address opened through it announces and uses.
    std::string agent;
    bool direct = false;

    // An address handle: one transfer, pumped by the reads.
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    std::string pending; // bytes received and not yet handed out
    size_t pendingPos = 0;
    bool connected = false;   // the connection stands (the idle clock runs from here)
    bool headDone = false;    // the head of the final answer is in
    bool sawLocation = false; // the head being read names a redirect target
    bool finished = false;
    CURLcode result = CURLE_OK;
    int64_t lastByteMs = 0;
    int64_t deadlineMs = 0; // the whole request ends here, whatever still trickles in
    bool aborted = false;   // ended by EndRequestNow: the request failed as a whole
};

namespace host {
namespace {

constexpr long kDefaultConnectMs = 60000;
constexpr long kDefaultIdleMs = 30000;
constexpr long kMaxRedirects = 10;
constexpr int kPumpWaitMs = 20;

std::atomic<long> gConnectMs{kDefaultConnectMs};
std::atomic<long> gIdleMs{kDefaultIdleMs};
std::atomic<long> gDeadlineMs{kInetRequestDeadlineMs};
std::atomic<int> gConnectedOverride{-1};

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool CurlReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

bool HasNetwork() {
    int forced = gConnectedOverride.load();
    if (forced >= 0)
        return forced == 1;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool found = false;
    for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
        unsigned flags = a->ifa_flags;
        found = a->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return found;
}

// ---- canonical form ----------------------------------------------------------------------

bool IsUnsafePathByte(unsigned char c) {
    return c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}", c) != nullptr;
}

void AppendEscaped(std::string& out, unsigned char c) {
    static const char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// Resolves "." and ".." steps of an absolute path ("/a/./b/../c" -> "/a/c").
std::string ResolveDotSteps(const std::string& path) {
    std::string out;
    size_t i = 0;
    while (i < path.size()) {
        size_t next = path.find('/', i + 1);
        if (next == std::string::npos)
            next = path.size();
        std::string step = path.substr(i, next - i); // begins with '/'
        bool last = next == path.size();
        if (step == "/.") {
            if (last)
                out += '/';
        } else if (step == "/..") {
            size_t cut = out.rfind('/');
            out.erase(cut == std::string::npos ? 0 : cut);
            if (last)
                out += '/';
        } else {
            out += step;
        }
        i = next;
    }
    return out.empty() ? "/" : out;
}

// The canonical form, or false when the address is not absolute http or https.
bool Canonical(const char* url, std::string& out) {
    std::string text(url);
    size_t colon = text.find("://");
    if (colon == std::string::npos)
        return false;
    std::string scheme = text.substr(0, colon);
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https")
        return false;
    size_t hostStart = colon + 3;
    size_t pathStart = text.find_first_of("/?#", hostStart);
    if (pathStart == std::string::npos)
        pathStart = text.size();
    std::string authority = text.substr(hostStart, pathStart - hostStart);
    if (authority.empty())
        return false;
    for (unsigned char c : authority)
        if (c <= 0x20 || c >= 0x7F)
            return false;
    size_t restStart = text.find_first_of("?#", pathStart);
    if (restStart == std::string::npos)
        restStart = text.size();
    std::string path = text.substr(pathStart, restStart - pathStart);
    out = scheme + "://" + authority;
    for (unsigned char c : ResolveDotSteps(path.empty() ? "/" : path)) {
        if (IsUnsafePathByte(c))
            AppendEscaped(out, c);
        else
            out += static_cast<char>(c);
    }
    out += text.substr(restStart); // the query and fragment stay as written
    return true;
}

// What goes on the request line: a request line cannot carry blanks or control bytes, so
// those are percent-encoded wherever they stand; every other byte is sent as written.
std::string WireForm(const char* url) {
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(url); *p; ++p) {
        if (*p <= 0x20 || *p >= 0x7F)
            AppendEscaped(out, *p);
        else
            out += static_cast<char>(*p);
    }
    return out;
}

// ---- the transfer ------------------------------------------------------------------------

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* h = static_cast<InetHandle*>(user);
    h->pending.append(data, size * count);
    h->lastByteMs = NowMs();
    return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* h = static_cast<InetHandle*>(user);
    size_t n = size * count;
    h->lastByteMs = NowMs();
    bool blankLine = (n == 2 && data[0] == '\r' && data[1] == '\n') || (n == 1 && data[0] == '\n');
    if (n >= 9 && strncasecmp(data, "location:", 9) == 0)
        h->sawLocation = true;
    if (blankLine) {
        // A redirect is followed (or fails); only the head of the answer that ends it counts.
        long code = 0;
        curl_easy_getinfo(h->easy, CURLINFO_RESPONSE_CODE, &code);
        bool redirect = code >= 300 && code < 400 && h->sawLocation;
        if (code >= 200 && !redirect)
            h->headDone = true;
        h->sawLocation = false;
    }
    return n;
}

int OnConnected(void* user, char*, char*, int, int) {
    auto* h = static_cast<InetHandle*>(user);
    h->connected = true;
    h->lastByteMs = NowMs();
    return CURL_PREREQFUNC_OK;
}

// Why a request must end at once, whatever state its transfer is in: its deadline passed, or
// the program was asked to quit by a signal.
bool EndRequestNow(const InetHandle* h) {
    return NowMs() >= h->deadlineMs || QuitSignalled();
}

// libcurl asks this during every phase of the transfer (connect, send, each answer head, the
// body); a non-zero result aborts it.
int OnTransferInfo(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return EndRequestNow(static_cast<const InetHandle*>(user)) ? 1 : 0;
}

void Abort(InetHandle* h) {
    h->finished = true;
    h->aborted = true;
    h->result = CURLE_ABORTED_BY_CALLBACK;
}

// Lets the transfer run for up to one short wait; marks it finished when it ends, when no
// byte has arrived for the idle time-out, or when the request must end now.
void Pump(InetHandle* h) {
    int running = 0;
    curl_multi_perform(h->multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(h->multi, &left)) {
        if (msg->msg == CURLMSG_DONE) {
            h->finished = true;
            h->result = msg->data.result;
            h->aborted = h->result == CURLE_ABORTED_BY_CALLBACK;
        }
    }
    if (h->finished)
        return;
    if (EndRequestNow(h)) { // also between libcurl's calls of OnTransferInfo
        Abort(h);
        return;
    }
    if (h->connected && NowMs() - h->lastByteMs > gIdleMs.load()) {
        h->finished = true;
        h->result = CURLE_OPERATION_TIMEDOUT;
        return;
    }
    curl_multi_poll(h->multi, nullptr, 0, kPumpWaitMs, nullptr);
}

void Configure(InetHandle* h, const InetHandle* internet, const std::string& url) {
    CURL* e = h->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_USERAGENT, internet->agent.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, gConnectMs.load());
    if (internet->direct)
        curl_easy_setopt(e, CURLOPT_PROXY, ""); // no proxy, whatever the system says
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, h);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, h);
    curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, OnConnected);
    curl_easy_setopt(e, CURLOPT_PREREQDATA, h);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnTransferInfo);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, h);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
}

void CloseAddress(InetHandle* h) {
    if (h->multi && h->easy)
        curl_multi_remove_handle(h->multi, h->easy);
    if (h->easy)
        curl_easy_cleanup(h->easy);
    if (h->multi)
        curl_multi_cleanup(h->multi);
    delete h;
}

} // namespace

uint32_t InternetAttemptConnect(uint32_t) {
    return HasNetwork() ? kInetSuccess : kInetNotConnected;
}

bool InternetGetConnectedState(uint32_t* flags, uint32_t) {
    if (flags)
        *flags = 0;
    return HasNetwork();
}

InetHandle* InternetOpenA(const char* agent, uint32_t accessType, const char* proxyName,
                          const char* proxyBypass, uint32_t flags) {
    if (!CurlReady() || accessType != kInetOpenTypePreconfig || proxyName || proxyBypass)
        return nullptr;
    auto* h = new InetHandle;
    h->kind = InetHandle::Kind::Internet;
    h->agent = agent ? agent : "";
    h->direct = (flags & kInetFlagDirect) != 0;
    return h;
}

bool InternetCanonicalizeUrlA(const char* url, char* buffer, uint32_t* length, uint32_t flags) {
    if (!url || !buffer || !length || !(flags & kInetBrowserMode))
        return false;
    std::string out;
    if (!Canonical(url, out))
        return false;
    if (out.size() + 1 > *length) {
        *length = static_cast<uint32_t>(out.size() + 1);
        return false;
    }
    std::memcpy(buffer, out.c_str(), out.size() + 1);
    *length = static_cast<uint32_t>(out.size());
    return true;
}

InetHandle* InternetOpenUrlA(InetHandle* internet, const char* url, const char* headers,
                             uint32_t headersLength, uint32_t, uintptr_t) {
    if (!internet || internet->kind != InetHandle::Kind::Internet || !url || headers ||
        headersLength != 0)
        return nullptr;
    auto* h = new InetHandle;
    h->kind = InetHandle::Kind::Address;
    h->multi = curl_multi_init();
    h->easy = curl_easy_init();
    if (!h->multi || !h->easy) {
        CloseAddress(h);
        return nullptr;
    }
    h->lastByteMs = NowMs();
    h->deadlineMs = h->lastByteMs + gDeadlineMs.load();
    Configure(h, internet, WireForm(url));
    curl_multi_add_handle(h->multi, h->easy);
    while (!h->headDone && !h->finished)
        Pump(h);
    if (!h->headDone) {
        CloseAddress(h);
        return nullptr;
    }
    return h;
}

bool InternetReadFile(InetHandle* file, void* buffer, uint32_t toRead, uint32_t* read) {
    if (!read)
        return false;
    *read = 0;
    if (!file || file->kind != InetHandle::Kind::Address || !buffer)
        return false;
    while (file->pendingPos == file->pending.size() && !file->finished)
        Pump(file);
    size_t available = file->pending.size() - file->pendingPos;
    if (available == 0) {
        file->pending.clear();
        file->pendingPos = 0;
        return file->result == CURLE_OK;
    }
    size_t n = available < toRead ? available : toRead;
    std::memcpy(buffer, file->pending.data() + file->pendingPos, n);
    file->pendingPos += n;
    if (file->pendingPos == file->pending.size()) {
        file->pending.clear();
        file->pendingPos = 0;
    }
    *read = static_cast<uint32_t>(n);
    return true;
}

bool InternetRequestAborted(const InetHandle* file) {
    return file && file->kind == InetHandle::Kind::Address && file->aborted;
}

bool InternetCloseHandle(InetHandle* handle) {
    if (!handle)
        return false;
    if (handle->kind == InetHandle::Kind::Address)
        CloseAddress(handle);
    else
        delete handle;
    return true;
}

void SetInternetTimeouts(long connectMs, long idleMs) {
    gConnectMs = connectMs > 0 ? connectMs : kDefaultConnectMs;
    gIdleMs = idleMs > 0 ? idleMs : kDefaultIdleMs;
}

void SetInternetDeadline(long deadlineMs) {
    gDeadlineMs = deadlineMs > 0 ? deadlineMs : kInetRequestDeadlineMs;
}

long InternetDeadlineMs() {
    return gDeadlineMs.load();
}

void SetConnectedStateOverride(int state) {
    gConnectedOverride = state;
}

} // namespace host
