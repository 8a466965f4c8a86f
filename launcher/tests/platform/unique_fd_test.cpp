// The one owner of file descriptors, and reads and writes that a signal does not cut short.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "platform/unique_fd.h"
#include "support/watchdog.h"

namespace qm {
namespace {

bool is_open(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST(UniqueFd, ClosesWhatItOwnsOnceAndOnlyThat) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    UniqueFd reader(ends[0]);
    {
        UniqueFd writer(ends[1]);
        UniqueFd moved = std::move(writer);
        EXPECT_FALSE(writer.valid()) << "a moved-from owner owns nothing";
        EXPECT_TRUE(is_open(ends[1])) << "moving does not close";
    }
    EXPECT_FALSE(is_open(ends[1])) << "the last owner closes when it goes";

    int more[2];
    ASSERT_EQ(::pipe2(more, O_CLOEXEC), 0);
    UniqueFd other(more[0]);
    reader = std::move(other);
    EXPECT_FALSE(is_open(ends[0])) << "taking another descriptor closes the one held";
    const int released = UniqueFd(more[1]).release();
    EXPECT_TRUE(is_open(released)) << "a released descriptor is the caller's";
    ::close(released);
    EXPECT_TRUE(reader.close().ok());
    EXPECT_FALSE(is_open(more[0]));
}

std::atomic<int> g_signals{0};
void count_signal(int) { g_signals.fetch_add(1); }

// The system call a thread of this process is blocked in, as /proc tells it; -1 when it is
// not blocked in one.
long blocked_in(pid_t thread) {
    std::ifstream status("/proc/self/task/" + std::to_string(thread) + "/syscall");
    std::string first;
    status >> first;
    if (first.empty() || first == "running") return -1;
    return std::stol(first);
}

// A call made on a thread of its own, whose system calls the test can watch.
class CallOnThread {
public:
    explicit CallOnThread(std::function<void()> call)
        : thread_([this, call = std::move(call)] {
              id_ = static_cast<pid_t>(::syscall(SYS_gettid));
              call();
              ended_ = true;
          }) {}
    ~CallOnThread() { join(); }
    void join() {
        if (thread_.joinable()) thread_.join();
    }
    // Waits until the call is blocked in `system_call` or has ended; false when it ended.
    bool await_blocked_in(long system_call) const {
        while (!ended_) {
            if (id_ != 0 && blocked_in(id_) == system_call) return true;
            std::this_thread::yield();
        }
        return false;
    }
    pthread_t handle() { return thread_.native_handle(); }

private:
    std::atomic<pid_t> id_{0};
    std::atomic<bool> ended_{false};
    std::thread thread_;  // last: it starts once the members it uses exist
};

constexpr int kInterruptions = 5;

// Interrupts the call while it waits in `system_call`, again each time it is back there.
// True when it waits there once more after the last signal; false when it gave up.
bool interrupt(CallOnThread& call, long system_call) {
    for (int i = 0; i < kInterruptions; ++i) {
        if (!call.await_blocked_in(system_call)) return false;
        const int before = g_signals.load();
        ::pthread_kill(call.handle(), SIGUSR1);
        while (g_signals.load() == before) std::this_thread::yield();
    }
    return call.await_blocked_in(system_call);
}

// With a handler installed without SA_RESTART, a signal makes a waiting read(2) or write(2)
// fail with EINTR: the helpers call again.
TEST(UniqueFd, ReadAndWriteGoOnAfterASignal) {
    testing::Watchdog watchdog("UniqueFd.ReadAndWriteGoOnAfterASignal");
    struct sigaction action {}, previous{};
    action.sa_handler = count_signal;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);
    const int signals_before = g_signals.load();
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    UniqueFd reader(ends[0]), writer(ends[1]);

    // A read waiting on the empty pipe.
    Result<std::size_t> read = std::size_t{0};
    char byte = 0;
    CallOnThread reading([&] { read = read_some(reader.get(), &byte, 1); });
    interrupt(reading, SYS_read);
    ASSERT_TRUE(write_all(writer.get(), "r").ok());
    reading.join();
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(*read, 1u);
    EXPECT_EQ(byte, 'r');

    // A write waiting on the full pipe: more than it holds.
    const int pipe_size = ::fcntl(writer.get(), F_GETPIPE_SZ);
    ASSERT_GT(pipe_size, 0);
    const std::string sent(static_cast<std::size_t>(pipe_size) * 3, 'w');
    Result<void> written;
    CallOnThread writing([&] { written = write_all(writer.get(), sent); });
    const bool still_writing = interrupt(writing, SYS_write);
    std::string received;
    char buffer[4096];
    // A write that gave up sends nothing more: reading on would wait for ever.
    while (still_writing && received.size() < sent.size()) {
        auto got = read_some(reader.get(), buffer, sizeof buffer);
        if (!got.ok() || *got == 0) break;
        received.append(buffer, *got);
    }
    writing.join();
    ::sigaction(SIGUSR1, &previous, nullptr);

    EXPECT_EQ(g_signals.load() - signals_before, 2 * kInterruptions) << "each signal came while a call waited";
    ASSERT_TRUE(written.ok()) << written.error().message;
    EXPECT_EQ(received, sent);
}

}  // namespace
}  // namespace qm
