// Any text given to the settings.json reader: it keeps the promises of every record reader, and what it
// accepts reads back from its own text.
#include <cstddef>
#include <cstdint>

#include "core/json/json_writer.h"
#include "core/settings.h"
#include "fuzz/record_promises.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto write = [](const qm::Settings& settings) { return qm::json::pretty(qm::to_json(settings)); };
    qm::fuzz::expect_record_reader(data, size, qm::parse_settings, write, qm::json::kMaxDepth);
    return 0;
}
