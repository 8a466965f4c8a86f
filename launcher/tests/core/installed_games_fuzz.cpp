// Any text given to the installed.json readers: both answer alike, and what they accept is
// games that their own text reads back as.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/installed_game.h"
#include "core/json/json_writer.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = qm::parse_installed_games(text);
    const auto by_tree = qm::parse_installed_games_by_tree(text);
    qm::fuzz::expect(read.ok() == by_tree.ok(), "both readers accept or both refuse", text);
    if (!read.ok()) {
        qm::fuzz::expect(read.error().message == by_tree.error().message, "both readers word the error alike", text);
        return 0;
    }
    qm::fuzz::expect(*read == *by_tree, "both readers read the same games", text);
    const auto again = qm::parse_installed_games(qm::json::pretty(qm::to_json(*read)));
    qm::fuzz::expect(again.ok() && *again == *read, "the written text reads back as the games", text);
    return 0;
}
