// Any text given to the verified.json readers: both answer alike, and what they accept is a
// cache that its own text reads back as.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "sync/verified_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm::sync;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = parse_verified_cache(text);
    const auto by_tree = parse_verified_cache_by_tree(text);
    qm::fuzz::expect(read.ok() == by_tree.ok(), "both readers accept or both refuse", text);
    if (!read.ok()) {
        qm::fuzz::expect(read.error().message == by_tree.error().message, "both readers word the error alike", text);
        return 0;
    }
    qm::fuzz::expect(*read == *by_tree, "both readers read the same cache", text);
    const auto again = parse_verified_cache(to_text(*read));
    qm::fuzz::expect(again.ok() && *again == *read, "the written text reads back as the cache", text);
    return 0;
}
