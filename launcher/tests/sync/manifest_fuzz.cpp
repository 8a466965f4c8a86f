// Any text given to the manifest reader: it keeps the promises of every record reader, and what it
// accepts reads back from its own text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sync/manifest.h"
#include "sync/metadata_json.h"
#include "fuzz/record_promises.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm::sync;
    const auto read = [](std::string_view text) { return parse_manifest(text); };
    qm::fuzz::expect_record_reader(data, size, read, [](const Manifest& m) { return to_text(m); }, kMaxNesting,
                                   {" is listed with two sizes", " lies inside another listed file"});
    return 0;
}
