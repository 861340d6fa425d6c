#pragma once
// A guest's request from a table's ordering portal (a bill, or a call for assistance), as the
// pending list shows it: every member in its text form, empty when missing or null.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace kelvra {

struct GuestRequest {
    QString id;
    QString sessionId;
    QString tableName;
    QString reason;
    // As sent.
    QString createdAt;
    // Only the type "bill" asks for the bill; anything else is a call for assistance.
    bool bill = false;

    static GuestRequest fromJson(const Json &request);
    bool operator==(const GuestRequest &) const = default;
};

// The answer's requests, in its order.
QList<GuestRequest> guestRequestsFrom(const QList<Json> &requests);

} // namespace kelvra
