/*
 * Computes a file's checksum and keeps the record of files found good. hash_file takes the file's
 * stamp before the first read and again after the last, so its result also says whether the file
 * changed meanwhile. record_verified stores a checksum with the stamp the file has at the time of
 * the call.
 */
#include "sync/file_hash.h"

#include <vector>

#include "base/ascii_case.h"
#include "platform/file_status.h"
#include "platform/open_file.h"
#include "platform/path_text.h"
#include "platform/unique_fd.h"
#include "sync/control_check.h"

namespace qm::sync {

std::variant<HashedFile, Error, SyncError> hash_file(const std::filesystem::path& path, const SyncControl& control,
                                                      ProgressReporter& reporter) {
    // The system takes a path as a C string, which would end at the NUL and name another file.
    if (has_nul(path.native())) return make_error("the path contains a NUL character");
    QM_TRY(const UniqueFd file, open_for_reading(path));
    QM_TRY(const FileStatus before, file_status(file));

    Sha256 sha;
    std::vector<char> buffer(kReadBlock, 0);
    while (true) {
        if (auto stop = requested_stop(control)) return *stop;
        const auto got = read_some(file.get(), buffer.data(), buffer.size());
        if (!got.ok()) return got.error();
        if (*got == 0) break;
        sha.update(buffer.data(), *got);
        reporter.add_progress(*got, Phase::Preparing);
    }
    QM_TRY(const FileStatus after, file_status(file));
    // The earlier stamp is the one kept, so after a change it no longer fits the file.
    HashedFile out{sha.hex_digest(), stamp_of(before), false};
    out.changed = stamp_of(after) != out.stamp;
    return out;
}

void record_verified(VerifiedCache& cache, std::string_view manifest_path, const std::filesystem::path& local,
                     std::string_view checksum) {
    const FileFacts facts = file_facts(local);
    if (facts.kind == FileKind::Missing) return;
    cache.insert_or_assign(std::string(manifest_path), Verified{facts.stamp.size, facts.stamp.modified, ascii_lower(checksum)});
}

}  // namespace qm::sync
