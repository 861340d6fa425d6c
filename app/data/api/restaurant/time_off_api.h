#pragma once
// Time-off requests, their pending count and shift swap requests. The paths are flat: the
// restaurant reaches the server only through the connection's "X-Restaurant-Id". Answers come
// back as their decoded object (an empty one for an empty body); failures are the client's.

#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class TimeOffApi {
public:
    explicit TimeOffApi(std::shared_ptr<ApiClient> client);

    QCoro::Task<Json> list();
    QCoro::Task<Json> pendingCount();
    QCoro::Task<Json> listSwaps();
    // Both POST {}.
    QCoro::Task<Json> approve(QString timeOffId);
    QCoro::Task<Json> deny(QString timeOffId);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
