// Idle connections are kept and reused, across requests and threads, for a limited time,
// and are never handed to programs the launcher starts.
#include <fcntl.h>
#include <sys/socket.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/studio_test.h"

namespace qm::http::testing {

using namespace qm::testing;
namespace {

using namespace std::chrono_literals;

std::set<int> connections_of(const std::vector<nlohmann::json>& entries) {
    std::set<int> ids;
    for (const auto& entry : entries) ids.insert(entry.at("connection").get<int>());
    return ids;
}

void expect_hello(const HttpClient& http, const Studio& studio) {
    auto answer = http.fetch({.url = studio.url("/hello")}, 1024);
    ASSERT_TRUE(answer.ok()) << answer.error().message << studio.log_text();
    EXPECT_EQ(answer->body, "hello\n");
}

using ConnectionReuse = StudioTest;

TEST_F(ConnectionReuse, SequentialRequestsShareOneConnection) {
    const HttpClient http = client();
    for (int i = 0; i < 3; ++i) expect_hello(http, studio());
    const auto seen = requests();
    ASSERT_EQ(seen.size(), 3u) << log_text();
    EXPECT_EQ(connections_of(seen).size(), 1u) << log_text();
}

TEST_F(ConnectionReuse, RequestsFromTwoThreadsShareOneConnection) {
    const HttpClient http = client();
    std::thread([&] { expect_hello(http, studio()); }).join();
    std::thread([&] { expect_hello(http, studio()); }).join();
    const auto seen = requests();
    ASSERT_EQ(seen.size(), 2u) << log_text();
    EXPECT_EQ(connections_of(seen).size(), 1u) << log_text();
}

TEST_F(ConnectionReuse, ConcurrentRequestsNeedNoMoreConnectionsThanThreads) {
    constexpr int kThreads = 4;
    constexpr int kEach = 10;
    const HttpClient http = client();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) expect_hello(http, studio());
        });
    for (auto& thread : threads) thread.join();
    const auto seen = requests();
    EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kEach)) << log_text();
    EXPECT_LE(connections_of(seen).size(), static_cast<size_t>(kThreads)) << log_text();
}

TEST_F(ConnectionReuse, AnAbandonedAnswerTakesItsConnectionAlong) {
    // The body stalls, so the connection is mid-answer when the caller drops it.
    ASSERT_TRUE(studio().fault({{"path", "/hello"}, {"kind", "stall"}, {"at", "body"}, {"afterBytes", 3}}).ok());
    const HttpClient http = client();
    {
        auto answer = http.send({.url = studio().url("/hello?size=100")});
        ASSERT_TRUE(answer.ok()) << answer.error().message << log_text();
    }
    expect_hello(http, studio());
    const auto seen = requests();
    ASSERT_EQ(seen.size(), 2u) << log_text();
    EXPECT_EQ(connections_of(seen).size(), 2u) << "a half-read connection must not carry another request" << log_text();
}

// The server may have acted on a request whose connection then closed, so the call fails
// rather than sending it again on a new connection.
TEST_F(ConnectionReuse, RequestDroppedBeforeAnyAnswerIsSentOnce) {
    const struct {
        Method method;
        bool reused;
        const char* why;
    } cases[] = {
        {Method::Get, true, "a GET on a kept connection"},
        {Method::Post, true, "a POST on a kept connection, which the server may act on twice"},
        {Method::Get, false, "a GET on a new connection"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(studio().reset().ok());
        const HttpClient http = client();
        if (c.reused) expect_hello(http, studio());
        ASSERT_TRUE(studio().fault({{"path", "/hello"}, {"kind", "drop"}, {"at", "headers"}}).ok());
        auto answer = http.fetch({.method = c.method, .url = studio().url("/hello"), .body = "x"}, 1024);
        ASSERT_FALSE(answer.ok()) << "answered " << answer->status << log_text();
        EXPECT_EQ(kind_of(answer.error()), ErrorKind::ConnectionLost) << answer.error().message;
        const auto seen = requests();
        ASSERT_EQ(seen.size(), c.reused ? 2u : 1u) << log_text();
        EXPECT_EQ(seen.back()["fault"], "drop") << log_text();
        EXPECT_EQ(seen.front()["connection"], seen.back()["connection"]) << log_text();
        expect_hello(http, studio());  // the lane goes on with a new connection
    }
}

// curl judges a kept connection's age on its own clock, which no test can move: the idle
// time is really spent. curl counts it in whole seconds and retires a connection idle for
// longer than its lifetime, so each row's idle time is a lower bound with room on its side.
TEST_F(ConnectionReuse, IdleConnectionIsRetiredAfterItsLifetime) {
    const struct {
        std::chrono::seconds lifetime;
        std::chrono::milliseconds idle;
        bool reused;
        const char* why;
    } cases[] = {
        {90s, 1100ms, true, "idle for over a second, well within the launcher's lifetime"},
        {1s, 2200ms, false, "idle for two whole seconds, past a lifetime of one"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        ASSERT_TRUE(studio().reset().ok());
        ClientConfig settings = config();
        settings.idle_connection_lifetime = row.lifetime;
        const HttpClient http = client(settings);
        expect_hello(http, studio());
        std::this_thread::sleep_for(row.idle);
        expect_hello(http, studio());
        const auto seen = requests();
        ASSERT_EQ(seen.size(), 2u) << log_text();
        EXPECT_EQ(seen[0]["connection"] == seen[1]["connection"], row.reused) << log_text();
    }
}

TEST_F(ConnectionReuse, KeptConnectionsAreNotInheritedByStartedPrograms) {
    const HttpClient http = client();
    expect_hello(http, studio());  // leaves an idle connection open
    int network_sockets = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::stoi(entry.path().filename().string());
        int domain = 0;
        socklen_t size = sizeof domain;
        if (::getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &size) != 0) continue;
        if (domain != AF_INET && domain != AF_INET6) continue;
        ++network_sockets;
        EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC) << "socket " << fd << " would leak into a started game";
    }
    EXPECT_GE(network_sockets, 1) << "the idle connection should still be open";
}

}  // namespace
}  // namespace qm::http::testing
