/*
 * Moves one cursor, at_, through a borrowed text and hands out values as the caller asks for them.
 * After opening a container the caller calls next_member or next_item until End, reading or
 * skipping exactly one value after each Member. Those two calls also give back the nesting level
 * that open took, so a container has to be read to its End. False or Next::Broken means broken
 * text: the cursor then stands partway, and broken() supplies the error. A value of the wrong kind
 * is not such a failure; it is consumed, named in `wrong` and reported as true.
 */
#include "core/json/pull_reader.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "base/hex.h"
#include "base/utf8.h"
#include "core/json/plain_bytes.h"
#include "core/json/strict_json.h"

namespace qm::json {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Bytes of a string as they stand. A run that outgrows `out` leaves a little room: a short
// text appended after a huge one would otherwise double the whole buffer.
void append_run(std::string& out, const char* from, const char* to) {
    // The spare room is a sixteenth of the run: 1600 bytes added to an empty string reserve 1700.
    // Runs that fit the present capacity leave it alone.
    const auto length = static_cast<std::size_t>(to - from);
    if (out.size() + length > out.capacity()) out.reserve(out.size() + length + length / 16);
    out.append(from, length);
}

}  // namespace

PullReader::PullReader(std::string_view text, int max_nesting)
    : text_(text), at_(text.data()), end_(text.data() + text.size()), max_nesting_(max_nesting) {
    // The strict reader refuses a byte-order mark; with nothing left to read, so does this one.
    if (text.starts_with("\xEF\xBB\xBF")) at_ = end_;
}

// A NUL byte in the text gives the same answer as the end. The switches on this result need no
// test for either: both land in the default branch, where lex_number refuses them.
char PullReader::peek() {
    skip_space();
    return at_ == end_ ? '\0' : *at_;
}

bool PullReader::open(char bracket) {
    skip_space();
    // Tested before the level is counted, so a limit of 2 admits [[1]] and refuses the third
    // bracket. Too deep is reported like a syntax error, and check_strict, given the same limit,
    // words it.
    if (at_ == end_ || *at_ != bracket || depth_ >= max_nesting_) return false;
    ++depth_;
    ++at_;
    return true;
}

bool PullReader::open_object() { return open('{'); }
bool PullReader::open_array() { return open('['); }

PullReader::Next PullReader::next_member(std::string_view& key, bool first) {
    // The closing brace is tried before the comma, which lets {} through on the first call. After
    // a comma a key is required, so {"a":1,} is broken.
    if (take('}')) {
        --depth_;
        return Next::End;
    }
    if (!first && !take(',')) return Next::Broken;
    return text_view(key) && take(':') ? Next::Member : Next::Broken;
}

PullReader::Next PullReader::next_item(bool first) {
    if (take(']')) {
        --depth_;
        return Next::End;
    }
    if (!first && !take(',')) return Next::Broken;
    // Member promises only that a value must follow. In [1,] the comma is taken here, and it is
    // the read of the value that fails on the bracket.
    return Next::Member;
}

// The cursor must already be on the opening quote, which is stepped over unchecked. With a null
// `out` the same checks run and nothing is stored. On false, `out` may hold the part decoded so
// far.
bool PullReader::string(std::string* out) {
    ++at_;  // the opening quote
    const char* run = at_;  // the start of bytes still to be copied as they are
    while (true) {
        at_ = skip_plain_bytes(at_, end_);
        if (at_ == end_) return false;
        const auto c = static_cast<unsigned char>(*at_);
        if (c == '"') {
            if (out) append_run(*out, run, at_);
            ++at_;
            return true;
        }
        if (c < 0x20) return false;
        if (c >= 0x80) {
            // A length of 0 marks bytes that are not valid UTF-8. Valid ones are stepped over
            // while `run` stays put, so they are copied together with the plain bytes around them.
            const std::size_t length =
                utf8_sequence_length(std::string_view(at_, static_cast<std::size_t>(end_ - at_)));
            if (length == 0) return false;
            at_ += length;
            continue;
        }
        // What is left is taken as a backslash. The bytes before it are copied first to keep the
        // order, and `run` restarts after the escape so that its raw bytes are not copied too.
        if (out) append_run(*out, run, at_);
        if (!escape(out)) return false;
        run = at_;
    }
}

