/*
 * Provides events, threads and sleeping on top of the C++ standard library, and raises a thread's
 * priority through SDL and the Linux scheduler calls. Events are shared by name and counted, so
 * the last CloseEvent frees one; a wait that succeeds uses up the signal. A new thread records its
 * own kernel id before it runs the caller's function, and RaiseThreadPriority waits for that id.
 * CloseThread joins the thread before freeing it.
 */
#include "host/sync.h"

#include <SDL.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <thread>

namespace host {

// Two locks divide the fields: mutex guards signalled, while opens and name belong to
// gEventNamesMutex.
struct Event {
    std::mutex mutex;
    std::condition_variable changed;
    bool signalled = false;
    int opens = 0; // creations not yet closed
    std::string name;
};

namespace {

// The names of this process's events. An unnamed event is never entered.
std::mutex gEventNamesMutex;
// Built at first use, so it does not depend on the order in which statics are set up. The map does
// not own the events: CloseEvent must erase an entry before it frees the event.
std::map<std::string, Event*>& EventNames() {
    static std::map<std::string, Event*> names;
    return names;
}

} // namespace

// A name already in use returns the same event with one more open, its signalled state unchanged.
// A null or empty name always makes a new event. Every successful call needs its own CloseEvent.
Event* CreateEvent(const char* name) {
    // Held over both lookup and insertion; otherwise two threads could each create an event under
    // the same name.
    std::lock_guard<std::mutex> guard(gEventNamesMutex);
    if (name != nullptr && name[0] != '\0') {
        auto found = EventNames().find(name);
        if (found != EventNames().end()) {
            found->second->opens += 1;
            return found->second;
        }
    }
    Event* event = new (std::nothrow) Event;
    if (event == nullptr)
        return nullptr;
    event->opens = 1;
    if (name != nullptr && name[0] != '\0') {
        event->name = name;
        EventNames()[event->name] = event;
    }
    return event;
}

Event* RetainEvent(Event* event) {
    if (event == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> guard(gEventNamesMutex);
    event->opens += 1;
    return event;
}

// Two creations under one name and one RetainEvent make opens 3, so the third close frees the
// event. Nobody may still be waiting on it by then.
void CloseEvent(Event* event) {
    if (event == nullptr)
        return;
    std::lock_guard<std::mutex> guard(gEventNamesMutex);
    event->opens -= 1;
    if (event->opens > 0)
        return;
    if (!event->name.empty())
        EventNames().erase(event->name);
    delete event;
}

// Signals do not add up: two before a wait release a single wait. One waiter is woken, since only
// one can take the signal.
void SignalEvent(Event* event) {
    if (event == nullptr)
        return;
    {
        std::lock_guard<std::mutex> guard(event->mutex);
        event->signalled = true;
    }
    event->changed.notify_one();
}

// A signal given before the call is taken at once, and a timeout of 0 just polls. The predicate
// sends a spurious wake-up back to waiting.
WaitResult WaitForEvent(Event* event, uint32_t timeoutMs) {
    if (event == nullptr)
        return WaitResult::Failed;
    std::unique_lock<std::mutex> lock(event->mutex);
    bool signalled = event->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                             [event] { return event->signalled; });
    if (!signalled)
        return WaitResult::TimedOut;
    event->signalled = false; // auto-reset: one wait takes one signal
    return WaitResult::Signalled;
}

// A kernelId of 0 means that the thread has not reported yet; mutex and started carry that report.
struct Thread {
    std::thread worker;
    std::mutex mutex;
    std::condition_variable started;
    pid_t kernelId = 0; // set by the thread itself before fn runs
};

namespace {

// A plain counter for callers, unrelated to the kernel's id.
std::atomic<uint32_t> gNextThreadId{1};

} // namespace

Thread* CreateThread(ThreadMain fn, void* arg, uint32_t* threadId) {
    if (fn == nullptr)
        return nullptr;
    Thread* thread = new (std::nothrow) Thread;
    if (thread == nullptr)
        return nullptr;
    // std::thread throws when no thread can be started. The worker is then still empty, so the
    // Thread can simply be deleted.
    try {
        thread->worker = std::thread([thread, fn, arg] {
            {
                std::lock_guard<std::mutex> guard(thread->mutex);
                // Has to run in the new thread, as gettid names the thread that calls it.
                thread->kernelId = static_cast<pid_t>(syscall(SYS_gettid));
            }
            thread->started.notify_all();
            fn(arg);
        });
    } catch (...) {
        delete thread;
        return nullptr;
    }
    if (threadId != nullptr)
        *threadId = gNextThreadId.fetch_add(1);
    return thread;
}

namespace {

// Nice -10, SDL's high thread priority, is the most the thread is raised to.
constexpr int kRaisedNice = -10;

// The thread's scheduling as the kernel has it; false when the thread is gone.
bool ReadScheduling(pid_t id, int* nice, int* policy) {
    // -1 is a valid nice value, so the return value cannot show a failure; errno can, provided it
    // is cleared first.
    errno = 0;
    *nice = getpriority(PRIO_PROCESS, static_cast<id_t>(id));
    if (errno != 0)
        return false;
    int got = sched_getscheduler(id);
    // rtkit hands out its priorities with SCHED_RESET_ON_FORK: the policy is the rest.
    *policy = got & ~SCHED_RESET_ON_FORK;
    return got >= 0;
}

bool IsRealTime(int policy) {
    return policy == SCHED_FIFO || policy == SCHED_RR;
}

std::string Describe(int nice, int policy) {
    if (IsRealTime(policy))
        return policy == SCHED_FIFO ? "real-time FIFO" : "real-time round-robin";
    return "nice " + std::to_string(nice);
}

// The lowest nice value RLIMIT_NICE lets this user set (20 - the limit), or 20 without a limit.
int LowestGrantedNice() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NICE, &limit) != 0 || limit.rlim_cur == 0)
        return 20;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= 40)
        return -20;
    // A limit of 30 gives 20 - 30 = -10. Limits of 40 and up were already cut to -20, the lowest
    // nice there is.
    return 20 - static_cast<int>(limit.rlim_cur);
}

