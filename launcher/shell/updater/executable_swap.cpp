#include "shell/updater/executable_swap.h"

#include <utility>

#include "platform/durable_write.h"

namespace qm::shell {

Result<void> replace_executable(const std::filesystem::path& target, std::string_view bytes) {
    using std::filesystem::perms;
    // Executable only once every byte of the checked download is on the disk; a failed write
    // leaves nothing beside the launcher.
    const WriteOptions program{.perms = perms::owner_all | perms::group_read | perms::group_exec |
                                        perms::others_read | perms::others_exec,
                               .on_failure = Leftover::Remove};
    auto placed = write_text_atomic(target, bytes, program);
    if (!placed.ok()) {
        Error error = placed.error();
        error.message = "Could not put the update in place: " + error.message;
        return error;
    }
    return {};
}

}  // namespace qm::shell
