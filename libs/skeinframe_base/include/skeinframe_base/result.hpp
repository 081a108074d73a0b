#pragma once
// Failures as values: Result<T> holds either a T or an Error carrying the message text.
// A small std::expected look-alike that also builds with clang 14 (the fuzz build).

#include <cassert>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace skeinframe {

/// What went wrong, as the text the user or the host is shown.
struct Error {
    std::string message;
    friend bool operator==(const Error&, const Error&) = default;
};

/// Wraps an Error so that `return fail("...")` converts to any Result.
struct Failure {
    Error error;
};

/// Builds a failure from a message text.
inline Failure fail(std::string message) { return Failure{Error{std::move(message)}}; }
inline Failure fail(Error error) { return Failure{std::move(error)}; }

/// Either a value or an Error.
template <class T>
class [[nodiscard]] Result {
public:
    using value_type = T;

    Result() requires std::is_default_constructible_v<T> : v_(std::in_place_index<0>) {}
    Result(const T& v) : v_(std::in_place_index<0>, v) {}
    Result(T&& v) : v_(std::in_place_index<0>, std::move(v)) {}
    template <class U>
        requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::remove_cvref_t<U>, T> &&
                 !std::is_same_v<std::remove_cvref_t<U>, Failure> &&
                 !std::is_same_v<std::remove_cvref_t<U>, Result>)
    Result(U&& v) : v_(std::in_place_index<0>, T(std::forward<U>(v))) {}
    Result(Failure f) : v_(std::in_place_index<1>, std::move(f.error)) {}

    bool has_value() const noexcept { return v_.index() == 0; }
    explicit operator bool() const noexcept { return has_value(); }

    T& value() & { assert(has_value()); return *std::get_if<0>(&v_); }
    const T& value() const& { assert(has_value()); return *std::get_if<0>(&v_); }
    T&& value() && { assert(has_value()); return std::move(*std::get_if<0>(&v_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Error& error() const& { assert(!has_value()); return *std::get_if<1>(&v_); }
    Error&& error() && { assert(!has_value()); return std::move(*std::get_if<1>(&v_)); }

    template <class U>
    T value_or(U&& fallback) const& { return has_value() ? value() : T(std::forward<U>(fallback)); }

    friend bool operator==(const Result& a, const Result& b) = default;

private:
    std::variant<T, Error> v_;
};

/// A Result without a value: success or an Error.
template <>
class [[nodiscard]] Result<void> {
public:
    using value_type = void;
    Result() = default;
    Result(Failure f) : error_(std::move(f.error)), failed_(true) {}

    bool has_value() const noexcept { return !failed_; }
    explicit operator bool() const noexcept { return has_value(); }
    void value() const { assert(has_value()); }
    const Error& error() const& { assert(failed_); return error_; }
    Error&& error() && { assert(failed_); return std::move(error_); }

    friend bool operator==(const Result& a, const Result& b) = default;

private:
    Error error_{};
    bool failed_ = false;
};

/// Success of a Result<void>.
inline Result<void> ok() { return {}; }

}  // namespace skeinframe
