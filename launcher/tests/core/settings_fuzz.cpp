// Any text given to the settings.json reader: it keeps the promises of every record reader,
// and what it accepts is settings that their own text reads back as.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/json/json_writer.h"
#include "core/settings.h"
#include "fuzz/record_promises.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = qm::parse_settings(text);
    qm::fuzz::expect_strict(read, text, qm::json::kMaxDepth);
    if (!read.ok()) return 0;
    const auto again = qm::parse_settings(qm::json::pretty(qm::to_json(*read)));
    qm::fuzz::expect(again.ok() && *again == *read, "the written text reads back as the settings", text);
    return 0;
}
