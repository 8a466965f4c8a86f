// Strict JSON on nlohmann's parser: the whole tree of a value, and the check that words what
// is wrong with a text. The tree keeps every member of an object in order (so repeated keys
// can be refused) and tells unsigned, signed and fractional numbers apart; both refuse a
// byte-order mark and anything but white space after the value, and bound the nesting depth
// so that no input can exhaust the stack.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace qm::json {

inline constexpr int kMaxDepth = 128;

struct Member;

struct Value {
    enum class Kind { Null, Boolean, Unsigned, Negative, Fraction, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    std::uint64_t number = 0;
    std::string text;  // a string's value, or a number's text as written
    std::vector<Value> items;
    // A struct rather than a pair: a pair of a type still being declared is refused by some
    // standard libraries, a vector of such a struct is not.
    std::vector<Member> members;
};

struct Member {
    std::string key;
    Value value;
};

Result<Value> parse_strict(std::string_view text);

// Whether the text is one strict JSON value, with parse_strict's wording when it is not; it
// builds nothing. The record readers ask it to word a text they found broken.
Result<void> check_strict(std::string_view text, int max_nesting = kMaxDepth);

// How an error message names a value: `string "abc"`, `integer -1`, `map`, ….
std::string describe(const Value& value);

}  // namespace qm::json
