#pragma once
// What the router knows about one matched location: handed to redirects and to the builders
// of the pages, and reported to listeners for the page on top.

#include <QtCore/QMap>
#include <QtCore/QString>

#include <any>
#include <optional>

namespace kelvra {

struct RouterState {
    QString location;                       // path and query, as navigated to (after redirects)
    QString path;                           // the path of `location`, still encoded
    QString matchedLocation;                // the part of the path this route covers
    QString name;                           // of the matched route, empty when it has none
    QString fullPath;                       // the route's pattern from the root, "/orders/:id"
    QMap<QString, QString> pathParameters;  // decoded
    QMap<QString, QString> queryParameters; // decoded
    std::any extra;                         // handed over in memory, never part of the location
    bool error = false;                     // nothing matched, or too many redirects

    // Present whenever the route matched; empty text for a name the pattern lacks.
    QString pathParameter(const QString &parameterName) const;
    // None when the query does not name it.
    std::optional<QString> queryParameter(const QString &parameterName) const;
};

} // namespace kelvra
