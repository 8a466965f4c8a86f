// The one writer of the launcher's JSON files: pretty text, written durably.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/folder_write_lock.h"
#include "platform/result.h"

namespace qm::json {

// Two-space indentation, a line feed before each member, no final line break; {} when empty.
std::string pretty(const nlohmann::ordered_json& value);
// A string as pretty() writes it, quotes included, for a writer that makes such text itself.
void append_quoted(std::string& out, std::string_view text);

// pretty() of the value, written with write_text_atomic.
Result<void> write_json_atomic(const std::filesystem::path& target, const nlohmann::ordered_json& value);
// The same for a caller that already holds the lock of the target's folder.
Result<void> write_json_locked(const FolderWriteLock& lock, const std::filesystem::path& target,
                               const nlohmann::ordered_json& value);

}  // namespace qm::json
