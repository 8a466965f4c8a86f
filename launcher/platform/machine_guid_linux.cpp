/*
 * Tries the candidate files in order and returns the text of the first that opens, read under a
 * size limit and then made valid UTF-8. Only a failure to open moves on to the next file; a read
 * error or an oversized file ends the search.
 */
#include "platform/machine_guid.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/os_error.h"
#include "platform/path_text.h"
#include "platform/unique_fd.h"

namespace qm::platform {

namespace {

// The id is 32 hexadecimal digits; anything far larger is not an id.
constexpr std::size_t kMaxIdBytes = 64 * 1024;

Result<std::string> read_bounded(int fd) {
    std::string text;
    char buffer[4096];
    while (true) {
        QM_TRY(const std::size_t got, read_some(fd, buffer, sizeof buffer));
        if (got == 0) return text;
        // Checked before appending, so `text` never outgrows the limit: 65536 bytes pass, one more
        // fails.
        if (text.size() + got > kMaxIdBytes) return make_error("the machine id is too long");
        text.append(buffer, got);
    }
}

}  // namespace

std::vector<std::filesystem::path> default_machine_id_files() {
    return {"/etc/machine-id", "/var/lib/dbus/machine-id"};
}

Result<std::string> read_machine_guid(std::span<const std::filesystem::path> files) {
    // Returned as it stands when `files` is empty; otherwise the latest open failure replaces it.
    Error last = make_error("no machine id file");
    for (const auto& file : files) {
        QM_TRY_VOID(refuse_nul(file));
        UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
        if (!fd.valid()) {
            last = os_error(errno);
            continue;
        }
        QM_TRY(std::string raw, read_bounded(fd.get()));
        while (!raw.empty() && raw.back() == '\0') raw.pop_back();
        return lossy_utf8(raw);
    }
    return last;
}

}  // namespace qm::platform
