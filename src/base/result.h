/*
 * Carries a value or an Error out of a call, so that ordinary failures travel as return values;
 * the caller tests ok() first and then reads the side that is present.
 */
#pragma once
// Result<T>: a value or an error, for the failures that are ordinary (parsing, I/O, a refusal).

#include <cstddef>
#include <string>
#include <utility>
#include <variant>

struct Error {
    std::string message;
    // A byte offset into the input where that applies, else npos.
    size_t position = static_cast<size_t>(-1);

    static Error at(size_t pos, std::string msg) { return Error{std::move(msg), pos}; }
    bool hasPosition() const { return position != static_cast<size_t>(-1); }
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : v_(std::move(value)) {}
    Result(Error error) : v_(std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // On a failed Result this throws std::bad_variant_access, because std::get checks which
    // alternative is held.
    T& value() & { return std::get<0>(v_); }
    const T& value() const& { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const Error& error() const { return std::get<1>(v_); }
    // A success is copied out, since the access is const; the fallback is moved.
    T valueOr(T def) const { return ok() ? value() : std::move(def); }

private:
    std::variant<T, Error> v_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)), ok_(false) {}
    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    // Does not throw on success, unlike the general form: it returns an Error with an empty
    // message and no position.
    const Error& error() const { return error_; }

private:
    Error error_;
    bool ok_ = true;
};
