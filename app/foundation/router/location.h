#pragma once
// A router location split into its parts. The path keeps its percent-encoding so an encoded
// "/" stays inside its segment; segments are decoded only when a pattern captures them.

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <utility>

namespace kelvra {

struct Location {
    QString path;                           // as given, "/" when empty
    QStringList segments;                   // of the path, still encoded; none for "/"
    QMap<QString, QString> queryParameters; // decoded; a repeated name keeps its first value
    bool absolute = false;                  // only paths starting with "/" can match a route
};

Location parseLocation(const QString &location);

// Percent-decodes one path segment or query component; "+" is a space only in a query.
QString decodeLocationComponent(const QString &raw, bool plusIsSpace);

// `path` followed by the query, every name and value fully encoded ("+" included, which a
// reader would otherwise take for a space).
QString locationWithQuery(const QString &path,
                          const QList<std::pair<QString, QString>> &queryParameters);

} // namespace kelvra
