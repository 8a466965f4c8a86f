// A release of a game as the server describes it, and its copy in manifest.json.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/json/json_writer.h"
#include "base/result.h"
#include "sync/manifest_files.h"

namespace qm::sync {

struct Manifest {
    std::string game_id;  // kept and written back, never compared with the game being synced
    std::string version;
    std::string executable;  // the start file, '/'-separated
    std::uint64_t total_size = 0;  // as the server states it; never compared with the files
    ManifestFiles files;  // in the server's order

    bool operator==(const Manifest&) const = default;
};

// Asked between files while a whole release is looked over: true ends the reading with the
// error kInterrupted, so that a pause or cancel need not wait for a large release.
using Interrupted = std::function<bool()>;
inline constexpr std::string_view kInterrupted = "interrupted";

// The server's answer or manifest.json, whole. Besides the strict record rules it refuses a
// release that no folder could hold: a path that is also the folder of another path, or one
// checksum with two sizes (both would be one staged file).
Result<Manifest> parse_manifest(std::string_view text, const Interrupted& interrupted = {});

// manifest.json's text as json::pretty writes JSON, keys in this order: gameId, version,
// executable, totalSize, files (path, size, sha256); keys the server sent beyond these are
// not kept. Made without a tree: a tree of a large release holds several times the memory of
// the release itself.
std::string to_text(const Manifest& manifest);

// The same text part by part, for write_parts_atomic. The manifest must outlive it.
class ManifestText {
public:
    explicit ManifestText(const Manifest& manifest) : manifest_(&manifest) {}
    bool operator()(std::string& out);

private:
    const Manifest* manifest_;
    std::size_t next_file_ = 0;
    bool begun_ = false;
    json::PrettyText writer_;
};

}  // namespace qm::sync
