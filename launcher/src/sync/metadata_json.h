// What the readers of the manifest answer and the metadata files share.
#pragma once

#include <cstddef>
#include <string_view>

namespace qm::sync {

// Arrays and objects nest at most this deep, the top-level value counting as the first, also
// inside values that a reader skips.
inline constexpr int kMaxNesting = 127;

// How often `word` appears in `text`: a reader's guess at how many records to make room for.
inline std::size_t occurrences(std::string_view text, std::string_view word) {
    std::size_t count = 0;
    for (auto at = text.find(word); at != std::string_view::npos; at = text.find(word, at + word.size())) ++count;
    return count;
}

}  // namespace qm::sync
