// A strict JSON reader for the launcher's own records. It keeps every member of an object
// in order (so repeated keys can be refused), tells unsigned, signed and fractional numbers
// apart, refuses a byte-order mark and anything but white space after the value, and bounds
// the nesting depth so that no input can exhaust the stack.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/result.h"

namespace qm::json {

inline constexpr int kMaxDepth = 128;

struct Value {
    enum class Kind { Null, Boolean, Unsigned, Negative, Fraction, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    std::uint64_t number = 0;
    std::string text;  // a string's value, or a number's text as written
    std::vector<Value> items;
    std::vector<std::pair<std::string, Value>> members;
};

Result<Value> parse_strict(std::string_view text);

// How an error message names a value: `string "abc"`, `integer -1`, `map`, ….
std::string describe(const Value& value);

}  // namespace qm::json
