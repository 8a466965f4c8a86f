#include "sync/file_stamp.h"

#include "platform/path_text.h"

namespace qm::sync {

std::uint64_t mtime_nanos(const struct timespec& time) {
    if (time.tv_sec < 0) return 0;
    return static_cast<std::uint64_t>(time.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(time.tv_nsec);
}

FileStamp stamp_of(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_size), mtime_nanos(st.st_mtim)};
}

FileFacts file_facts(const std::filesystem::path& path) {
    struct stat st;
    if (has_nul(path.native()) || ::stat(path.c_str(), &st) != 0) return {};
    const FileKind kind = S_ISREG(st.st_mode) ? FileKind::Regular : S_ISDIR(st.st_mode) ? FileKind::Folder : FileKind::Other;
    return {kind, stamp_of(st)};
}

}  // namespace qm::sync
