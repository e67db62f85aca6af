#pragma once

#include <cstdint>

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
// Asks the system to run the thread above normal priority; false when that is refused (an
// ordinary user may not raise a thread's priority on Linux): the thread then runs as before.
bool RaiseThreadPriority(Thread* thread);
void WaitForThreadEnd(Thread* thread);
void CloseThread(Thread* thread);

// Sleep(0) gives up the rest of the time slice; any other value sleeps that many milliseconds.
void Sleep(uint32_t ms);

} // namespace host
