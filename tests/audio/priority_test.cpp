// The music thread's priority as the system really grants it: run once as root and once as an
// ordinary user (tests/support/as_player.sh). Either the thread runs above normal and the raise
// says so, or the raise reports false with its reasons and the thread keeps normal priority;
// never a success that did not happen, never a thread below normal.
#include <dirent.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <set>
#include <string>

#include "engine/audio/audio_source.h"
#include "host/sync.h"
#include "tests/audio/fixtures.h"

using namespace audio_test;

namespace {

struct Scheduling {
    int nice = 99;
    int policy = -1;
};

bool AboveNormal(const Scheduling& s) {
    return s.policy == SCHED_FIFO || s.policy == SCHED_RR ||
           (s.policy == SCHED_OTHER && s.nice < 0);
}

// Normal or above: no idle or batch class, no positive nice value.
bool NotBelowNormal(const Scheduling& s) {
    return s.policy == SCHED_FIFO || s.policy == SCHED_RR ||
           (s.policy == SCHED_OTHER && s.nice <= 0);
}

Scheduling Of(pid_t tid) {
    Scheduling s;
    errno = 0;
    int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    if (errno == 0)
        s.nice = nice;
    s.policy = sched_getscheduler(tid) & ~SCHED_RESET_ON_FORK; // rtkit adds the flag
    return s;
}

std::set<pid_t> Threads() {
    std::set<pid_t> ids;
    DIR* dir = opendir("/proc/self/task");
    if (dir == nullptr)
        return ids;
    while (dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.')
            ids.insert(static_cast<pid_t>(std::atol(entry->d_name)));
    closedir(dir);
    return ids;
}

// Whether this process may lower nice values itself (root, CAP_SYS_NICE or a large RLIMIT_NICE).
bool MayLowerNice() {
    errno = 0;
    int own = getpriority(PRIO_PROCESS, 0);
    if (setpriority(PRIO_PROCESS, 0, own - 1) != 0)
        return false;
    setpriority(PRIO_PROCESS, 0, own);
    return true;
}

std::string WhoRuns() {
    return geteuid() == 0 ? "root" : "uid " + std::to_string(geteuid());
}

// A thread that reads its own scheduling once it is let go.
struct Reporter {
    host::Event* go = host::CreateEvent(nullptr);
    std::atomic<int> nice{99};
    std::atomic<int> policy{-1};
};

uint32_t ReportOwnScheduling(void* arg) {
    Reporter* reporter = static_cast<Reporter*>(arg);
    host::WaitForEvent(reporter->go, 10000);
    errno = 0;
    reporter->nice = getpriority(PRIO_PROCESS, 0); // this thread's own value on Linux
    reporter->policy = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
    return 0;
}

TEST(ThreadPriority, RaiseSaysWhatTheThreadReallyGot) {
    const bool mayLower = MayLowerNice();
    Reporter reporter;
    host::Thread* thread = host::CreateThread(ReportOwnScheduling, &reporter, nullptr);
    ASSERT_NE(thread, nullptr);
    std::string outcome;
    bool raised = host::RaiseThreadPriority(thread, &outcome);
    host::SignalEvent(reporter.go);
    host::WaitForThreadEnd(thread);
    host::CloseThread(thread);
    host::CloseEvent(reporter.go);
    Scheduling got{reporter.nice, reporter.policy};
    std::printf("as %s: raised %s; %s\n", WhoRuns().c_str(), raised ? "yes" : "no",
                outcome.c_str());
    EXPECT_TRUE(NotBelowNormal(got)) << "nice " << got.nice << ", policy " << got.policy;
    EXPECT_EQ(raised, AboveNormal(got)) << outcome << " (nice " << got.nice << ")";
    EXPECT_FALSE(outcome.empty());
    if (mayLower) {
        // Who may set nice values gets SDL's high priority: nice -10.
        EXPECT_TRUE(raised) << outcome;
        EXPECT_EQ(got.nice, -10);
    }
    if (!raised) {
        EXPECT_NE(outcome.find("stays at nice"), std::string::npos) << outcome;
    }
}

class MusicThreadPriority : public AudioTest {};

TEST_F(MusicThreadPriority, StreamThreadRunsAboveNormalWhereGrantedAndNeverBelow) {
    std::vector<uint8_t> ogg = EncodeOgg(Tone(441, 44100, 2, 0.5, 8000), 44100, 2);
    std::string path = WriteFile("priority.ogg", ogg);
    ZAudioSource source;
    ASSERT_TRUE(source.OpenStream(path.c_str()));
    std::set<pid_t> before = Threads();
    source.StartStream(true);
    std::set<pid_t> started;
    for (pid_t id : Threads())
        if (before.count(id) == 0)
            started.insert(id);
    ASSERT_EQ(started.size(), 1u) << "the stream thread, and no other, starts with the stream";
    Scheduling got = Of(*started.begin());
    std::printf("as %s: the music thread runs at nice %d, policy %d\n", WhoRuns().c_str(), got.nice,
                got.policy);
    EXPECT_TRUE(NotBelowNormal(got)) << "nice " << got.nice << ", policy " << got.policy;
    if (MayLowerNice()) {
        EXPECT_TRUE(AboveNormal(got)) << "nice " << got.nice;
    }
}

} // namespace
