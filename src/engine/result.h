// Result<T>: a value or an error message, for platform and I/O calls whose failure the caller
// must look at (g++ 12 has no std::expected). `Result<void>` carries only the error.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

// A type of its own rather than a bare string, so that a Result<std::string> can tell a value from
// an error.
struct Error {
    std::string message;
};

inline Error make_error(std::string message) {
    return Error{std::move(message)};
}

template <typename T>
class [[nodiscard]] Result {
  public:
    // Both constructors are implicit, so a function can return a plain value or make_error(...)
    // directly.
    Result(T value) : data_(std::move(value)) {}
    Result(Error error) : data_(std::move(error)) {}

    bool ok() const { return data_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        // Where NDEBUG removes the assert, std::get still throws std::bad_variant_access if an
        // error is held.
        assert(ok() && "Result holds an error: check ok() before value()");
        return std::get<0>(data_);
    }
    const T& value() const& {
        assert(ok() && "Result holds an error: check ok() before value()");
        return std::get<0>(data_);
    }
    T&& value() && {
        assert(ok() && "Result holds an error: check ok() before value()");
        return std::get<0>(std::move(data_));
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const std::string& error() const {
        assert(!ok() && "Result holds a value: there is no error to read");
        return std::get<1>(data_).message;
    }

    // Copies the held value, even from a temporary Result, so T must be copyable; the fallback is
    // built by the caller whether or not it is needed.
    T value_or(T fallback) const& { return ok() ? std::get<0>(data_) : std::move(fallback); }

  private:
    std::variant<T, Error> data_;
};

template <>
class [[nodiscard]] Result<void> {
  public:
    // No stored error means success, so returning {} reports success.
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Call this only once ok() has returned false: the optional's arrow, unlike std::get, promises
    // no check of its own.
    const std::string& error() const {
        assert(!ok() && "Result holds no error");
        return error_->message;
    }

  private:
    std::optional<Error> error_;
};

using Status = Result<void>;

}  // namespace engine