// Sets the lowest nice value RLIMIT_NICE grants, when that is below the thread's own.
bool LowerWithinRlimit(pid_t id, int current, std::string* refusals) {
    // Takes the milder of the two: a grant down to -15 still gives -10, and a grant down to -5
    // gives -5. Without a limit the result is 20, which the next test refuses.
    int lowest = std::max(LowestGrantedNice(), kRaisedNice);
    if (lowest >= current) {
        *refusals += "; RLIMIT_NICE grants no nice value below " + std::to_string(current);
        return false;
    }
    // On Linux a thread id here changes that one thread, not the whole process.
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(id), lowest) == 0)
        return true;
    *refusals += "; setpriority " + std::to_string(lowest) + ": " + std::strerror(errno);
    return false;
}

} // namespace

// Tries SDL first and the user's own RLIMIT_NICE second, and returns true once the thread is
// real-time or has a lower nice value than before. A thread already at -10 or below is left alone.
// The outcome text tells which case applied or, on failure, why each attempt was refused.
bool RaiseThreadPriority(Thread* thread, std::string* outcome) {
    std::string ignored;
    std::string& said = outcome != nullptr ? *outcome : ignored;
    said.clear();
    if (thread == nullptr) {
        said = "no thread";
        return false;
    }
    pid_t id;
    {
        std::unique_lock<std::mutex> lock(thread->mutex);
        // CreateThread may return before the new thread has run at all, so its id may still be
        // missing here.
        thread->started.wait(lock, [thread] { return thread->kernelId != 0; });
        id = thread->kernelId;
    }
    int nice = 0, policy = 0;
    if (!ReadScheduling(id, &nice, &policy)) {
        said = "the thread has ended"; // harmless: nothing is left to raise
        return false;
    }
    const int before = nice;
    if (IsRealTime(policy) || nice <= kRaisedNice) {
        said = "already " + Describe(nice, policy);
        return true;
    }
    // setpriority first, then rtkit's MakeThreadHighPriority (nice, capped by rtkit's minimum).
    std::string refusals;
    if (SDL_LinuxSetThreadPriorityAndPolicy(id, SDL_THREAD_PRIORITY_HIGH, SCHED_OTHER) != 0)
        refusals = std::string("SDL high priority: ") + SDL_GetError();
    // The kernel's answer decides, not SDL's return value. Any drop counts: going from 0 to -5 is
    // a success although -10 was asked for.
    if (ReadScheduling(id, &nice, &policy) && (IsRealTime(policy) || nice < before)) {
        said = Describe(nice, policy);
        return true;
    }
    if (LowerWithinRlimit(id, before, &refusals) && ReadScheduling(id, &nice, &policy) &&
        nice < before) {
        said = Describe(nice, policy) + " (RLIMIT_NICE)";
        return true;
    }
    said = "stays at " + Describe(before, policy) + ": " + refusals;
    return false;
}

// Blocks without limit until fn returns. The joinable test lets it be called again after the
// thread was joined, where a second join would throw.
void WaitForThreadEnd(Thread* thread) {
    if (thread != nullptr && thread->worker.joinable())
        thread->worker.join();
}

void CloseThread(Thread* thread) {
    if (thread == nullptr)
        return;
    // Destroying a std::thread that is still joinable ends the process, and the worker uses this
    // object's mutex while it starts.
    WaitForThreadEnd(thread);
    delete thread;
}

// A wait of 0 only offers the processor to other threads.
void Sleep(uint32_t ms) {
    if (ms == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace host
