// Files last proven correct, kept in verified.json, so that a later check need not read
// every file again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/json/json_writer.h"
#include "base/result.h"

namespace qm::sync {

struct Verified {
    std::uint64_t size = 0;      // length when proven
    std::uint64_t modified = 0;  // last-modification time then, nanoseconds since 1970
    std::string sha256;          // lowercase

    bool operator==(const Verified&) const = default;
};

// Looks a path up as the release lists it, without a copy of it.
struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
};

// Manifest path, byte for byte, to what was proven about it. The order means nothing.
using VerifiedCache = std::unordered_map<std::string, Verified, PathHash, std::equal_to<>>;

// Drops the path's record, if it has one.
inline void forget(VerifiedCache& cache, std::string_view path) {
    if (const auto at = cache.find(path); at != cache.end()) cache.erase(at);
}

// The whole of verified.json: one object of records. A path given twice keeps the later
// record. A caller treats any failure as an empty cache: it costs time, never files.
Result<VerifiedCache> parse_verified_cache(std::string_view text);

// The file's text as json::pretty writes it: one member per entry, the keys of each record in
// this order: size, modified, sha256. Made straight from the map, without a tree.
std::string to_text(const VerifiedCache& cache);

// The same text made record by record into a caller's string, for records that a caller keeps
// more compactly than in the map. A path must not be given twice.
class VerifiedText {
public:
    void add(std::string& out, std::string_view path, const Verified& verified) {
        add(out, path, verified.size, verified.modified, verified.sha256);
    }
    void add(std::string& out, std::string_view path, std::uint64_t size, std::uint64_t modified,
             std::string_view sha256);
    // The end of the text, after the last record.
    void finish(std::string& out);

private:
    bool begun_ = false;
    json::PrettyText writer_;
};

}  // namespace qm::sync
