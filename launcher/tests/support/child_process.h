// A child process for tests of what one process sees of another: it may take a file's lock,
// tells the test when it is ready, and ends when the test lets it go.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

namespace qm::testing {

class ChildProcess {
public:
    // With a file, the child holds an exclusive lock on it (flock) from before it is ready until
    // it ends; the child does only async-signal-safe work.
    explicit ChildProcess(const std::string& locked_file = {}) {
        int ready[2], hold[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(hold, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "cannot make the pipes of a child process";
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only the parent's ends of the pipes stay open there, so that its close is seen.
            ::close(ready[0]);
            ::close(hold[1]);
            char byte = 0;
            if (!locked_file.empty()) {
                const int fd = ::open(locked_file.c_str(), O_RDWR | O_CREAT, 0600);
                if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) _exit(2);
            }
            if (::write(ready[1], &byte, 1) != 1) _exit(3);
            while (::read(hold[0], &byte, 1) > 0) {
            }
            _exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        hold_ = hold[1];
        char byte = 0;
        if (pid_ < 0 || ::read(ready[0], &byte, 1) != 1) ADD_FAILURE() << "the child process did not get ready";
        ::close(ready[0]);
    }
    ~ChildProcess() { end(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Still its id once it has ended and been reaped.
    int pid() const { return pid_; }
    // Lets the child end, without waiting for it.
    void let_go() {
        if (hold_ >= 0) ::close(hold_);
        hold_ = -1;
    }
    // Lets it end and reaps it.
    void end() {
        let_go();
        if (pid_ > 0 && !reaped_) ::waitpid(pid_, nullptr, 0);
        reaped_ = true;
    }

private:
    int pid_ = -1;
    int hold_ = -1;
    bool reaped_ = false;
};

}  // namespace qm::testing
