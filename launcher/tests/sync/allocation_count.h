// Counts the bytes the program holds through operator new, and the most it held since the
// last reset. Included by exactly one file of a program: it replaces the global operators.
#pragma once

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace qm::testing {

inline std::atomic<std::size_t> held_bytes{0};
inline std::atomic<std::size_t> peak_bytes{0};

// The peak starts again from what is held now.
inline void reset_peak() { peak_bytes = held_bytes.load(); }
// The most held since the last reset, above what was held then.
inline std::size_t peak_since(std::size_t before) {
    const std::size_t peak = peak_bytes.load();
    return peak > before ? peak - before : 0;
}

inline void* counted_alloc(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    const std::size_t now = held_bytes += malloc_usable_size(p);
    for (std::size_t peak = peak_bytes.load(); now > peak && !peak_bytes.compare_exchange_weak(peak, now);) {
    }
    return p;
}

inline void counted_free(void* p) noexcept {
    if (!p) return;
    held_bytes -= malloc_usable_size(p);
    std::free(p);
}

}  // namespace qm::testing

void* operator new(std::size_t size) { return qm::testing::counted_alloc(size); }
void* operator new[](std::size_t size) { return qm::testing::counted_alloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return qm::testing::counted_alloc(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return qm::testing::counted_alloc(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { qm::testing::counted_free(p); }
void operator delete[](void* p) noexcept { qm::testing::counted_free(p); }
void operator delete(void* p, std::size_t) noexcept { qm::testing::counted_free(p); }
void operator delete[](void* p, std::size_t) noexcept { qm::testing::counted_free(p); }
