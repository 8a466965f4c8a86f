// The one owner of file descriptors, and reads and writes that a signal does not cut short.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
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

// Interrupts the thread a few times while it waits in a call. Each signal is handled before
// the next is sent: two pending at once would be delivered as one.
void interrupt(std::thread& thread) {
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int before = g_signals.load();
        ::pthread_kill(thread.native_handle(), SIGUSR1);
        while (g_signals.load() == before) std::this_thread::yield();
    }
}

// With a handler installed without SA_RESTART, a signal makes a waiting read(2) or write(2)
// fail with EINTR: the helpers call again.
TEST(UniqueFd, ReadAndWriteGoOnAfterASignal) {
    testing::Watchdog watchdog(std::chrono::seconds(20), "UniqueFd.ReadAndWriteGoOnAfterASignal");
    struct sigaction action {}, previous{};
    action.sa_handler = count_signal;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    UniqueFd reader(ends[0]), writer(ends[1]);

    // A read waiting on the empty pipe.
    Result<std::size_t> read = std::size_t{0};
    char byte = 0;
    std::thread reading([&] { read = read_some(reader.get(), &byte, 1); });
    interrupt(reading);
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
    std::thread writing([&] { written = write_all(writer.get(), sent); });
    interrupt(writing);
    std::string received;
    char buffer[4096];
    while (received.size() < sent.size()) {
        auto got = read_some(reader.get(), buffer, sizeof buffer);
        if (!got.ok() || *got == 0) break;
        received.append(buffer, *got);
    }
    writing.join();
    ::sigaction(SIGUSR1, &previous, nullptr);

    EXPECT_GE(g_signals.load(), 10);
    ASSERT_TRUE(written.ok()) << written.error().message;
    EXPECT_EQ(received, sent);
}

}  // namespace
}  // namespace qm
