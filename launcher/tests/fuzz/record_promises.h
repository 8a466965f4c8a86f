// What every record reader promises whatever the text, with no second reader to compare it
// with: the strict check's verdict on the text as JSON is the reader's, word for word, and a
// reader that refuses valid JSON names the record rule that the text breaks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "base/result.h"
#include "core/json/strict_json.h"
#include "fuzz/fuzz_check.h"

namespace qm::fuzz {

inline bool names_record_rule(std::string_view message, std::initializer_list<std::string_view> more = {}) {
    for (const std::string_view rule : {"invalid type: ", "invalid length ", "missing field `", "duplicate field `"})
        if (message.starts_with(rule)) return true;
    for (const std::string_view rule : more)
        if (message.find(rule) != std::string_view::npos) return true;
    return false;
}

// `more`: the record's own rules beyond the shared ones, as parts of their messages.
template <typename T>
void expect_strict(const Result<T>& read, std::string_view text, int max_nesting,
                   std::initializer_list<std::string_view> more = {}) {
    const auto strict = json::check_strict(text, max_nesting);
    if (!strict.ok()) {
        expect(!read.ok() && read.error().message == strict.error().message,
               "a text that is no strict JSON is refused in the strict check's words", text);
        return;
    }
    if (!read.ok())
        expect(names_record_rule(read.error().message, more), "a refusal of valid JSON names a record rule", text);
}

// The promises above for `read(text)`, and that what it accepts reads back from its own text,
// `write(record)`, as the same record.
template <typename Read, typename Write>
void expect_record_reader(const std::uint8_t* data, std::size_t size, Read&& read, Write&& write, int max_nesting,
                          std::initializer_list<std::string_view> more = {}) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto record = read(text);
    expect_strict(record, text, max_nesting, more);
    if (!record.ok()) return;
    const auto again = read(write(*record));
    expect(again.ok() && *again == *record, "the written text reads back as the record", text);
}

}  // namespace qm::fuzz
