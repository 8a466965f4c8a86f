// Reads a strict JSON text front to back, straight into the caller's records, building no
// tree: a skipped value costs no memory however much it holds. It checks all that
// check_strict checks, so a text it reads whole is one that check_strict accepts. It stops
// at the first broken byte and leaves the wording of that to check_strict; a value of the
// wrong kind is read over and named, so that the record errors can follow the order the
// records rank them in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace qm::json {

class PullReader {
public:
    enum class Next { Member, End, Broken };

    // `max_nesting`: how deep arrays and objects may nest, the top-level one counting as the
    // first; at most kMaxDepth.
    PullReader(std::string_view text, int max_nesting);

    // The first byte of the next value after white space; 0 at the end.
    char peek();
    // '{' or '[' opens a container, one level deeper.
    bool open_object();
    bool open_array();
    // The next member's key (its value follows), or the end of the object. The key is valid
    // until the next call.
    Next next_member(std::string_view& key, bool first);
    // Whether another element follows, or the array ends.
    Next next_item(bool first);
    bool skip_value();
    // Only white space is left (the strict reader takes a NUL byte as the end).
    bool at_end();

    // A value of one kind. A value of another kind is read over and, when `wrong` is still
    // empty, named there: "invalid type: integer `5`, expected a string". False: broken text.
    bool text(std::string& out, std::string& wrong);
    // The same, appended to `out`, which keeps what it held.
    bool append_text(std::string& out, std::string& wrong);
    bool boolean(bool& out, std::string& wrong);
    bool number(std::uint64_t& out, std::string& wrong);
    // Reads over any value and names it in `wrong` as expected to be `expected`.
    bool wrong_kind(std::string& wrong, std::string_view expected);

    // The error of a text found broken, worded by check_strict.
    Error broken() const;

private:
    // A number's kind as the strict reader tells it: an integer that fits 64 bits, or a
    // double (fractions, exponents and integers too long for the others).
    enum class NumberKind { Unsigned, Negative, Fraction };

    void skip_space() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }
    bool take(char c) {
        skip_space();
        if (at_ == end_ || *at_ != c) return false;
        ++at_;
        return true;
    }
    bool open(char bracket);
    bool literal(std::string_view word);
    // A string at the quote, into `out` unless it is null.
    bool string(std::string* out);
    bool escape(std::string* out);
    bool text_view(std::string_view& out);
    bool lex_number(NumberKind& kind, std::uint64_t& magnitude, const char*& start);
    // Reads over any value, naming it as error messages do: `string "a"`, `integer 5`, `map`.
    bool name_value(std::string& named);

    std::string_view text_;
    const char* at_;
    const char* end_;
    int max_nesting_;
    int depth_ = 0;
    std::string decoded_;
};

}  // namespace qm::json
