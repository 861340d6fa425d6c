#pragma once
// A fake route's path pattern: literal segments, ":name" segments that capture one non-empty
// segment, and an optional "*" last segment that captures the rest (possibly nothing).

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra::test {

// Captured values, percent-decoded; the "*" tail is stored under "*".
using RouteParams = QMap<QString, QString>;

class RoutePattern {
public:
    explicit RoutePattern(QString pattern);

    // `rawPath` is the path as sent, percent-encoding kept, so an encoded "/" inside an id
    // stays inside its segment.
    std::optional<RouteParams> match(const QByteArray &rawPath) const;

    const QString &text() const { return m_text; }

private:
    QString m_text;
    QStringList m_segments;
    bool m_hasTail = false;
};

// Method test shared by routes and counts: exact (upper case) or "*" for any.
bool methodMatches(const QByteArray &pattern, const QByteArray &method);

} // namespace kelvra::test
