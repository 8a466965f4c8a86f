// A strict JSON reader for the launcher's own records. It keeps every member of an object
// in order (so repeated keys can be refused), tells unsigned, signed and fractional numbers
// apart, refuses a byte-order mark and anything but white space after the value, and bounds
// the nesting depth so that no input can exhaust the stack.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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
    std::size_t dropped_items = 0;  // elements of an array that a shape left out, after `items`
};

struct Member {
    std::string key;
    Value value;
};

struct ShapeField;

// What the reader keeps of a value. The rest is still read and checked as JSON, nesting
// included, but dropped as it goes: a value that a record skips costs no memory, however
// many values it holds.
struct Shape {
    enum class Keep {
        Whole,   // everything
        Scalar,  // a scalar; a container keeps its kind alone
        // An object keeps the members named in `fields`, each by its field's shape, up to and
        // including the first name it repeats; an array keeps its first fields.size() elements
        // likewise and counts the rest in dropped_items. A scalar is kept.
        Record,
        // Every element of an array (with an empty key), or member of an object, is built by
        // `*each` and handed to `take` as soon as it is complete; the container keeps its kind
        // alone. A scalar is kept.
        Each,
    };

    Keep keep = Keep::Whole;
    std::span<const ShapeField> fields;
    const Shape* each = nullptr;
    std::function<void(std::string&& key, Value&& value)> take;
};

struct ShapeField {
    std::string_view key;
    const Shape* shape;
};

inline const Shape kWholeShape{};
inline const Shape kScalarShape{Shape::Keep::Scalar, {}, nullptr, {}};

Result<Value> parse_strict(std::string_view text);
// The same, keeping only what `shape` asks for. With `max_nesting` below kMaxDepth, a text
// that nests deeper (skipped parts included) is refused once it has been read whole.
Result<Value> parse_strict(std::string_view text, const Shape& shape, int max_nesting = kMaxDepth);

// Whether the text is one strict JSON value, with parse_strict's wording when it is not; it
// builds nothing. The record readers ask it to word a text they found broken.
Result<void> check_strict(std::string_view text, int max_nesting = kMaxDepth);

// How an error message names a value: `string "abc"`, `integer -1`, `map`, ….
std::string describe(const Value& value);

}  // namespace qm::json
