// Lookups of text whose letter case folds as the engine folds it (A to Z only), without a
// lowered copy of every text: a release lists tens of thousands of paths and checksums.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ascii_case.h"

namespace qm::sync {

// Eight bytes at a time, the length last, so that the hashes of all the prefixes of a text
// come from one pass over it (FoldedPrefixes).
struct FoldedHash {
    static constexpr std::uint64_t kStart = 0x243F6A8885A308D3ull;

    static std::uint64_t lowered(std::uint64_t word) noexcept {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull;
        constexpr std::uint64_t kHighs = 0x8080808080808080ull;
        const std::uint64_t seven = word & ~kHighs;
        const std::uint64_t from_a = seven + kOnes * (0x80 - 'A');     // high bit: 'A' or above
        const std::uint64_t past_z = seven + kOnes * (0x80 - 'Z' - 1);  // high bit: above 'Z'
        const std::uint64_t upper = from_a & ~past_z & ~word & kHighs;
        return word | (upper >> 2);  // 0x80 >> 2 is the case bit
    }
    static std::uint64_t mix(std::uint64_t hash, std::uint64_t word) noexcept {
        hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
        return hash ^ (hash >> 29);
    }
    static std::uint64_t word_at(const char* at) noexcept {
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        return lowered(word);
    }
    // The hash of a text of `length` bytes from `state`, its whole words mixed from kStart,
    // and the `rest` bytes after them.
    static std::uint64_t finish(std::uint64_t state, const char* rest, std::size_t rest_length,
                                std::size_t length) noexcept {
        if (rest_length > 0) {
            std::uint64_t word = 0;
            std::memcpy(&word, rest, rest_length);
            state = mix(state, lowered(word));
        }
        return mix(state, length);
    }
    std::uint64_t operator()(std::string_view text) const noexcept {
        std::uint64_t state = kStart;
        std::size_t at = 0;
        for (; at + 8 <= text.size(); at += 8) state = mix(state, word_at(text.data() + at));
        return finish(state, text.data() + at, text.size() - at, text.size());
    }
};

// The prefixes of a text that end before each '/', the folders it lies in, with their hashes,
// found in one pass: hashing each prefix anew would cost the square of the text's length.
class FoldedPrefixes {
public:
    explicit FoldedPrefixes(std::string_view text) : text_(text), slash_(text.find('/')) {}

    // The next folder and its hash; false when there is none left.
    bool next(std::string_view& folder, std::uint64_t& hash) {
        if (slash_ == std::string_view::npos) return false;
        for (; hashed_ + 8 <= slash_; hashed_ += 8) state_ = FoldedHash::mix(state_, FoldedHash::word_at(text_.data() + hashed_));
        folder = text_.substr(0, slash_);
        hash = FoldedHash::finish(state_, text_.data() + hashed_, slash_ - hashed_, slash_);
        slash_ = text_.find('/', slash_ + 1);
        return true;
    }

private:
    std::string_view text_;
    std::size_t slash_;
    std::size_t hashed_ = 0;  // whole words mixed into state_
    std::uint64_t state_ = FoldedHash::kStart;
};

// A set of texts, each known by its number in the caller's list: `text_of(number)` gives the
// text back, so the table holds no copy and no node per text.
template <typename TextOf>
class FoldedIndex {
public:
    FoldedIndex(std::size_t expected, TextOf text_of) : text_of_(std::move(text_of)) { resize(expected * 2); }

    // Adds the text under its number unless an equal one is in; answers the number of the
    // first one added.
    std::size_t insert(std::size_t number) {
        if ((count_ + 1) * 2 > slots_.size()) resize(slots_.size() * 2);
        const std::string_view text = text_of_(number);
        const std::uint64_t hash = FoldedHash{}(text);
        std::size_t at = start(hash);
        if (const auto found = find(text, hash, at)) return *found;
        slots_[at] = slot(hash, number);
        ++count_;
        return number;
    }

    bool contains(std::string_view text) const { return contains(text, FoldedHash{}(text)); }
    // The number of the text equal to `text`, if one was added.
    std::optional<std::size_t> find(std::string_view text) const {
        const std::uint64_t hash = FoldedHash{}(text);
        std::size_t at = start(hash);
        return find(text, hash, at);
    }
    // The same for a text whose FoldedHash is known.
    bool contains(std::string_view text, std::uint64_t hash) const {
        std::size_t at = start(hash);
        return find(text, hash, at).has_value();
    }

private:
    // A slot holds the number plus one (0: empty) and, above, a part of the hash, so that a
    // probe rarely has to look at a text that does not match.
    static std::uint64_t slot(std::uint64_t hash, std::size_t number) {
        return (hash & 0xFFFFFFFF00000000ull) | static_cast<std::uint64_t>(number + 1);
    }
    static std::size_t number_in(std::uint64_t held) { return static_cast<std::size_t>(held & 0xFFFFFFFFull) - 1; }
    std::size_t start(std::uint64_t hash) const { return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> shift_); }

    // The number of the text equal to `text`, or none with `at` on the empty slot that ended
    // the probe.
    std::optional<std::size_t> find(std::string_view text, std::uint64_t hash, std::size_t& at) const {
        for (;; at = (at + 1) & mask_) {
            const std::uint64_t held = slots_[at];
            if (held == 0) return std::nullopt;
            if ((held ^ hash) >> 32 == 0 && equals_ignoring_ascii_case(text_of_(number_in(held)), text))
                return number_in(held);
        }
    }

    // A power of two, at least twice the texts, so that a probe always meets an empty slot.
    void resize(std::size_t wanted) {
        std::size_t size = 16;
        int bits = 4;
        while (size < wanted) {
            size *= 2;
            ++bits;
        }
        std::vector<std::uint64_t> old(size, 0);
        old.swap(slots_);
        mask_ = size - 1;
        shift_ = 64 - bits;
        for (const std::uint64_t held : old) {
            if (held == 0) continue;
            std::size_t at = start(FoldedHash{}(text_of_(number_in(held))));
            while (slots_[at] != 0) at = (at + 1) & mask_;
            slots_[at] = held;
        }
    }

    TextOf text_of_;
    std::vector<std::uint64_t> slots_;
    std::size_t count_ = 0;
    std::size_t mask_ = 0;
    int shift_ = 64;
};

}  // namespace qm::sync
