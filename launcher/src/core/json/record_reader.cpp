/*
 * Turns a parsed Value into one slot per field of a RecordSpec, matching array elements by
 * position and object members by key, and builds the Shape that goes with such a spec. The first
 * error found ends the reading. An absent field is not an error here: its slot stays empty, and
 * the caller decides whether it is required and can word that with missing_field.
 */
#include "core/json/record_reader.h"

namespace qm::json {

namespace {

std::string expected_name(FieldKind kind) {
    switch (kind) {
        case FieldKind::Text: return "a string";
        case FieldKind::Boolean: return "a boolean";
        case FieldKind::Unsigned: return "u64";
        case FieldKind::List: return "a sequence";
    }
    return "a value";
}

Result<FieldValue> read_field(const Value& value, FieldKind kind) {
    using K = Value::Kind;
    if (kind == FieldKind::Text && value.kind == K::String) return FieldValue{value.text};
    if (kind == FieldKind::Boolean && value.kind == K::Boolean) return FieldValue{value.boolean};
    if (kind == FieldKind::Unsigned && value.kind == K::Unsigned) return FieldValue{value.number};
    // Only a list is handed back by pointer; the other kinds are copied into the FieldValue. No
    // number but an Unsigned one passes as u64, so -0 is refused as integer `0`.
    if (kind == FieldKind::List && value.kind == K::Array) return FieldValue{&value};
    return make_error("invalid type: " + describe(value) + ", expected " + expected_name(kind));
}

}  // namespace

RecordShape::RecordShape(const RecordSpec& spec, const Shape* list) {
    fields_.reserve(spec.fields.size());
    // fields_ is filled completely before it is assigned to shape_.fields below; an entry added
    // later would not reliably show there.
    for (const auto& field : spec.fields)
        fields_.push_back({field.key, field.kind == FieldKind::List ? (list ? list : &kWholeShape) : &kScalarShape});
    shape_.keep = Shape::Keep::Record;
    shape_.fields = fields_;
}

std::string missing_field(std::string_view key) { return "missing field `" + std::string(key) + "`"; }

Result<std::vector<std::optional<FieldValue>>> read_record(const Value& value, const RecordSpec& spec) {
    std::vector<std::optional<FieldValue>> slots(spec.fields.size());
    const std::string record = "struct " + std::string(spec.name);

    if (value.kind == Value::Kind::Array) {
        const size_t n = value.items.size() + value.dropped_items;
        // The length is judged before any element is read, so it outranks a wrongly typed element.
        // With LeadingFields only too many is an error: one element for three fields fills slot 0
        // and leaves two empty.
        const bool too_many = n > spec.fields.size();
        const bool too_few = spec.array_form == ArrayForm::AllFields && n < spec.fields.size();
        if (too_many || too_few)
            return make_error("invalid length " + std::to_string(n) + ", expected " + record + " with " +
                              std::to_string(spec.fields.size()) + " elements");
        for (size_t i = 0; i < n; ++i) {
            QM_TRY(auto field, read_field(value.items[i], spec.fields[i].kind));
            slots[i] = std::move(field);
        }
        return slots;
    }

    if (value.kind != Value::Kind::Object)
        return make_error("invalid type: " + describe(value) + ", expected " + record);

    for (const auto& [key, member] : value.members) {
        size_t index = spec.fields.size();
        for (size_t i = 0; i < spec.fields.size(); ++i)
            if (spec.fields[i].key == key) index = i;
        if (index == spec.fields.size()) continue;  // unknown members are skipped, whatever they hold
        // A filled slot doubles as the mark that the key was seen. This comes before the type
        // check, so a repeated key is called a duplicate whatever its second value is.
        if (slots[index]) return make_error("duplicate field `" + key + "`");
        QM_TRY(auto field, read_field(member, spec.fields[index].kind));
        slots[index] = std::move(field);
    }
    return slots;
}

}  // namespace qm::json
