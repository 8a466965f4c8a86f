// The record rules applied to the whole tree of a text: the reference that each record reader
// must agree with, error texts and the order in which errors win included. It is slow and
// holds every value, which is why no reader works this way.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "core/json/strict_json.h"

namespace qm::testing {

enum class TreeKind { Text, Boolean, Unsigned, List };

struct TreeField {
    std::string_view key;
    TreeKind kind;
};

// The value of each field in declaration order, null where the record leaves it out (only
// where `all_fields` is false). A record is an object, or an array of its fields in order.
inline Result<std::vector<const json::Value*>> tree_record(const json::Value& value, std::string_view name,
                                                           std::span<const TreeField> fields, bool all_fields) {
    using K = json::Value::Kind;
    const auto check = [](const json::Value& v, TreeKind kind) -> Result<void> {
        const bool fits = (kind == TreeKind::Text && v.kind == K::String) ||
                          (kind == TreeKind::Boolean && v.kind == K::Boolean) ||
                          (kind == TreeKind::Unsigned && v.kind == K::Unsigned) ||
                          (kind == TreeKind::List && v.kind == K::Array);
        if (fits) return {};
        const char* expected = kind == TreeKind::Text      ? "a string"
                               : kind == TreeKind::Boolean ? "a boolean"
                               : kind == TreeKind::Unsigned ? "u64"
                                                            : "a sequence";
        return make_error("invalid type: " + json::describe(v) + ", expected " + expected);
    };
    std::vector<const json::Value*> slots(fields.size(), nullptr);
    if (value.kind == K::Array) {
        const std::size_t n = value.items.size();
        if (n > fields.size() || (all_fields && n < fields.size()))
            return make_error("invalid length " + std::to_string(n) + ", expected struct " + std::string(name) +
                              " with " + std::to_string(fields.size()) + " elements");
        for (std::size_t i = 0; i < n; ++i) {
            QM_TRY_VOID(check(value.items[i], fields[i].kind));
            slots[i] = &value.items[i];
        }
        return slots;
    }
    if (value.kind != K::Object)
        return make_error("invalid type: " + json::describe(value) + ", expected struct " + std::string(name));
    for (const auto& [key, member] : value.members) {
        std::size_t index = 0;
        while (index < fields.size() && fields[index].key != key) ++index;
        if (index == fields.size()) continue;
        if (slots[index]) return make_error("duplicate field `" + key + "`");
        QM_TRY_VOID(check(member, fields[index].kind));
        slots[index] = &member;
    }
    if (all_fields)
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (!slots[i]) return make_error("missing field `" + std::string(fields[i].key) + "`");
    return slots;
}

// An object of records by name, each read by `read(name, value)` in order; the first error wins.
template <typename Read>
Result<void> tree_map(const json::Value& value, Read&& read) {
    if (value.kind != json::Value::Kind::Object)
        return make_error("invalid type: " + json::describe(value) + ", expected a map");
    for (const auto& [name, member] : value.members) QM_TRY_VOID(read(name, member));
    return {};
}

}  // namespace qm::testing
