#pragma once
// Internet services for the engine's web request: the connection checks, an internet handle
// that carries the agent string and the proxy choice, address canonicalisation, opening an
// address (the HTTP GET), reading the answer in pieces and closing handles. Built on libcurl.

#include <cstdint>

namespace host {

// An open internet or address handle; null when none could be opened.
struct InetHandle;

constexpr uint32_t kInetSuccess = 0;
constexpr uint32_t kInetNotConnected = 12029; // no network to connect through

// Access types and option flags of InternetOpen.
constexpr uint32_t kInetOpenTypePreconfig = 0;        // the system's connection settings
constexpr uint32_t kInetFlagDirect = 1;               // connect without any proxy
constexpr uint32_t kInetFlagPreconfigNoAutoProxy = 4; // the system's proxy variables, no script

// The longest a request may take as a whole (connect, send and the whole answer), besides
// the idle time-out that each arriving byte restarts: the game waits on its requests at the
// end of a score game, and a peer that sends a byte, a header line or a "100 Continue" now
// and then must not hold it longer. Two tiny requests need well under a second on a working
// connection. A request that reaches it fails as an address that cannot be opened fails.
constexpr long kInetRequestDeadlineMs = 30000;

// Canonicalisation flag: leave everything after "?" or "#" as written (also trailing blanks).
constexpr uint32_t kInetBrowserMode = 0x02000000;

// kInetSuccess when the computer can reach a network, else an error code.
uint32_t InternetAttemptConnect(uint32_t reserved);
// True when the computer is connected to a network; *flags (when given) receives 0.
bool InternetGetConnectedState(uint32_t* flags, uint32_t reserved);

// An internet handle announcing agent to every server. proxyName and proxyBypass must be null
// (the system's settings are used); flags kInetFlagDirect leaves every proxy out.
InetHandle* InternetOpenA(const char* agent, uint32_t accessType, const char* proxyName,
                          const char* proxyBypass, uint32_t flags);

// Writes the canonical form of url into buffer: scheme in lower case, "." and ".." steps of
// the path resolved, unsafe bytes of the path percent-encoded. *length holds the room in
// buffer (terminator included) on entry and the characters written (terminator not counted)
// on success. Fails, writing nothing, for an address that is not absolute http or https, or
// when the result does not fit; *length then holds the room it would need.
bool InternetCanonicalizeUrlA(const char* url, char* buffer, uint32_t* length, uint32_t flags);

// Sends the GET and waits for the answer's head; null when no answer could be had (refused,
// unreachable, time-out, no HTTP answer). headers must be null with length 0.
InetHandle* InternetOpenUrlA(InetHandle* internet, const char* url, const char* headers,
                             uint32_t headersLength, uint32_t flags, uintptr_t context);

// Reads up to toRead bytes of the body. True with *read 0 at the end of a complete body;
// false when the transfer broke off (the bytes handed out so far are all there is).
bool InternetReadFile(InetHandle* file, void* buffer, uint32_t toRead, uint32_t* read);

// True when the request on this address handle was ended as a whole (its deadline passed):
// whatever part of the answer arrived is no answer.
bool InternetRequestAborted(const InetHandle* file);

// Closes an internet or address handle. Close an address handle before its internet handle.
bool InternetCloseHandle(InetHandle* handle);

// Tests: the time-outs in milliseconds (connect: to set up the connection; idle: longest
// wait for the next byte). Values of 0 or less restore the defaults of 60 s and 30 s.
void SetInternetTimeouts(long connectMs, long idleMs);
// Tests: the overall deadline of each request in milliseconds; 0 or less restores
// kInetRequestDeadlineMs. InternetDeadlineMs gives the one in force.
void SetInternetDeadline(long deadlineMs);
long InternetDeadlineMs();
// Tests: -1 the real connection state, 0 offline, 1 online.
void SetConnectedStateOverride(int state);

} // namespace host
