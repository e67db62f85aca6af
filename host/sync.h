#pragma once

#include <cstdint>
#include <string>

namespace host {

// Auto-reset events, named within this process: a second creation under the same name hands out
// the same event (another copy of the program has events of its own). Each creation is paired
// with one CloseEvent. A successful wait resets the event.
struct Event;

Event* CreateEvent(const char* name);
// One more holder of an open event (as a duplicated handle); closed with CloseEvent.
Event* RetainEvent(Event* event);
void CloseEvent(Event* event);
void SignalEvent(Event* event);

enum class WaitResult { Signalled, TimedOut, Failed };
WaitResult WaitForEvent(Event* event, uint32_t timeoutMs);

// Threads: created running at once on fn(arg). WaitForThreadEnd blocks until fn has returned;
// CloseThread frees the handle (waiting for the end first when nobody has).
struct Thread;
using ThreadMain = uint32_t (*)(void* arg);

Thread* CreateThread(ThreadMain fn, void* arg, uint32_t* threadId);
// Asks the system to run the thread above normal priority: SDL's high thread priority (nice -10
// where the user may, else the desktop's real-time service, rtkit over D-Bus, where one runs),
// then the lowest nice value RLIMIT_NICE grants. True only when the thread's priority really
// rose; false when every way was refused (an ordinary user without a real-time service): the
// thread then runs as before, never lower. `outcome`, when given, receives what the thread got
// or why each way was refused.
bool RaiseThreadPriority(Thread* thread, std::string* outcome = nullptr);
void WaitForThreadEnd(Thread* thread);
void CloseThread(Thread* thread);

// Sleep(0) gives up the rest of the time slice; any other value sleeps that many milliseconds.
void Sleep(uint32_t ms);

} // namespace host
