#pragma once
// Staff certifications of one restaurant and the certifications and documents about to expire.
// Restaurant-scoped paths; the restaurant id comes from the caller (an empty one fails the
// call's task before anything is sent). Answers come back as their decoded object (an empty
// one for an empty body), unread; failures are the client's.

#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class StaffHrApi {
public:
    explicit StaffHrApi(std::shared_ptr<ApiClient> client);

    // The window the expiring lists always ask for.
    static constexpr int expiringWithinDays = 30;

    QCoro::Task<Json> listCertifications(QString restaurantId);
    // Both ask "days" = expiringWithinDays.
    QCoro::Task<Json> certificationsExpiring(QString restaurantId);
    QCoro::Task<Json> documentsExpiring(QString restaurantId);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
