#pragma once
// A route's path pattern: literal segments and ":name" segments, each of which captures
// exactly one non-empty path segment, percent-decoded.

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

namespace kelvra {

class PathPattern {
public:
    // "/orders/:id" or, for a child route, "collections"; "/" has no segments.
    explicit PathPattern(const QString &pattern);

    // Matches the pattern against `segments` from `offset` on; gives the number of segments
    // it covers and adds what it captured to `parameters`. It need not reach the end.
    std::optional<qsizetype> matchPrefix(const QStringList &segments, qsizetype offset,
                                         QMap<QString, QString> &parameters) const;

    // The location with each ":name" replaced by its value, encoded as one segment. Throws
    // InvalidPathArgument for a missing, empty, "." or ".." value.
    QString fill(const QMap<QString, QString> &parameters) const;

    const QString &text() const { return m_text; }
    bool isAbsolute() const { return m_text.startsWith(u'/'); }
    QStringList parameterNames() const;

private:
    struct Segment {
        QString text;
        bool parameter = false;
    };

    QString m_text;
    std::vector<Segment> m_segments;
};

} // namespace kelvra
