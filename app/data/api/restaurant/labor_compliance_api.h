#pragma once
// Labour-compliance violations the server finds in a restaurant's schedule, and their
// acknowledgement or resolution; the rules themselves live on the server. Every path is
// restaurant-scoped and the restaurant id comes from the caller. Answers come back as their
// decoded object (an empty one for an empty body); failures are the client's.

#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class LaborComplianceApi {
public:
    explicit LaborComplianceApi(std::shared_ptr<ApiClient> client);

    QCoro::Task<Json> listViolations(QString restaurantId);
    // POSTs {}.
    QCoro::Task<Json> acknowledgeViolation(QString restaurantId, QString violationId);
    // POSTs {"resolution": resolution}.
    QCoro::Task<Json> resolveViolation(QString restaurantId, QString violationId,
                                       QString resolution);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
