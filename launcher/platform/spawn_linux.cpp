/*
 * Starts a program through two forks and learns over a close-on-exec pipe whether execve
 * succeeded. The path, the argument and environment strings and their pointer arrays are built
 * before the first fork, because a forked child may not allocate. The grandchild either becomes
 * the program or writes a StartFailure to the pipe. The parent reaps the middle child and then
 * reads: end of file means that the program runs, a full record carries the errno of the step that
 * failed.
 */
#include "platform/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/os_error.h"
#include "platform/unique_fd.h"

extern char** environ;

namespace qm::platform {

namespace {

// What the grandchild writes to the parent when it cannot become the program.
struct StartFailure {
    enum Stage : int { Fork, WorkingDir, Exec } stage;
    // The errno left by the call that failed; the parent turns it into the error text.
    int error;
};

// The system calls take C strings, so a text with a NUL inside would silently be cut short there.
bool has_nul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// A name with a slash skips the search, and execve itself finds out whether it can run. A bare
// name is tried in each PATH folder in turn, and the first match wins.
Result<std::string> find_program(const std::filesystem::path& program) {
    const std::string& name = program.native();
    if (name.empty() || has_nul(name)) return make_error("the program has no valid name");
    if (name.find('/') != std::string::npos) return name;
    const char* search = std::getenv("PATH");
    std::string_view dirs = search != nullptr ? search : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        auto colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        // An empty PATH entry stands for the current folder: ":/usr/bin" and "tool" give "./tool",
        // then "/usr/bin/tool".
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        struct stat info {};
        // Folders carry execute bits too, so access alone would accept a folder of that name.
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        // Must come before the step below: npos + 1 wraps to 0, which would try the last entry
        // forever.
        if (colon == std::string_view::npos) break;
        dirs.remove_prefix(colon + 1);
    }
    return os_error(ENOENT);
}

// The result reaches only the new program; find_program searches the launcher's own PATH, even if
// the request sets another.
Result<std::vector<std::string>> environment_for(const SpawnRequest& request) {
    std::vector<std::string> entries;
    for (const auto& [name, value] : request.extra_environment) {
        // The first "=" ends the name in an entry, so the name "A=B" with the value "c" would be
        // read as A set to "B=c".
        if (name.empty() || name.find('=') != std::string::npos || has_nul(name) || has_nul(value))
            return make_error("invalid environment variable");
    }
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string_view text(*entry);
        std::string_view name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const auto& extra : request.extra_environment) replaced = replaced || extra.first == name;
        if (!replaced) entries.emplace_back(text);
    }
    for (const auto& [name, value] : request.extra_environment) entries.push_back(name + "=" + value);
    return entries;
}

// The pointers hold only while `texts` lives unchanged. The closing null is how execve finds the
// end of the list.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Takes errno before write can change it. The small record goes into the pipe in one piece. _exit
// skips the exit handlers and stdio buffers copied from the launcher, which must not run or be
// flushed a second time.
[[noreturn]] void report_and_exit(int report_fd, StartFailure::Stage stage) {
    StartFailure failure{stage, errno};
    ssize_t ignored = write(report_fd, &failure, sizeof failure);
    (void)ignored;
    _exit(127);
}

// Runs in the forked child, where only async-signal-safe calls are allowed.
[[noreturn]] void become_program(int report_fd, const char* path, char** argv, char** envp, const char* dir) {
    // The program must not inherit the launcher's blocked or ignored signals.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        if (signal_number != SIGKILL && signal_number != SIGSTOP) ::signal(signal_number, SIG_DFL);
    }
    // Its own session, so it is not bound to the launcher's terminal.
    setsid();
    if (dir != nullptr && chdir(dir) != 0) report_and_exit(report_fd, StartFailure::WorkingDir);
    // The launcher's descriptors (sockets, files) stay with the launcher.
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    // close_range only marked the descriptors, so report_fd still works if execve fails. On
    // success execve closes it and does not return.
    execve(path, argv, envp);
    report_and_exit(report_fd, StartFailure::Exec);
}

}  // namespace

Result<void> spawn_detached(const SpawnRequest& request) {
    QM_TRY(std::string path, find_program(request.program));
    const std::string& dir = request.working_dir.native();
    if (has_nul(dir)) return make_error("invalid working folder");
    // The program sees its name as requested, not the path found: "tool" stays "tool" when
    // /usr/bin/tool runs.
    std::vector<std::string> argument_texts{request.program.native()};
    for (const auto& argument : request.arguments) {
        if (has_nul(argument)) return make_error("invalid argument");
        argument_texts.push_back(argument);
    }
    QM_TRY(std::vector<std::string> environment_texts, environment_for(request));
    std::vector<char*> argv = pointers_to(argument_texts);
    std::vector<char*> envp = pointers_to(environment_texts);

    int report[2];
    // The flag is set as the pipe is made, so a program started by another thread at this moment
    // cannot inherit the write end and hold up the read below.
    if (pipe2(report, O_CLOEXEC) != 0) return os_error(errno);
    UniqueFd reader(report[0]);
    UniqueFd writer(report[1]);

    // Fork twice: the short-lived middle child is reaped here at once, and the program is
    // left to init, so the launcher never has to wait for it.
    pid_t middle = fork();
    if (middle < 0) return os_error(errno);
    if (middle == 0) {
        reader.reset();
        // Unlike fork, _Fork runs no atfork handlers and is async-signal-safe, as this child
        // requires.
        pid_t program = _Fork();
        if (program < 0) report_and_exit(writer.get(), StartFailure::Fork);
        if (program > 0) _exit(0);
        become_program(writer.get(), path.c_str(), argv.data(), envp.data(), dir.empty() ? nullptr : dir.c_str());
    }
    // The parent's own write end must be closed before the read, or end of file would never come.
    writer.reset();
    while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }

    // The pipe closes without a word when execve succeeds.
    StartFailure failure{};
    const auto got = read_some(reader.get(), &failure, sizeof failure);
    if (!got.ok() || *got == 0) return {};
    if (*got != sizeof failure) return make_error("the program did not report how it started");
    return os_error(failure.error);
}

}  // namespace qm::platform
