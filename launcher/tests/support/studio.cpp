/*
 * Runs a server as a child process and talks to it in two ways: the pipe on its standard output,
 * read for one line of JSON with its ports and the path of its authority file, and HTTPS requests
 * after that. start() returns a studio only once that line is read and the client in `control_` is
 * built, so the control calls need no check of it. stop() gives up `pid_` first, so a later call,
 * such as the destructor's, does nothing.
 */
#include "support/studio.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

extern char** environ;

namespace qm::testing {

using http::ClientConfig;
using http::HttpClient;
using http::Method;
using http::Request;
using http::launcher_client_config;

namespace {

using namespace std::chrono_literals;

// Limits that catch a studio that is stuck, not one that is slow on a busy machine: making an
// authority and a certificate takes a few openssl runs.
constexpr auto kStartLimit = 120s;
// The error messages below spell out 120 s and 60 s, so they change together with these limits.
constexpr auto kStopLimit = 60s;

Result<std::string> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return make_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

Result<std::unique_ptr<Studio>> Studio::start(std::optional<std::filesystem::path> state) {
    std::unique_ptr<Studio> studio(new Studio());
    if (state) {
        studio->state_ = *state;
    } else {
        // mkdtemp writes the name it picked over the X's in place, so `pattern` must be writable
        // and holds the real path afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-studio-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return make_error("cannot make a state folder");
        studio->state_ = pattern;
        studio->owns_state_ = true;
    }

    int out[2];
    // Both ends close on exec; the dup2 onto descriptor 1 gives the child a copy without that
    // flag. The parent must close its own write end after the spawn, or a child that dies early
    // would never show as end of file in read_announcement().
    if (::pipe2(out, O_CLOEXEC) != 0) return make_error("cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // Port 0 lets the system pick a free port, which is why the real ones are read from the
    // announcement.
    std::vector<std::string> args = {QM_NODE_EXECUTABLE, QM_STUDIO_SERVER, "--port", "0", "--http-port", "0",
                                     "--proxy-port", "0", "--state", studio->state_.string()};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int spawned = ::posix_spawn(&studio->pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    studio->stdout_fd_ = out[0];
    if (spawned != 0) {
        // posix_spawn returns the error number itself and leaves the pid unspecified on failure;
        // -1 keeps stop() from signalling some other process.
        studio->pid_ = -1;
        return make_error(std::string("cannot start node: ") + std::strerror(spawned));
    }
    // On failure the unique_ptr goes, and its destructor stops the child and removes a folder made
    // here.
    QM_TRY_VOID(studio->read_announcement());
    return studio;
}

Result<void> Studio::read_announcement() {
    std::string line;
    // One read may bring only part of the line, so pieces are joined until a newline comes; the
    // 120 s count afresh for each poll.
    while (line.find('\n') == std::string::npos) {
        pollfd ready{stdout_fd_, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(std::chrono::milliseconds(kStartLimit).count()));
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0) return make_error("the studio wrote nothing for 120 s instead of announcing its port");
        char buffer[512];
        const ssize_t got = ::read(stdout_fd_, buffer, sizeof buffer);
        if (got <= 0) return make_error("the studio ended before announcing its port; see its standard error");
        line.append(buffer, static_cast<size_t>(got));
    }
    const auto announcement = nlohmann::json::parse(line.substr(0, line.find('\n')), nullptr, false);
    if (!announcement.is_object()) return make_error("the studio's first line is not JSON: " + line);
    port_ = announcement.at("port").get<int>();
    http_port_ = announcement.at("httpPort").get<int>();
    proxy_port_ = announcement.at("proxyPort").get<int>();
    QM_TRY(authority_pem_, read_file(announcement.at("ca").get<std::string>()));

    ClientConfig config = launcher_client_config();
    config.root_certificates = authority_pem_;
    QM_TRY(auto client, HttpClient::create(std::move(config)));
    control_.emplace(std::move(client));
    return {};
}

Result<void> Studio::stop() {
    if (pid_ < 0) return {};
    const pid_t pid = std::exchange(pid_, -1);
    // Readable once the process has ended; it is our child, so it stays until reaped.
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    ::kill(pid, SIGTERM);
    // Stays 1 when no pidfd could be opened: the wait below then has no time limit. Only a poll
    // that timed out gives 0.
    int polled = 1;
    if (ended >= 0) {
        pollfd ready{ended, POLLIN, 0};
        do polled = ::poll(&ready, 1, static_cast<int>(std::chrono::milliseconds(kStopLimit).count()));
        while (polled < 0 && errno == EINTR);
        ::close(ended);
    }
    int status = 0;
    if (polled == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return make_error("the studio did not stop within 60 s of SIGTERM");
    }
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // An exit with code 1 gives the wait status 256, a death by an unhandled SIGTERM gives 15;
    // both count as failures.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return make_error("the studio did not end cleanly on SIGTERM (wait status " + std::to_string(status) + ")");
    return {};
}

Studio::~Studio() {
    (void)stop();
    if (stdout_fd_ >= 0) ::close(stdout_fd_);
    std::error_code ignored;
    // The child is stopped before its folder goes, so it cannot write there during the removal. A
    // folder passed in by the caller stays.
    if (owns_state_) std::filesystem::remove_all(state_, ignored);
}

std::string Studio::url(std::string_view path_and_query) const {
    return "https://localhost:" + std::to_string(port_) + std::string(path_and_query);
}

std::string Studio::http_url(std::string_view path_and_query) const {
    return "http://localhost:" + std::to_string(http_port_) + std::string(path_and_query);
}

std::string Studio::proxy_address() const { return "http://127.0.0.1:" + std::to_string(proxy_port_); }

Result<nlohmann::json> Studio::control(Method method, std::string_view path, std::string body) const {
    Request request{.method = method, .url = url(path), .body = std::move(body)};
    request.headers.push_back({"Content-Type", "application/json"});
    QM_TRY(auto answer, control_->fetch(std::move(request), 64 << 20));
    auto json = nlohmann::json::parse(answer.body, nullptr, false);
    // Checked before the JSON, so that an error answer in plain text still shows its status and
    // body.
    if (answer.status != 200) return make_error(std::string(path) + " answered " + std::to_string(answer.status) + ": " + answer.body);
    if (json.is_discarded()) return make_error(std::string(path) + " answered something other than JSON");
    return json;
}

Result<void> Studio::reset() const {
    QM_TRY_VOID(control(Method::Post, "/__control/reset", "{}"));
    return {};
}

Result<void> Studio::fault(const nlohmann::json& script) const {
    QM_TRY_VOID(control(Method::Post, "/__control/fault", script.dump()));
    return {};
}

Result<void> Studio::unstall() const {
    QM_TRY_VOID(control(Method::Post, "/__control/unstall", "{}"));
    return {};
}

Result<nlohmann::json> Studio::log() const {
    QM_TRY(auto answer, control(Method::Get, "/__control/log", ""));
    return answer.at("entries");
}

// A failure to read the log comes back as text too, so the result can go straight into an
// assertion message.
std::string Studio::log_text() const {
    auto entries = log();
    if (!entries) return "\n(the studio's log could not be read: " + entries.error().message + ")";
    return "\nthe studio's request log:\n" + entries->dump(2);
}

}  // namespace qm::testing
