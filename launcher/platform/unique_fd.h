// One owner for an open file descriptor, and reads and writes that go on after a signal
// interrupts them.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

#include "base/result.h"

namespace qm {

// Closes the descriptor it owns when it goes; -1 owns nothing.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    // Closes what it owns, then owns `fd`.
    void reset(int fd = -1);
    // Closes now, for the caller that must know: a late write error of the file system may
    // show only when the file is closed.
    Result<void> close();

private:
    int fd_ = -1;
};

// One read(2): the count read, 0 at the end.
Result<std::size_t> read_some(int fd, void* buffer, std::size_t size);
// Writes every byte.
Result<void> write_all(int fd, std::string_view bytes);

}  // namespace qm
