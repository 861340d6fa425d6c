#pragma once
// The restaurant's deliveries, drivers, zones and figures, and a delivery's status steps. The
// paths name no restaurant (the restaurant client sends the selected one); each call returns
// the answer's body as sent, an empty map for an empty body, and lets failures through.

#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class DeliveryApi {
public:
    explicit DeliveryApi(std::shared_ptr<ApiClient> client);

    static QString deliveriesPath() { return QStringLiteral("/api/v1/delivery"); }
    static QString driversPath() { return QStringLiteral("/api/v1/delivery/drivers"); }
    static QString zonesPath() { return QStringLiteral("/api/v1/delivery/zones"); }
    static QString statsPath() { return QStringLiteral("/api/v1/delivery/stats"); }

    QCoro::Task<Json> list();
    QCoro::Task<Json> listDrivers();
    QCoro::Task<Json> listZones();
    QCoro::Task<Json> stats();
    // No body.
    QCoro::Task<Json> markPickedUp(QString id);
    QCoro::Task<Json> markInTransit(QString id);
    QCoro::Task<Json> markArrived(QString id);
    // An empty JSON object.
    QCoro::Task<Json> markDelivered(QString id);
    // {"reason"} only.
    QCoro::Task<Json> markFailed(QString id, QString reason);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
