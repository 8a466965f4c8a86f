// Any text given to the manifest reader: it keeps the promises of every record reader, and
// what it accepts is a release that its own text reads back as.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/record_promises.h"
#include "sync/manifest.h"
#include "sync/metadata_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm::sync;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = parse_manifest(text);
    qm::fuzz::expect_strict(read, text, kMaxNesting, {" is listed with two sizes", " lies inside another listed file"});
    if (!read.ok()) return 0;
    const auto again = parse_manifest(to_text(*read));
    qm::fuzz::expect(again.ok() && *again == *read, "the written text reads back as the release", text);
    return 0;
}
