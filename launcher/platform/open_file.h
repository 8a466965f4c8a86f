// Opening files to read or to write their bytes. The descriptor goes to a UniqueFd, for
// read_some and write_all.
#pragma once

#include <filesystem>

#include "base/result.h"
#include "platform/unique_fd.h"

namespace qm {

// Opens the file to read it from its start; a link at the path is followed. The error is the
// system's text.
Result<UniqueFd> open_for_reading(const std::filesystem::path& file);

// What opening a file to write leaves of the bytes it already holds.
enum class Written {
    FromStart,     // kept; writes overwrite them from the start
    FromEmpty,     // dropped
    AfterThem,     // kept; every write goes after the last byte
};

// Opens the file to write, created (mode 0644 less the umask) when it is not there. A link at
// the path is never followed: it makes the open fail. The error is the system's text.
Result<UniqueFd> open_for_writing(const std::filesystem::path& file, Written written);

}  // namespace qm
