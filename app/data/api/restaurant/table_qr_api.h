#pragma once
// The restaurant backend's guest ordering codes of the tables and the requests guests send
// from them. Records stay in the server's form (objects, only a few keys read by their users).
// Every id becomes one encoded path segment; an empty one fails the call before it is sent.
// Request failures arrive as the restaurant client's; a missing body or "data" object fails.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class TableQrApi {
public:
    explicit TableQrApi(std::shared_ptr<ApiClient> client);

    static QString guestRequestsPath() { return QStringLiteral("/api/v1/guest-requests"); }

    // The tables of one floor plan; a missing list is empty, members that are not objects
    // are dropped.
    QCoro::Task<QList<Json>> tables(QString floorPlanId);
    // The table's code: "enabled", "url", "name".
    QCoro::Task<Json> qr(QString tableId);
    // {"enabled", "rotate"}; the answer as qr() reads it.
    QCoro::Task<Json> update(QString tableId, bool enabled, bool rotate = false);
    // The pending guest requests, read as tables() reads its list.
    QCoro::Task<QList<Json>> requests();
    // Without a body; the answer is not read.
    QCoro::Task<> acknowledge(QString sessionId, QString requestId);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
