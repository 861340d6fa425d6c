#pragma once
// Loading / data / error. A reload or a failure keeps the last data, so a screen can go on
// showing it with a spinner or an error line beside it.

#include <concepts>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace kelvra {

template<typename T> class AsyncValue {
public:
    AsyncValue() = default; // loading

    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T v)
    {
        AsyncValue result;
        result.m_loading = false;
        result.m_value.emplace(std::move(v));
        return result;
    }
    static AsyncValue error(std::exception_ptr e)
    {
        AsyncValue result;
        result.m_loading = false;
        result.m_error = std::move(e);
        return result;
    }

    bool isLoading() const { return m_loading; }
    bool hasValue() const { return m_value.has_value(); }
    bool hasError() const { return m_error != nullptr; }

    // The data, also the previous data while reloading or after an error.
    const T *valueOrNull() const { return m_value ? &*m_value : nullptr; }
    // Throws the error, or std::logic_error while loading without a value.
    const T &value() const
    {
        if (m_error)
            std::rethrow_exception(m_error);
        if (!m_value)
            throw std::logic_error("AsyncValue has no value while loading");
        return *m_value;
    }
    std::exception_ptr error() const { return m_error; }

    AsyncValue asLoadingWithPrevious() const
    {
        AsyncValue result;
        result.m_value = m_value;
        return result;
    }
    AsyncValue withError(std::exception_ptr e) const
    {
        AsyncValue result = error(std::move(e));
        result.m_value = m_value;
        return result;
    }

    // Errors are equal when they are the same exception object.
    bool operator==(const AsyncValue &other) const requires std::equality_comparable<T>
    {
        return m_loading == other.m_loading && m_error == other.m_error && m_value == other.m_value;
    }

private:
    bool m_loading = true;
    std::optional<T> m_value;
    std::exception_ptr m_error;
};

} // namespace kelvra
