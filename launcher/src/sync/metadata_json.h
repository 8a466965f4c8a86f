// The strict JSON reading shared by the manifest answer and the metadata files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "core/json/strict_json.h"
#include "base/result.h"

namespace qm::sync {

// Arrays and objects nest at most this deep, the top-level value counting as the first, also
// inside values that a reader skips.
inline constexpr int kMaxNesting = 127;

// The text read strictly, keeping only what `shape` asks for: a reader builds no more than the
// records it reads, whatever else the text holds.
Result<json::Value> parse_metadata_json(std::string_view text, const json::Shape& shape);

// How often `word` appears in `text`: a reader's guess at how many records to make room for.
std::size_t occurrences(std::string_view text, std::string_view word);

// Reads records in the form the launcher writes and servers usually send straight out of the
// text, without building a tree. It answers false ("unsure") for anything outside that form,
// and for every error; a caller then hands the whole text to parse_metadata_json, which
// decides and words the error. So it must never accept a text that the strict reader refuses,
// nor read a value differently. Outside its form: \u escapes, fractions and exponents, and
// integers of more than 19 digits, whose reading the general reader alone settles.
class PlainReader {
public:
    enum class Next { Member, End, Unsure };

    explicit PlainReader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    // White space, then '{' or '['; `level` counts the new container, the top-level one as 1.
    bool open_object(int level) { return level <= kMaxNesting && take('{'); }
    bool open_array(int level) { return level <= kMaxNesting && take('['); }
    // The next member's key (then its value follows), or the end of the object. The key is
    // valid until the next call.
    Next next_member(std::string_view& key, bool first);
    // Whether another element follows, or the array ends.
    Next next_item(bool first);

    bool text(std::string& out);
    // A string as a view into the text, or into a buffer of the reader's own when it holds
    // escapes; valid until the next call.
    bool text_view(std::string_view& out);
    bool number(std::uint64_t& out);
    // Any value, checked as the strict reader would check it; `level` as for open_object.
    bool skip_value(int level);
    // Only white space is left.
    bool at_end();

    // An object at `level` whose members are `fields`, each once, all of them: `read(index)`
    // reads the value of fields[index]; members of other names are skipped.
    template <typename Fields, typename ReadField>
    bool record(int level, const Fields& fields, ReadField read) {
        if (!open_object(level)) return false;
        std::array<bool, std::tuple_size_v<Fields>> seen{};
        std::string_view key;
        for (bool first = true;; first = false) {
            const Next next = next_member(key, first);
            if (next == Next::End) break;
            if (next == Next::Unsure) return false;
            std::size_t index = 0;
            while (index < fields.size() && fields[index].key != key) ++index;
            if (index == fields.size()) {
                if (!skip_value(level + 1)) return false;
                continue;
            }
            if (seen[index]) return false;
            seen[index] = true;
            if (!read(index)) return false;
        }
        for (const bool was : seen)
            if (!was) return false;
        return true;
    }

private:
    void skip_space() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }
    bool take(char c) {
        skip_space();
        if (at_ == end_ || *at_ != c) return false;
        ++at_;
        return true;
    }
    bool literal(std::string_view word);
    bool digits(std::uint64_t& out);

    const char* at_;
    const char* end_;
    std::string decoded_;
};

}  // namespace qm::sync