bool PullReader::escape(std::string* out) {
    // A backslash as the last byte has nothing to escape; the test keeps at_[1] inside the text.
    if (end_ - at_ < 2) return false;
    char decoded;
    switch (at_[1]) {
        case '"': decoded = '"'; break;
        case '\\': decoded = '\\'; break;
        case '/': decoded = '/'; break;
        case 'b': decoded = '\b'; break;
        case 'f': decoded = '\f'; break;
        case 'n': decoded = '\n'; break;
        case 'r': decoded = '\r'; break;
        case 't': decoded = '\t'; break;
        case 'u': {
            // Four hexadecimal digits after "\u" at `from`, or -1.
            const auto unit = [&](const char* from) {
                // The length is tested before any byte is looked at, because the second call of a
                // pair may start at the very end of the text.
                if (end_ - from < 6 || from[0] != '\\' || from[1] != 'u') return -1;
                int value = 0;
                for (int i = 2; i < 6; ++i) {
                    const int digit = hex_value(from[i]);
                    if (digit < 0) return -1;
                    value = value * 16 + digit;
                }
                return value;
            };
            const int high = unit(at_);
            // A low surrogate cannot come first, so it is refused here along with malformed
            // digits.
            if (high < 0 || (high >= 0xDC00 && high <= 0xDFFF)) return false;
            at_ += 6;
            char32_t point = static_cast<char32_t>(high);
            // A high surrogate counts only with the low one right after it.
            if (high >= 0xD800 && high <= 0xDBFF) {
                const int low = unit(at_);
                // The lower bound also catches the -1 of a missing or malformed second escape.
                if (low < 0xDC00 || low > 0xDFFF) return false;
                at_ += 6;
                point = 0x10000 + ((point - 0xD800) << 10) + static_cast<char32_t>(low - 0xDC00);
            }
            if (out) append_utf8(*out, point);
            return true;
        }
        default: return false;
    }
    if (out) out->push_back(decoded);
    at_ += 2;
    return true;
}

// A string without escapes or non-ASCII bytes is returned as a view into the text, with no copy.
// Otherwise it is read again from the quote, which at_ has not left, into decoded_; the next such
// string overwrites that buffer, so the view must be used before then.
bool PullReader::text_view(std::string_view& out) {
    skip_space();
    if (at_ == end_ || *at_ != '"') return false;
    const char* start = at_ + 1;
    const char* stop = skip_plain_bytes(start, end_);
    if (stop != end_ && *stop == '"') {
        out = std::string_view(start, static_cast<std::size_t>(stop - start));
        at_ = stop + 1;
        return true;
    }
    decoded_.clear();
    if (!string(&decoded_)) return false;
    out = decoded_;
    return true;
}

// The number grammar of JSON: no plus sign, no leading zeros, digits on both sides of the point.
bool PullReader::lex_number(NumberKind& kind, std::uint64_t& magnitude, const char*& start) {
    start = at_;
    const bool negative = at_ != end_ && *at_ == '-';
    if (negative) ++at_;
    if (at_ == end_ || !is_digit(*at_)) return false;
    std::uint64_t value = 0;
    bool overflow = false;
    // A leading zero ends the integer part. In 01 the number read is 0, and the 1 left behind
    // breaks whatever is read next.
    if (*at_ == '0') {
        ++at_;
    } else {
        for (; at_ != end_ && is_digit(*at_); ++at_) {
            // The flag is kept across digits because a wrapped value can go on growing without
            // overflowing again.
            overflow |= __builtin_mul_overflow(value, 10u, &value);
            overflow |= __builtin_add_overflow(value, static_cast<std::uint64_t>(*at_ - '0'), &value);
        }
    }
    bool integer = true;
    if (at_ != end_ && *at_ == '.') {
        ++at_;
        if (at_ == end_ || !is_digit(*at_)) return false;
        while (at_ != end_ && is_digit(*at_)) ++at_;
        integer = false;
    }
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
        ++at_;
        if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
        if (at_ == end_ || !is_digit(*at_)) return false;
        while (at_ != end_ && is_digit(*at_)) ++at_;
        integer = false;
    }
    // Meaningful only for the two integer kinds: 1.5 leaves 1 here, and an overflowed integer
    // leaves a wrapped value.
    magnitude = value;
    if (integer && !overflow) {
        kind = negative ? NumberKind::Negative : NumberKind::Unsigned;
        // The lowest signed value, -9223372036854775808, still fits; one less falls through and
        // becomes a Fraction. So does 18446744073709551616, one past the unsigned range.
        if (!negative || value <= std::uint64_t{1} << 63) return true;
    }
    // Anything else is a double to the strict reader, which refuses one too large for it.
    kind = NumberKind::Fraction;
    // strtod needs a terminating NUL, which the viewed text need not have. 1e400 comes back
    // infinite and is refused.
    const std::string digits(start, at_);
    return std::isfinite(std::strtod(digits.c_str(), nullptr));
}

