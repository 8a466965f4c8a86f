// The same downloads from nginx, a real file server: its own 206 and 416 answers, a 200 to a
// range request under "max_ranges 0", and slow transfers under "limit_rate".
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "sync_harness.h"
#include "support/watchdog.h"

// posix_spawn takes the environment as an argument, and POSIX leaves it to the program to declare
// environ; nginx gets the test's own.
extern char** environ;

namespace qm::sync::testing {
namespace {

using namespace std::chrono_literals;
using qm::testing::Watchdog;

// A port that was free a moment ago; nginx cannot be told to pick one itself.
int free_port() {
    // The address starts zeroed, so bind asks for port 0 and the kernel picks a free one, which
    // getsockname then writes back into the same struct. The socket is closed before returning, so
    // another program may take the port before nginx does; the constructor of Nginx answers that
    // by trying again with a new port.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Each option becomes one line of the server block, or no line at all when it keeps its default.
struct NginxOptions {
    bool ranges = true;          // false: "max_ranges 0", a 200 to every range request
    std::string limit_rate = "";  // e.g. "200k"
};

// Runs one nginx as a child process for the life of the object, with its configuration, logs and
// served files all below dir. The constructor reports failure only through running(), so a test
// asserts that before it uses url() or root().
class Nginx {
public:
    Nginx(const std::filesystem::path& dir, NginxOptions options) : dir_(dir) {
        std::filesystem::create_directories(dir / "root");
        std::filesystem::create_directories(dir / "temp");
        // pid_ stays -1 until a server has answered, which is what keeps the loop going. Each try
        // picks a new port and writes the configuration anew, since the port stands in it.
        for (int tries = 0; tries < 5 && pid_ < 0; ++tries) {
            port_ = free_port();
            // With "daemon off" and "master_process off" the spawned process is itself the server,
            // so its pid is the one to wait for and to stop. The log format gives status, quoted
            // Range header and path; nginx writes "-" for a header the request did not send, hence
            // lines such as 200 "-" /files/... for a whole download. The temporary stream is
            // closed at the end of the statement, so the file is complete before nginx reads it.
            std::ofstream(dir / "nginx.conf")
                << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
                << "error_log " << (dir / "error.log").string() << ";\npid " << (dir / "nginx.pid").string() << ";\n"
                << "events { worker_connections 64; }\nhttp {\n"
                << "  log_format sync '$status \"$http_range\" $uri';\n"
                << "  access_log " << (dir / "access.log").string() << " sync;\n"
                << "  client_body_temp_path " << (dir / "temp").string() << ";\n"
                << "  proxy_temp_path " << (dir / "temp").string() << ";\n"
                << "  fastcgi_temp_path " << (dir / "temp").string() << ";\n"
                << "  uwsgi_temp_path " << (dir / "temp").string() << ";\n"
                << "  scgi_temp_path " << (dir / "temp").string() << ";\n"
                << "  default_type application/octet-stream;\n"
                << "  server {\n    listen 127.0.0.1:" << port_ << ";\n    root " << (dir / "root").string() << ";\n"
                << (options.ranges ? "" : "    max_ranges 0;\n")
                << (options.limit_rate.empty() ? "" : "    limit_rate " + options.limit_rate + ";\n")
                << "  }\n}\n";
            std::vector<std::string> args = {QM_NGINX_EXECUTABLE, "-p", dir.string(), "-c", (dir / "nginx.conf").string()};
            // argv holds pointers into the strings of args, so args must stay alive and unchanged
            // until posix_spawn returns. The list must end in a null pointer.
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            pid_t pid = -1;
            if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) continue;
            // When the wait fails the child has already ended and been reaped there, so its pid is
            // dropped and the destructor has nothing to stop.
            if (wait_listening(pid)) pid_ = pid;
        }
    }
    ~Nginx() {
        // Without this return, kill would get -1, which signals every process the user may signal.
        // After SIGTERM the waitpid blocks until nginx is gone, so a following test or row can
        // delete the folder and start another server.
        if (pid_ < 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    bool running() const { return pid_ > 0; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::filesystem::path root() const { return dir_ / "root"; }
    // "206 "bytes=1000-" /files/..." per request, oldest first.
    // nginx logs a request once it has sent the answer, which may be just after the client
    // has read it: a caller that knows how many lines are due waits for them, and the test's
    // watchdog ends a wait for lines that never come.
    std::vector<std::string> log(std::size_t due = 0) const {
        std::vector<std::string> lines;
        while (true) {
            // The whole file is read again in each round, so lines never pile up from earlier
            // rounds. The result may hold more than due lines: a request too many that is already
            // logged makes an exact comparison fail. With due at 0 the first reading is returned,
            // even if empty.
            lines.clear();
            std::ifstream in(dir_ / "access.log");
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            if (lines.size() >= due) return lines;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

private:
    // Until nginx answers on its port, or has ended: when another program took the port
    // first, nginx cannot listen and stops.
    bool wait_listening(pid_t pid) const {
        while (true) {
            // Each attempt needs a new socket, because POSIX leaves the state of a socket
            // unspecified after a failed connect.
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(port_));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            ::close(fd);
            if (up) return true;
            // With WNOHANG, waitpid returns 0 while the child still runs and its pid once it has
            // ended, which also reaps it.
            if (::waitpid(pid, nullptr, WNOHANG) == pid) return false;
            std::this_thread::sleep_for(10ms);
        }
    }

    std::filesystem::path dir_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// Pseudo-random bytes from a xorshift generator with a fixed seed: the same size gives the same
// content in each run. Because the bytes do not simply repeat, a resume that joins at a wrong
// offset changes the checksum, which a file of equal bytes would hide. The seed must not be 0,
// since xorshift never leaves that state.
std::string filler(std::size_t size) {
    std::string out(size, '\0');
    std::uint32_t x = 2463534242u;
    for (auto& c : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x & 0xff);
    }
    return out;
}

class NginxSync : public SyncTest {
protected:
    // Serves one release of one file; the manifest may state another size than the file's.
    json serve(Nginx& nginx, const std::string& content, std::optional<std::uint64_t> stated_size = {}) {
        // Only the file's "size" takes the stated value; "totalSize" and the checksum come from
        // the real content.
        const json manifest = {{"gameId", "quill-test"},
                               {"version", "1.0"},
                               {"executable", "data/f.bin"},
                               {"totalSize", content.size()},
                               {"files", {{{"path", "data/f.bin"},
                                           {"size", stated_size.value_or(content.size())},
                                           {"sha256", sha256_hex(content)}}}}};
        // nginx serves plain files here, so the manifest lies under root at the very path the
        // launcher requests. The settings must be pointed at each new Nginx, whose port differs
        // from the last one's.
        write_all(nginx.root() / "api/games/quill-test/manifest", manifest.dump());
        write_all(nginx.root() / "files/quill-test/1.0/data/f.bin", content);
        app->settings.with([&](Settings& s) { s.server_url = nginx.url(); });
        return manifest;
    }
    // The partial file is named after the checksum in the manifest, so a test can plant or measure
    // it only once serve() has returned that manifest.
    std::filesystem::path part(const json& manifest) {
        return staging("quill-test") / (manifest["files"][0]["sha256"].get<std::string>() + ".part");
    }
    static std::string lines(const std::vector<std::string>& log) {
        std::string out;
        for (const auto& l : log) out += l + "\n";
        return out;
    }
};

TEST_F(NginxSync, ResumesWithRealRangeAnswers) {
    // Large files take another road: hashed on a second thread, written back as they come.
    constexpr std::size_t kLarge = 20'000'000;
    const std::string file = "/files/quill-test/1.0/data/f.bin";
    const std::string manifest_line = "200 \"-\" /api/games/quill-test/manifest";
    // log is the exact list of requests nginx must have answered, in order, the manifest first.
    // The number in each range header is the size of the partial file: 1000 bytes kept ask for
    // "bytes=1000-".
    struct Row {
        const char* why;
        bool ranges;
        std::size_t size;
        std::size_t kept;
        bool damaged;  // the partial file's bytes differ from the release's
        std::vector<std::string> log;
    };
    const Row rows[] = {
        {"a 206 appends to the partial file", true, 300'000, 1000, false,
         {manifest_line, "206 \"bytes=1000-\" " + file}},
        {"a 200 to the range request starts the file again", false, 300'000, 1000, false,
         {manifest_line, "200 \"bytes=1000-\" " + file}},
        {"a large file resumed", true, kLarge, 9'000'000, false,
         {manifest_line, "206 \"bytes=9000000-\" " + file}},
        {"a large file started again", false, kLarge, 9'000'000, false,
         {manifest_line, "200 \"bytes=9000000-\" " + file}},
        {"a damaged large partial file fails the checksum and comes again whole", true, kLarge, 9'000'000, true,
         {manifest_line, "206 \"bytes=9000000-\" " + file, "200 \"-\" " + file}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        Watchdog watchdog(row.why);
        // Without this the file installed by the previous row would still be there. Removing the
        // nginx folder empties the access log too; the previous row's server has already stopped,
        // as it ended with its loop body.
        std::filesystem::remove_all(install_dir / "quill-test");
        std::filesystem::remove_all(root / "nginx");
        Nginx nginx(root / "nginx", {.ranges = row.ranges});
        ASSERT_TRUE(nginx.running()) << read_all(root / "nginx" / "error.log");
        const std::string content = filler(row.size);
        const auto manifest = serve(nginx, content);
        std::string kept = content.substr(0, row.kept);
        // Flips one bit at byte 4,500,000. The length stays the same, so the range request still
        // starts at 9,000,000 and only the checksum of the finished file can tell.
        if (row.damaged) kept[row.kept / 2] ^= 1;
        write_all(part(manifest), kept);
        const auto done = sync("quill-test");
        ASSERT_EQ(done["phase"], "done") << done.dump() << lines(nginx.log());
        // Compared inside EXPECT_TRUE so that a failure does not print up to 20 MB of bytes twice.
        EXPECT_TRUE(read_all(game_dir("quill-test") / "data/f.bin") == content);
        EXPECT_EQ(nginx.log(row.log.size()), row.log);
    }
}

// Four attempts, followed through the log: 5,500 bytes kept give a 416 and the partial file goes;
// the whole file is asked for and ends after 5,000 of 6,000 bytes; those 5,000 are kept, and
// asking from 5000, one past the last byte, gives a 416 again; the fourth attempt ends early like
// the second, and its reason is the one shown.
TEST_F(NginxSync, A416RemovesThePartialFileAndTheFourthReasonIsShown) {
    Watchdog watchdog("A416RemovesThePartialFileAndTheFourthReasonIsShown");
    Nginx nginx(root / "nginx", {});
    ASSERT_TRUE(nginx.running()) << read_all(root / "nginx" / "error.log");
    // The server holds 5,000 bytes of a file the manifest calls 6,000 bytes long.
    const std::string content = filler(5000);
    const auto manifest = serve(nginx, content, 6000);
    // 5,500 bytes lie past the server's 5,000 but below the stated 6,000, so by the manifest there
    // is still a rest to ask for.
    write_all(part(manifest), content + std::string(500, 'z'));
    const auto last = sync("quill-test");
    EXPECT_EQ(last["message"], "Could not download \"data/f.bin\": the connection closed early") << lines(nginx.log());
    const std::vector<std::string> expected = {
        "200 \"-\" /api/games/quill-test/manifest",
        "416 \"bytes=5500-\" /files/quill-test/1.0/data/f.bin",
        "200 \"-\" /files/quill-test/1.0/data/f.bin",
        "416 \"bytes=5000-\" /files/quill-test/1.0/data/f.bin",
        "200 \"-\" /files/quill-test/1.0/data/f.bin",
    };
    EXPECT_EQ(nginx.log(expected.size()), expected);
    std::vector<int> waited;
    for (auto w : waits) waited.push_back(static_cast<int>(w.count()));
    // Three waits lie between four attempts, each longer than the one before; none follows the
    // last.
    EXPECT_EQ(waited, (std::vector<int>{1000, 2000, 3000}));
    EXPECT_EQ(std::filesystem::file_size(part(manifest)), 5000u) << "an early end keeps what came";
}

TEST_F(NginxSync, SlowTransferPausedAndResumed) {
    Watchdog watchdog("SlowTransferPausedAndResumed");
    // nginx counts limit_rate in bytes per second, so 2,000,000 bytes take about five seconds,
    // long enough for the pause to land in the middle.
    Nginx nginx(root / "nginx", {.limit_rate = "400k"});
    ASSERT_TRUE(nginx.running()) << read_all(root / "nginx" / "error.log");
    const std::string content = filler(2'000'000);
    const auto manifest = serve(nginx, content);
    // Set before start(), or the first progress event could pass before anything listens for it.
    stop_at_first_download_progress([this] { ASSERT_TRUE(commands.pause_sync(*app, "quill-test").ok()); });
    start("quill-test");
    ASSERT_EQ(events.wait_final("quill-test")["phase"], "paused");
    // Measured after the final "paused" event and before the next sync, which appends to this
    // file; it is the offset the resumed request must carry. A size of 0 would leave nothing to
    // resume, hence the assertion.
    const auto kept = std::filesystem::file_size(part(manifest));
    ASSERT_GT(kept, 0u);
    const auto done = sync("quill-test");
    ASSERT_EQ(done["phase"], "done") << done.dump() << lines(nginx.log());
    // Two syncs of two requests each, manifest then file, make four lines; the last is the resumed
    // download.
    EXPECT_EQ(nginx.log(4).back(), "206 \"bytes=" + std::to_string(kept) + "-\" /files/quill-test/1.0/data/f.bin");
    EXPECT_EQ(read_all(game_dir("quill-test") / "data/f.bin"), content);
}

}  // namespace
}  // namespace qm::sync::testing
