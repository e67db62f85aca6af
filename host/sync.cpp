#include "host/sync.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <thread>

namespace host {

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
std::map<std::string, Event*>& EventNames() {
    static std::map<std::string, Event*> names;
    return names;
}

} // namespace

Event* CreateEvent(const char* name) {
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

void SignalEvent(Event* event) {
    if (event == nullptr)
        return;
    {
        std::lock_guard<std::mutex> guard(event->mutex);
        event->signalled = true;
    }
    event->changed.notify_one();
}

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

struct Thread {
    std::thread worker;
    std::mutex mutex;
    std::condition_variable started;
    pid_t kernelId = 0; // set by the thread itself before fn runs
};

namespace {

std::atomic<uint32_t> gNextThreadId{1};

} // namespace

Thread* CreateThread(ThreadMain fn, void* arg, uint32_t* threadId) {
    if (fn == nullptr)
        return nullptr;
    Thread* thread = new (std::nothrow) Thread;
    if (thread == nullptr)
        return nullptr;
    try {
        thread->worker = std::thread([thread, fn, arg] {
            {
                std::lock_guard<std::mutex> guard(thread->mutex);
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

bool RaiseThreadPriority(Thread* thread) {
    if (thread == nullptr)
        return false;
    pid_t id;
    {
        std::unique_lock<std::mutex> lock(thread->mutex);
        thread->started.wait(lock, [thread] { return thread->kernelId != 0; });
        id = thread->kernelId;
    }
    // Above normal is two steps of the Windows scale; one nice step up is the nearest here.
    // Threads that have already ended refuse the call, which is harmless.
    errno = 0;
    int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(id));
    if (errno != 0)
        return false;
    return setpriority(PRIO_PROCESS, static_cast<id_t>(id), nice - 1) == 0;
}

void WaitForThreadEnd(Thread* thread) {
    if (thread != nullptr && thread->worker.joinable())
        thread->worker.join();
}

void CloseThread(Thread* thread) {
    if (thread == nullptr)
        return;
    WaitForThreadEnd(thread);
    delete thread;
}

void Sleep(uint32_t ms) {
    if (ms == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace host
