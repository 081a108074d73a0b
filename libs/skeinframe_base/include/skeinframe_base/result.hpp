#pragma once
// Failures as values: Result<T> holds either a T or an Error carrying the message text.
// A small std::expected look-alike that also builds with clang 14 (the fuzz build).

#include <cassert>
#include <functional>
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
             !std::is_same_v<std::remove_cvref_t<U>, Failure> && !std::is_same_v<std::remove_cvref_t<U>, Result>)
        Result(U&& v)
        : v_(std::in_place_index<0>, T(std::forward<U>(v))) {}
    Result(Failure f) : v_(std::in_place_index<1>, std::move(f.error)) {}

    bool has_value() const noexcept { return v_.index() == 0; }
    explicit operator bool() const noexcept { return has_value(); }

    T& value() & {
        assert(has_value());
        return *std::get_if<0>(&v_);
    }
    const T& value() const& {
        assert(has_value());
        return *std::get_if<0>(&v_);
    }
    T&& value() && {
        assert(has_value());
        return std::move(*std::get_if<0>(&v_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Error& error() const& {
        assert(!has_value());
        return *std::get_if<1>(&v_);
    }
    Error&& error() && {
        assert(!has_value());
        return std::move(*std::get_if<1>(&v_));
    }

    template <class U>
    T value_or(U&& fallback) const& {
        return has_value() ? value() : T(std::forward<U>(fallback));
    }

    /// f(value), a Result of its own; a failure is passed on without calling f.
    template <class F>
    auto and_then(F&& f) const& {
        return chain<const T&>(*this, std::forward<F>(f));
    }
    template <class F>
    auto and_then(F&& f) && {
        return chain<T&&>(std::move(*this), std::forward<F>(f));
    }
    /// f(value) as the new value (Result<void> when f returns nothing); a failure is passed on.
    template <class F>
    auto transform(F&& f) const& {
        return map<const T&>(*this, std::forward<F>(f));
    }
    template <class F>
    auto transform(F&& f) && {
        return map<T&&>(std::move(*this), std::forward<F>(f));
    }

    friend bool operator==(const Result& a, const Result& b) = default;

private:
    template <class V, class Self, class F>
    static auto chain(Self&& self, F&& f) {
        using R = std::remove_cvref_t<std::invoke_result_t<F, V>>;
        if (!self) return R(Failure{std::forward<Self>(self).error()});
        return std::invoke(std::forward<F>(f), std::forward<Self>(self).value());
    }
    template <class V, class Self, class F>
    static auto map(Self&& self, F&& f) {
        using U = std::remove_cvref_t<std::invoke_result_t<F, V>>;
        if (!self) return Result<U>(Failure{std::forward<Self>(self).error()});
        if constexpr (std::is_void_v<U>) {
            std::invoke(std::forward<F>(f), std::forward<Self>(self).value());
            return Result<U>();
        } else {
            return Result<U>(std::invoke(std::forward<F>(f), std::forward<Self>(self).value()));
        }
    }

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
    const Error& error() const& {
        assert(failed_);
        return error_;
    }
    Error&& error() && {
        assert(failed_);
        return std::move(error_);
    }

    /// f(), a Result of its own, after a success; a failure is passed on without calling f.
    template <class F>
    auto and_then(F&& f) const {
        using R = std::remove_cvref_t<std::invoke_result_t<F>>;
        if (failed_) return R(Failure{error_});
        return std::invoke(std::forward<F>(f));
    }
    /// f() as the value after a success (Result<void> when f returns nothing); a failure is passed on.
    template <class F>
    auto transform(F&& f) const {
        using U = std::remove_cvref_t<std::invoke_result_t<F>>;
        if (failed_) return Result<U>(Failure{error_});
        if constexpr (std::is_void_v<U>) {
            std::invoke(std::forward<F>(f));
            return Result<U>();
        } else {
            return Result<U>(std::invoke(std::forward<F>(f)));
        }
    }

    friend bool operator==(const Result& a, const Result& b) = default;

private:
    Error error_{};
    bool failed_ = false;
};

/// Success of a Result<void>.
inline Result<void> ok() { return {}; }

}  // namespace skeinframe
