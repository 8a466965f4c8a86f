// Any text given to the verified.json reader: it keeps the promises of every record reader, and what it
// accepts reads back from its own text.
#include <cstddef>
#include <cstdint>

#include "sync/metadata_json.h"
#include "sync/verified_cache.h"
#include "fuzz/record_promises.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm::sync;
    qm::fuzz::expect_record_reader(data, size, parse_verified_cache, [](const VerifiedCache& c) { return to_text(c); },
                                   kMaxNesting);
    return 0;
}
