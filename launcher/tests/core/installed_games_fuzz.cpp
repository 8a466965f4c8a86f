// Any text given to the installed.json reader: it keeps the promises of every record reader, and what it
// accepts reads back from its own text.
#include <cstddef>
#include <cstdint>

#include "core/installed_game.h"
#include "core/json/json_writer.h"
#include "fuzz/record_promises.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto write = [](const qm::InstalledGames& games) { return qm::json::pretty(qm::to_json(games)); };
    qm::fuzz::expect_record_reader(data, size, qm::parse_installed_games, write, qm::json::kMaxDepth);
    return 0;
}
