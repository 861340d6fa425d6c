#pragma once
// The retail backend's back-office dashboard figures for a period.

#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class AnalyticsApi {
public:
    explicit AnalyticsApi(std::shared_ptr<ApiClient> client);

    // GET "/api/v1/analytics/dashboard" with "from" and "to", each left out when empty; the
    // answer body (an empty object for none). Failures are the client's.
    QCoro::Task<Json> getDashboard(QString from, QString to);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