// Only the word itself is matched. In "truex" the x stays unread and fails the next comma, bracket
// or end check.
bool PullReader::literal(std::string_view word) {
    skip_space();
    if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
}

// Recurses once for each nested container, and open() bounds that by max_nesting_. Strings go
// through string(nullptr), so a skipped value is still checked byte by byte.
bool PullReader::skip_value() {
    switch (peek()) {
        case '"': return string(nullptr);
        case '{': {
            if (!open_object()) return false;
            std::string_view key;
            for (bool first = true;; first = false) {
                const Next next = next_member(key, first);
                if (next != Next::Member) return next == Next::End;
                if (!skip_value()) return false;
            }
        }
        case '[': {
            if (!open_array()) return false;
            for (bool first = true;; first = false) {
                const Next next = next_item(first);
                if (next != Next::Member) return next == Next::End;
                if (!skip_value()) return false;
            }
        }
        case 't': return literal("true");
        case 'f': return literal("false");
        case 'n': return literal("null");
        default: {
            NumberKind kind;
            std::uint64_t magnitude;
            const char* start;
            return lex_number(kind, magnitude, start);
        }
    }
}

// `named` counts only when the result is true: for words and containers it is set before the rest
// of the value has been checked. Strings are named by their decoded text, containers by kind
// alone.
bool PullReader::name_value(std::string& named) {
    switch (peek()) {
        case '"': {
            std::string value;
            if (!string(&value)) return false;
            named = "string \"" + value + "\"";
            return true;
        }
        case '{': named = "map"; return skip_value();
        case '[': named = "sequence"; return skip_value();
        case 't': named = "boolean `true`"; return literal("true");
        case 'f': named = "boolean `false`"; return literal("false");
        case 'n': named = "null"; return literal("null");
        default: {
            NumberKind kind;
            std::uint64_t magnitude;
            const char* start;
            if (!lex_number(kind, magnitude, start)) return false;
            switch (kind) {
                case NumberKind::Unsigned: named = "integer `" + std::to_string(magnitude) + "`"; break;
                // As a signed 64-bit integer: "-0" is 0.
                case NumberKind::Negative:
                    named = "integer `" + std::string(magnitude == 0 ? "" : "-") + std::to_string(magnitude) + "`";
                    break;
                case NumberKind::Fraction: named = "floating point `" + std::string(start, at_) + "`"; break;
            }
            return true;
        }
    }
}

bool PullReader::at_end() {
    skip_space();
    return at_ == end_ || *at_ == '\0';
}

// True means the text is intact, not that `out` was set: on a wrong kind `out` keeps its old
// value, and the caller has to look at `wrong`.
bool PullReader::text(std::string& out, std::string& wrong) {
    if (peek() != '"') return wrong_kind(wrong, "a string");
    out.clear();
    return string(&out);
}

bool PullReader::append_text(std::string& out, std::string& wrong) {
    if (peek() != '"') return wrong_kind(wrong, "a string");
    return string(&out);
}

bool PullReader::boolean(bool& out, std::string& wrong) {
    switch (peek()) {
        case 't': out = true; return literal("true");
        case 'f': out = false; return literal("false");
        default: return wrong_kind(wrong, "a boolean");
    }
}

bool PullReader::number(std::uint64_t& out, std::string& wrong) {
    const char c = peek();
    if (is_digit(c)) {
        const char* before = at_;
        NumberKind kind;
        std::uint64_t magnitude;
        const char* start;
        if (!lex_number(kind, magnitude, start)) return false;
        if (kind == NumberKind::Unsigned) {
            out = magnitude;
            return true;
        }
        // A number such as 5.5 starts like an integer, so it is lexed once before its kind is
        // known. The cursor goes back to let wrong_kind read it again and name it as floating
        // point `5.5`. A minus sign skips this and is named straight away.
        at_ = before;
    }
    return wrong_kind(wrong, "u64");
}

bool PullReader::wrong_kind(std::string& wrong, std::string_view expected) {
    std::string named;
    if (!name_value(named)) return false;
    // The value is read over even when an error is already held, since the reader must end up
    // behind it; only the first error is kept.
    if (wrong.empty()) wrong = "invalid type: " + named + ", expected " + std::string(expected);
    return true;
}

Error PullReader::broken() const {
    // Checks the whole text again from its start, so the error does not depend on where this
    // reader stopped.
    auto checked = check_strict(text_, max_nesting_);
    // Both readers refuse the same texts; a text only this one refuses is still refused.
    return checked.ok() ? make_error("invalid JSON") : checked.error();
}

}  // namespace qm::json
