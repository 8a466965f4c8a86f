/*
 * Reads metadata JSON in two ways: parse_metadata_json passes the text to the strict general
 * reader, while PlainReader moves a cursor forward over it without building a tree. Its callers
 * open an object or array, ask next_member or next_item before each element, and read that
 * element's value before asking again. A false or Unsure does not prove the JSON wrong: fractions
 * and 20-digit numbers are valid and still stop this reader.
 */
#include "sync/metadata_json.h"

#include <algorithm>
#include <string>

#include "core/json/plain_bytes.h"
#include "platform/path_text.h"

namespace qm::sync {

namespace {

static_assert(json::kMaxDepth >= kMaxNesting, "the general reader must let the deepest allowed text through");

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

Result<json::Value> parse_metadata_json(std::string_view text, const json::Shape& shape) {
    return json::parse_strict(text, shape, kMaxNesting);
}

// Counts matches that do not overlap: "aa" is found twice in "aaaa". Matches inside quoted values
// count too, so the result is an estimate. The word must not be empty, or the search would never
// move on.
std::size_t occurrences(std::string_view text, std::string_view word) {
    std::size_t count = 0;
    for (auto at = text.find(word); at != std::string_view::npos; at = text.find(word, at + word.size())) ++count;
    return count;
}

// A closing brace is tried before the comma, so an empty object ends at once. After a comma a key
// has to follow, which makes {"a":1,} Unsure.
PlainReader::Next PlainReader::next_member(std::string_view& key, bool first) {
    if (take('}')) return Next::End;
    if (!first && !take(',')) return Next::Unsure;
    return text_view(key) && take(':') ? Next::Member : Next::Unsure;
}

PlainReader::Next PlainReader::next_item(bool first) {
    if (take(']')) return Next::End;
    if (!first && !take(',')) return Next::Unsure;
    // Only the separator has been checked here. In [1,] the second call still returns Member, and
    // reading the value then fails at the bracket.
    return Next::Member;
}

bool PlainReader::text(std::string& out) {
    if (!take('"')) return false;
    out.clear();
    // Plain bytes and whole UTF-8 sequences are copied in runs, not one by one. For a\nb the run
    // "a" is copied, the decoded line feed is added, and a new run starts at "b".
    const char* run = at_;  // the start of bytes still to be copied as they are
    while (true) {
        at_ = json::skip_plain_bytes(at_, end_);
        if (at_ == end_) return false;
        const auto c = static_cast<unsigned char>(*at_);
        if (c == '"') {
            out.append(run, at_);
            ++at_;
            return true;
        }
        if (c < 0x20) return false;
        if (c >= 0x80) {
            const std::size_t length =
                utf8_sequence_length(std::string_view(at_, static_cast<std::size_t>(end_ - at_)));
            if (length == 0) return false;
            at_ += length;
            continue;
        }
        out.append(run, at_);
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
            default: return false;  // \u, or an escape the strict reader refuses
        }
        out.push_back(decoded);
        at_ += 2;
        run = at_;
    }
}

// Without escapes or non-ASCII bytes the view points straight into the input. Otherwise it points
// into decoded_, which the next such text overwrites, so a key has to be used or copied before
// another is read.
bool PlainReader::text_view(std::string_view& out) {
    skip_space();
    if (at_ == end_ || *at_ != '"') return false;
    const char* start = at_ + 1;
    const char* stop = json::skip_plain_bytes(start, end_);
    if (stop != end_ && *stop == '"') {
        out = std::string_view(start, static_cast<std::size_t>(stop - start));
        at_ = stop + 1;
        return true;
    }
    // The cursor still stands on the opening quote, so text() reads the string from its start.
    if (!text(decoded_)) return false;
    out = decoded_;
    return true;
}

bool PlainReader::number(std::uint64_t& out) {
    skip_space();
    return digits(out);
}

// No sign, no white space: the strict reader takes "-1" but not "- 1".
bool PlainReader::digits(std::uint64_t& out) {
    const char* start = at_;
    if (at_ == end_ || !is_digit(*at_)) return false;
    std::uint64_t value = 0;
    if (*at_ == '0') {
        ++at_;
    } else {
        // Nineteen digits always fit: 9999999999999999999 is below the 64-bit limit of
        // 18446744073709551615. A twentieth digit could overflow, so it is left unread and the
        // check below refuses the number.
        while (at_ != end_ && is_digit(*at_) && at_ - start < 19)
            value = value * 10 + static_cast<std::uint64_t>(*at_++ - '0');
    }
    // Also catches leading zeros: in "07" the zero is taken alone and the 7 is refused here.
    if (at_ != end_ && (is_digit(*at_) || *at_ == '.' || *at_ == 'e' || *at_ == 'E')) return false;
    out = value;
    return true;
}

bool PlainReader::literal(std::string_view word) {
    skip_space();
    if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
}

// Skipped values pass the same checks as values that are read, so an unknown key holding 1.5 makes
// the whole read fail.
bool PlainReader::skip_value(int level) {
    skip_space();
    if (at_ == end_) return false;
    switch (*at_) {
        case '"': {
            std::string ignored;
            return text(ignored);
        }
        case '{': {
            if (!open_object(level)) return false;
            std::string_view key;
            for (bool first = true;; first = false) {
                const Next next = next_member(key, first);
                if (next != Next::Member) return next == Next::End;
                if (!skip_value(level + 1)) return false;
            }
        }
        case '[': {
            if (!open_array(level)) return false;
            for (bool first = true;; first = false) {
                const Next next = next_item(first);
                if (next != Next::Member) return next == Next::End;
                if (!skip_value(level + 1)) return false;
            }
        }
        case 't': return literal("true");
        case 'f': return literal("false");
        case 'n': return literal("null");
        case '-': {
            ++at_;
            std::uint64_t ignored;
            return digits(ignored);
        }
        default: {
            std::uint64_t ignored;
            return number(ignored);
        }
    }
}

// To be asked after the top-level value, since text left behind it, as in "{} x", goes unnoticed
// otherwise.
bool PlainReader::at_end() {
    skip_space();
    return at_ == end_;
}

}  // namespace qm::sync
