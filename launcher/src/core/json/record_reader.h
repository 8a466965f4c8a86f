// Reads a fixed record (a JSON object, or an array of its fields in declaration order) out
// of a strict JSON value, with the error wording the launcher uses for its records.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/json/pull_record.h"
#include "core/json/strict_json.h"
#include "base/result.h"

namespace qm::json {

// List: a JSON array, handed back as a pointer into the value that was read, so a long list
// is not copied; read its elements while that value lives.
enum class FieldKind { Text, Boolean, Unsigned, List };

struct FieldSpec {
    std::string_view key;
    FieldKind kind;
};

using FieldValue = std::variant<std::string, bool, std::uint64_t, const Value*>;


struct RecordSpec {
    std::string_view name;  // "Settings"
    std::span<const FieldSpec> fields;
    ArrayForm array_form;
};

// One slot per field, in declaration order; absent where the input did not give the field.
// Repeated known members and wrongly typed values are errors; unknown members are skipped.
Result<std::vector<std::optional<FieldValue>>> read_record(const Value& value, const RecordSpec& spec);

std::string missing_field(std::string_view key);

// The shape that keeps of a value what read_record reads for `spec`: its fields as scalars, a
// List field by `list` (whole when none is given), nothing else.
class RecordShape {
public:
    explicit RecordShape(const RecordSpec& spec, const Shape* list = nullptr);
    RecordShape(const RecordShape&) = delete;
    RecordShape& operator=(const RecordShape&) = delete;
    const Shape& shape() const { return shape_; }

private:
    std::vector<ShapeField> fields_;
    Shape shape_;
};

}  // namespace qm::json
