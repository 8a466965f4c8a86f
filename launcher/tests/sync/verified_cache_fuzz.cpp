// Any text given to the verified.json reader: it keeps the promises of every record reader,
// and what it accepts is a cache that its own text reads back as.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/record_promises.h"
#include "sync/metadata_json.h"
#include "sync/verified_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm::sync;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = parse_verified_cache(text);
    qm::fuzz::expect_strict(read, text, kMaxNesting);
    if (!read.ok()) return 0;
    const auto again = parse_verified_cache(to_text(*read));
    qm::fuzz::expect(again.ok() && *again == *read, "the written text reads back as the cache", text);
    return 0;
}
