#pragma once
// One request as the fake backend received it.

#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QUrlQuery>

namespace kelvra::test {

struct RecordedRequest {
    QByteArray method;  // upper case: "GET", "POST", ...
    QString path;       // percent-decoded, without the query
    QByteArray rawPath; // as sent, percent-encoding kept
    // Read the way a web server reads it: a bare "+" is a space, so a client that forgets to
    // encode "+960..." shows up here as " 960...".
    QUrlQuery query;
    QByteArray rawQuery;                  // as sent, without the "?"
    QMap<QByteArray, QByteArray> headers; // lower-case names; repeated ones joined by ", "
    QByteArray body;

    // The body parsed as JSON; null when the body is empty. Throws std::invalid_argument when
    // it is not JSON, so a test fails with the body in its message.
    Json json() const;
    // Case-insensitive; empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    // Fully decoded value of the first item named `key`; empty when absent.
    QString queryValue(const QString &key) const;
    bool hasQueryItem(const QString &key) const { return query.hasQueryItem(key); }
};

} // namespace kelvra::test
