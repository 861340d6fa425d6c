#pragma once
// The retail backend's return requests: the list of one order and the status change.
// Answers come back whole; failures are the client's own.

#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class ReturnsApi {
public:
    explicit ReturnsApi(std::shared_ptr<ApiClient> client);

    // The first page of at most 100 requests of the order.
    QCoro::Task<Json> list(QString orderId);
    QCoro::Task<Json> updateStatus(QString returnId, QString status);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
