// One small result type for the whole native side: a value or one line of error text.
#pragma once

#include <cassert>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

namespace qm {

struct Error {
    std::string message;
    // The failure in its facility's own terms (an errno in the system category, an
    // http::ErrorKind in the HTTP category), or empty. The category travels with the number,
    // so one facility's code is never read as another's.
    std::error_code code;
};

inline Error make_error(std::string message) { return Error{std::move(message), {}}; }

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : data_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : data_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return data_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { assert(ok()); return std::get<0>(data_); }
    const T& value() const& { assert(ok()); return std::get<0>(data_); }
    T&& value() && { assert(ok()); return std::get<0>(std::move(data_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const Error& error() const& { assert(!ok()); return std::get<1>(data_); }
    Error&& error() && { assert(!ok()); return std::get<1>(std::move(data_)); }

private:
    std::variant<T, Error> data_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const Error& error() const { assert(failed_); return error_; }

private:
    Error error_;
    bool failed_ = false;
};

}  // namespace qm

// Passes a failure up in one line: QM_TRY(auto value, expression);
#define QM_TRY_CONCAT_(a, b) a##b
#define QM_TRY_NAME_(line) QM_TRY_CONCAT_(qm_try_result_, line)
#define QM_TRY(decl, expr)                                   \
    auto QM_TRY_NAME_(__LINE__) = (expr);                    \
    if (!QM_TRY_NAME_(__LINE__).ok())                        \
        return std::move(QM_TRY_NAME_(__LINE__)).error();    \
    decl = std::move(QM_TRY_NAME_(__LINE__)).value()
#define QM_TRY_VOID(expr)                                    \
    do {                                                     \
        auto qm_try_void_ = (expr);                          \
        if (!qm_try_void_.ok()) return qm_try_void_.error(); \
    } while (0)
