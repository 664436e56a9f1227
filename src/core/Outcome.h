#pragma once
// Expected outcomes as values, one type for the whole program: what was
// asked for, or a refusal with its kind and the exact Czech text the user
// reads. (Errors that end a user action and go to the top-level handler stay
// exceptions: see Errors.h.)
#include <QString>
#include <QStringList>
#include <utility>
#include <variant>

namespace prolis {

struct Refusal {
    enum Kind {
        Invalid,     // not what it must be: a value, a name, a file's content
        NotFound,    // not there: a file, a material, an entry, a choice
        NotRegular,  // a folder, a pipe or a device where a file belongs
        TooLarge,    // more than may be read or kept
        Unreadable,  // there, but it cannot be read (the system's reason)
        Unwritable,  // it cannot be written (the system's reason)
        Cancelled,   // the user declined
        Unavailable, // a program, a server or its settings: not there, not reached, or it failed
        Failed,      // a calculation that could not be made (a conversion, arithmetic)
        Misused,     // a command line or request that is not one
        Unsupported, // what this program cannot do where it runs (no painter for a PDF, no input)
    };
    Kind kind = Invalid;
    QString text; // may hold "\r" line breaks

    bool operator==(const Refusal&) const = default;
};

inline Refusal refusal(Refusal::Kind kind, QString text) {
    return {kind, std::move(text)};
}

// What an operation without a value of its own gives when it succeeds.
struct Done {
    bool operator==(const Done&) const = default;
};

template <class T> class [[nodiscard]] Outcome {
public:
    Outcome(T value) : m_v(std::in_place_index<0>, std::move(value)) {}
    Outcome(Refusal r) : m_v(std::in_place_index<1>, std::move(r)) {}
    template <class U = T, class = std::enable_if_t<std::is_same_v<U, Done>>>
    Outcome() : m_v(std::in_place_index<0>, Done{}) {}

    bool ok() const { return m_v.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<0>(m_v); }
    T& value() & { return std::get<0>(m_v); }
    T&& value() && { return std::get<0>(std::move(m_v)); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }
    // The value, or `fallback` when refused.
    T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }

    const Refusal& refusal() const { return std::get<1>(m_v); }
    Refusal::Kind kind() const { return refusal().kind; }
    // The refusal's text; empty when it succeeded.
    QString text() const { return ok() ? QString() : refusal().text; }

private:
    std::variant<T, Refusal> m_v;
};

using Checked = Outcome<Done>;

// Several refusals of one check, each a line, as one refusal (none: done).
inline Checked refusedLines(Refusal::Kind kind, const QStringList& lines) {
    if (lines.isEmpty()) return Done{};
    return Refusal{kind, lines.join(QLatin1Char('\r'))};
}

} // namespace prolis
