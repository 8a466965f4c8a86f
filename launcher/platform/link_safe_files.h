// Writes and deletes inside a folder that never follow a link below it: a link there may
// lead anywhere on the disk, and the launcher changes only its own files. `top` is the
// folder (itself perhaps reached through a link); `relative` lies below it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "base/result.h"

namespace qm {

// Answers whether a thing standing in the way may be removed, given its '/'-separated path
// below the top folder.
using MayRemove = std::function<bool(const std::string& relative)>;

// Makes every folder from the top folder down to `relative` a real folder. A missing one is
// created; a file or link in the way is removed (the link itself) when `may_remove` allows,
// otherwise the error is "Not a directory".
Result<void> make_real_folders(const std::filesystem::path& top, const std::filesystem::path& relative,
                               const MayRemove& may_remove);

// True when every folder between the top folder and the path is a real folder, so a
// change at the path stays inside the top folder.
bool lies_in_real_folders(const std::filesystem::path& top, const std::filesystem::path& relative);

// Removes a file and then the folders it leaves empty, up to the top folder or to `keep`
// (a folder above the file, itself not removed); failures end the climb silently. The climb
// starts at the deepest of the file's folders that still exists, so one cut short by a kill
// is finished by the next. Nothing happens when a link or file stands among the folders.
void remove_with_empty_parents(const std::filesystem::path& top, const std::filesystem::path& relative,
                               const std::filesystem::path& keep = {});

// Copies `from` into a new file `to`, never through a link; the copy is not flushed.
Result<void> copy_file_unflushed(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace qm
