#pragma once
// The one way a fallible call reports back, in the store and in the toolkit: a Result holds
// either the value or the reason the work could not be done, in words a user may read. It
// never shows anything; the window decides what the user sees.

#include <QString>
#include <utility>
#include <variant>

namespace store {

// What a call that returns no value gives when it succeeded.
struct Done {};

// The reason a call failed.
struct Failure {
    QString reason;
    // The database refused a write because another row already holds its key: two copies of
    // the program added the same record at the same moment, and the unique key index kept one.
    bool keyTaken = false;
};

template <typename T = Done>
class [[nodiscard]] Result {
public:
    Result()
        requires std::is_same_v<T, Done>
        : m_state(Done{})
    {
    }
    Result(T value) : m_state(std::move(value)) {}
    Result(Failure failure) : m_state(std::move(failure)) {}

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    const T &operator*() const { return std::get<T>(m_state); }
    T &operator*() { return std::get<T>(m_state); }
    const T *operator->() const { return &std::get<T>(m_state); }
    T *operator->() { return &std::get<T>(m_state); }

    // The reason of a failure; empty when the call succeeded.
    QString reason() const { return ok() ? QString() : std::get<Failure>(m_state).reason; }
    // The failure itself, to hand on unchanged; an empty one when the call succeeded.
    Failure failure() const { return ok() ? Failure{} : std::get<Failure>(m_state); }
    bool keyTaken() const { return !ok() && std::get<Failure>(m_state).keyTaken; }

private:
    std::variant<T, Failure> m_state;
};

} // namespace store
