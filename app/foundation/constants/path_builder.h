#pragma once
// One line of a path table: a builder's name and its pattern, where "{name}" stands for one
// identifier, in argument order ("/api/v1/orders/{orderId}/fulfillments/{fulfillmentId}").
// Each identifier becomes exactly one percent-encoded segment; an empty one, "." or ".."
// throws InvalidPathArgument naming the placeholder, before any request or screen exists.

#include <QtCore/QString>

#include <initializer_list>

namespace kelvra {

// The number of "{…}" placeholders in a pattern.
consteval int pathArity(const char *pattern)
{
    int count = 0;
    for (const char *at = pattern; *at; ++at)
        count += *at == '{' ? 1 : 0;
    return count;
}

class PathTemplate {
public:
    constexpr PathTemplate(const char *name, const char *pattern, int arity)
        : m_name(name)
        , m_pattern(pattern)
        , m_arity(arity)
    {}

    const char *name() const { return m_name; }
    const char *pattern() const { return m_pattern; }
    int arity() const { return m_arity; }

    // The pattern with `identifiers` in its placeholders, in order; there must be arity() of
    // them.
    QString build(std::initializer_list<QString> identifiers) const;

private:
    const char *m_name;
    const char *m_pattern;
    int m_arity;
};

// A pattern called like a function of its identifiers: `ApiConstants::order(orderId)`.
template<int Arity> class PathBuilder : public PathTemplate {
public:
    constexpr PathBuilder(const char *name, const char *pattern)
        : PathTemplate(name, pattern, Arity)
    {}

    QString operator()(const QString &first) const requires(Arity == 1) { return build({first}); }
    QString operator()(const QString &first, const QString &second) const requires(Arity == 2)
    {
        return build({first, second});
    }
};

} // namespace kelvra
