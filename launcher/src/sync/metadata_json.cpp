#include "sync/metadata_json.h"

#include <algorithm>
#include <string>

namespace qm::sync {

namespace {

// The general reader stops deeper input before it can exhaust the stack; this finer limit is
// checked on the tree it built, so the recursion here stays within that bound.
static_assert(json::kMaxDepth >= kMaxNesting, "the general reader must let the deepest allowed text through");

int nesting(const json::Value& value) {
    int deepest = 0;
    for (const auto& item : value.items) deepest = std::max(deepest, nesting(item));
    for (const auto& member : value.members) deepest = std::max(deepest, nesting(member.second));
    const bool container = value.kind == json::Value::Kind::Array || value.kind == json::Value::Kind::Object;
    return deepest + (container ? 1 : 0);
}

}  // namespace

Result<json::Value> parse_metadata_json(std::string_view text) {
    QM_TRY(auto value, json::parse_strict(text));
    if (nesting(value) > kMaxNesting)
        return make_error("nesting is deeper than " + std::to_string(kMaxNesting) + " levels");
    return value;
}

}  // namespace qm::sync
