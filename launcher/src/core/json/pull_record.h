// Fixed records read with the pull reader: a JSON object, or an array of the fields in
// declaration order, with the wording and the order of errors the launcher uses for its
// records. A record error does not stop the reading: the rest of the text is still checked,
// so that a broken text is refused as broken wherever it breaks, and an error that outranks
// an earlier one can still be found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/result.h"
#include "core/json/pull_reader.h"

namespace qm::json {

enum class ArrayForm {
    AllFields,      // every field is required, in either form
    LeadingFields,  // fields may be left out; an array may end early
};

struct RecordForm {
    std::string_view name;  // "Settings"
    std::span<const std::string_view> keys;  // at most 64
    ArrayForm array_form;
};

// Reads the record at the reader's place: `field(index, wrong)` reads the value of field
// `index` into the caller's record, or names it in `wrong`. Members of other names are
// skipped, whatever they hold. `wrong` (empty on entry) gets the record's error: in an
// object the first repeated or wrongly typed field, else the first missing one; in an array
// a wrong length, else the first wrongly typed element; any other value names itself. False:
// the text is broken.
template <typename ReadField>
bool read_record(PullReader& reader, const RecordForm& form, std::string& wrong, ReadField&& field) {
    const std::size_t count = form.keys.size();
    const char first = reader.peek();
    if (first == '{') {
        if (!reader.open_object()) return false;
        std::uint64_t seen = 0;
        std::string_view key;
        for (bool first_member = true;; first_member = false) {
            const auto next = reader.next_member(key, first_member);
            if (next == PullReader::Next::Broken) return false;
            if (next == PullReader::Next::End) break;
            std::size_t index = 0;
            while (index < count && form.keys[index] != key) ++index;
            if (index == count || !wrong.empty()) {
                if (!reader.skip_value()) return false;
                continue;
            }
            const std::uint64_t bit = std::uint64_t{1} << index;
            if (seen & bit) {
                wrong = "duplicate field `" + std::string(key) + "`";
                if (!reader.skip_value()) return false;
                continue;
            }
            seen |= bit;
            if (!field(index, wrong)) return false;
        }
        if (form.array_form == ArrayForm::AllFields)
            for (std::size_t i = 0; i < count && wrong.empty(); ++i)
                if (!(seen & (std::uint64_t{1} << i))) wrong = "missing field `" + std::string(form.keys[i]) + "`";
        return true;
    }
    if (first == '[') {
        if (!reader.open_array()) return false;
        std::size_t length = 0;
        for (bool first_item = true;; first_item = false, ++length) {
            const auto next = reader.next_item(first_item);
            if (next == PullReader::Next::Broken) return false;
            if (next == PullReader::Next::End) break;
            if (length >= count || !wrong.empty()) {
                if (!reader.skip_value()) return false;
            } else if (!field(length, wrong)) {
                return false;
            }
        }
        // The length outranks an element's type.
        if (length > count || (form.array_form == ArrayForm::AllFields && length < count))
            wrong = "invalid length " + std::to_string(length) + ", expected struct " + std::string(form.name) +
                    " with " + std::to_string(count) + " elements";
        return true;
    }
    return reader.wrong_kind(wrong, "struct " + std::string(form.name));
}

// The verdict on a text read whole into its record: broken or trailing text outranks the
// record's own error.
inline Result<void> read_verdict(PullReader& reader, bool read, std::string& wrong) {
    if (!read || !reader.at_end()) return reader.broken();
    if (!wrong.empty()) return make_error(std::move(wrong));
    return {};
}

// An object of records by name: `member(key, wrong)` reads the value of each member while
// no record has gone wrong; after that the members are only checked. Any other value names
// itself as no map.
template <typename ReadMember>
bool read_map(PullReader& reader, std::string& wrong, ReadMember&& member) {
    if (reader.peek() != '{') return reader.wrong_kind(wrong, "a map");
    if (!reader.open_object()) return false;
    std::string_view key;
    for (bool first = true;; first = false) {
        const auto next = reader.next_member(key, first);
        if (next == PullReader::Next::Broken) return false;
        if (next == PullReader::Next::End) return true;
        if (!(wrong.empty() ? member(key, wrong) : reader.skip_value())) return false;
    }
}

}  // namespace qm::json
