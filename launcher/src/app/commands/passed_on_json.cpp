#include "app/commands/passed_on_json.h"

namespace qm {

namespace {

// Writing a value back recurses once per level; a deeper answer is no catalogue and would
// only risk the stack.
constexpr int kMaxDepth = 512;

}  // namespace

std::optional<nlohmann::json> read_passed_on_json(std::string_view text) {
    bool too_deep = false;
    auto depth_check = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) && depth >= kMaxDepth)
            too_deep = true;
        return !too_deep;
    };
    nlohmann::json value = nlohmann::json::parse(text, depth_check, /*allow_exceptions=*/false);
    if (too_deep || value.is_discarded()) return std::nullopt;
    return value;
}

}  // namespace qm
