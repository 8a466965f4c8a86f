// What a fuzz target asserts: a broken promise ends the process with the input that broke it,
// so that a corpus run in the suite fails and libFuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace qm::fuzz {

inline void expect(bool holds, const char* promise, std::string_view input) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\ninput (%zu bytes):", promise, input.size());
    for (const char c : input) std::fprintf(stderr, " %02x", static_cast<unsigned char>(c));
    std::fprintf(stderr, "\n");
    std::abort();
}

}  // namespace qm::fuzz
