#include "sync/file_stamp.h"

#include <fcntl.h>

#include <climits>
#include <string_view>

#include "platform/path_text.h"

namespace qm::sync {

std::uint64_t mtime_nanos(const struct timespec& time) {
    if (time.tv_sec < 0) return 0;
    return static_cast<std::uint64_t>(time.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(time.tv_nsec);
}

FileStamp stamp_of(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_size), mtime_nanos(st.st_mtim)};
}

namespace {

FileFacts facts_of(const struct stat& st) {
    const FileKind kind = S_ISREG(st.st_mode) ? FileKind::Regular : S_ISDIR(st.st_mode) ? FileKind::Folder : FileKind::Other;
    return {kind, stamp_of(st)};
}

}  // namespace

FileFacts file_facts(const std::filesystem::path& path) {
    struct stat st;
    if (has_nul(path.native()) || ::stat(path.c_str(), &st) != 0) return {};
    return facts_of(st);
}

FileFacts FolderFacts::of(const std::string& text) {
    const auto slash = text.rfind('/');
    // Whole-path limits (a path too long for the system) must fail as they do for stat.
    if (slash == std::string::npos || slash == 0 || slash + 1 == text.size() || text.size() >= PATH_MAX ||
        has_nul(text))
        return file_facts(text);
    const std::string_view folder(text.data(), slash);
    if (!opened_ || folder != folder_) {
        fd_.reset();
        folder_.assign(folder);
        // Only a handle for looking up names: it needs no read right on the folder, as stat does not.
        fd_.reset(::open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        opened_ = true;
    }
    if (!fd_.valid()) return file_facts(text);
    struct stat st;
    if (::fstatat(fd_.get(), text.c_str() + slash + 1, &st, 0) != 0) return {};
    return facts_of(st);
}

}  // namespace qm::sync
