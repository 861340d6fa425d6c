#pragma once
// The restaurant's catering events, those of the next 30 days, the figures, and an event's
// steps. The paths name no restaurant (the restaurant client sends the selected one); each call
// returns the answer's body as sent, an empty map for an empty body, and lets failures through.

#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class CateringApi {
public:
    explicit CateringApi(std::shared_ptr<ApiClient> client);

    static constexpr int kUpcomingDays = 30;
    static QString eventsPath() { return QStringLiteral("/api/v1/catering"); }
    static QString upcomingPath() { return QStringLiteral("/api/v1/catering/upcoming"); }
    static QString statsPath() { return QStringLiteral("/api/v1/catering/stats"); }

    QCoro::Task<Json> list();
    // "days"=30.
    QCoro::Task<Json> upcoming();
    QCoro::Task<Json> stats();
    // No body.
    QCoro::Task<Json> confirm(QString id);
    QCoro::Task<Json> start(QString id);
    QCoro::Task<Json> complete(QString id);
    // An empty JSON object.
    QCoro::Task<Json> cancel(QString id);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
